/*
 * Builds, plays and tears down the tree of script actors. Build makes an actor and its bridge and
 * lets the actor load itself; the bridge's Play then walks the tree depth first, and Unload
 * empties it. Bridges hold their actors weakly, so one whose actor is already destroyed can still
 * be played or unloaded.
 */
#include "adventure/script_player/script_actor.h"

#include "platform/task/awaitables.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

void ScriptActor::Show(bool shown) {
    GetNode().SetActive(shown);
    if (shown) RequestScrollDown();
}

void ScriptActor::DestroySelf() {
    GetNode().SetActive(false);
    GetNode().Destroy();
}

void ScriptActor::RequestScrollDown() const {
    if (ScrollDownRequested) ScrollDownRequested();
}

platform::Task<PlayResult> ScriptActorBridge::Play() {
    PlayResult r = PlayResult::Continue;
    if (ScriptActor* actor = Actor.Get()) {
        co_await actor->Play();
        // The actor may be gone once its play ended (an unload from outside); its result then is Continue.
        if (ScriptActor* after = Actor.Get()) r = after->Result;
    } else if (_isRoot) {
        co_await platform::NextFrame();
    }
    // Under the mask 0x90000, Continue leaves 0x80000 and goes on to the children; Retreat leaves
    // 0x90000 and Error leaves 0, so both stop here.
    if (PlayResultExtensions::IsBreak(r)) co_return r;
    // By index: a choice appends its decision while it plays.
    for (size_t i = 0; i < Children.size(); ++i) {
        // The copied pointer keeps the child alive if Children grows or is emptied while it plays.
        std::shared_ptr<ScriptActorBridge> child = Children[i];
        r = co_await child->Play();
        if (PlayResultExtensions::IsBreak(r)) break;
    }
    co_return r;
}

void ScriptActorBridge::Unload() {
    if (ScriptActor* actor = Actor.Get()) actor->DestroySelf();
    Actor = {};
    std::vector<std::shared_ptr<ScriptActorBridge>> children;
    // Emptied before the children are unloaded, so a Play loop still running over Children finds
    // no further child.
    children.swap(Children);
    for (const auto& child : children) child->Unload();
}

ScriptActor* ScriptBuilder::Build(const std::shared_ptr<IScriptElement>& element, EventContext& context) {
    ScriptActor* actor = Factory->Create(element, *ParentTf);
    // Handles and bridge are renewed before Load, which adds its handles here and may hang
    // children on the new bridge. The services are set before it too, since an image asks them
    // while loading.
    AsyncHandles.clear();
    ActorBridge = std::make_shared<ScriptActorBridge>(actor);
    if (actor != nullptr) {
        actor->_services = Services;
        actor->Load(*this, element, context);
    }
    return actor;
}

}  // namespace qel::Vrel::Game::Data::StageEventSystem
