#pragma once

// The actor tree of a played script. Each element of a script becomes an actor (a screen component on its
// own node in the player's column) behind a bridge; the bridges form a tree in script order: the root's
// children are the top-level elements, an action's children its details, a choice's child the action
// chosen. A bridge plays its actor, then its children in order (children appended while the actor played
// included), stopping at the first result that breaks.
//
//   ScriptBuilder builder(player, column, canvas, state, services);
//   builder.Build(element, context);             // the actor, its bridge and its load handles
//   PlayResult r = co_await builder.ActorBridge->Play();

#include <memory>
#include <vector>

#include "adventure/script_player/play_result.h"
#include "adventure/script_player/script_services.h"
#include "adventure/stage_event_system/event_context.h"
#include "adventure/stage_event_system/script_elements.h"
#include "core/i_async_handle.h"
#include "data/stage_event_conditional/i_state_parameters.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

class ScriptBuilder;

class ScriptActor : public platform::ui::Component {
  public:
    // Pause after the actor finished showing, in real seconds.
    double SkipPadding = 0.3;
    bool PlayFinished = false;
    PlayResult Result = PlayResult::Continue;

    virtual void Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element,
                      EventContext& context) = 0;
    virtual platform::Task<void> Play() = 0;

    // Shown is the actor's node active; showing asks the column to scroll down.
    void Show(bool shown);
    bool IsShown() const { return GetNode().ActiveSelf(); }
    void DestroySelf();
    void RequestScrollDown() const;

    // The listener of the scroll-down request (the player).
    std::function<void()> ScrollDownRequested;

  protected:
    const ScriptServices& Services() const { return *_services; }

  private:
    friend class ScriptBuilder;
    const ScriptServices* _services = nullptr;
};

class ScriptActorBridge {
  public:
    explicit ScriptActorBridge(ScriptActor* actor = nullptr) : Actor(actor) {}

    platform::ui::WeakRef<ScriptActor> Actor;
    std::vector<std::shared_ptr<ScriptActorBridge>> Children;

    // The actor's result, else the breaking child's, else the last child's.
    platform::Task<PlayResult> Play();
    // Destroys the actors of the subtree and empties it.
    void Unload();

  private:
    bool _isRoot = false;
    friend class ScriptPlayer;
};

class IActorFactory {
  public:
    virtual ~IActorFactory() = default;
    // The actor of the element's class under parent; never null.
    virtual ScriptActor* Create(const std::shared_ptr<IScriptElement>& element, platform::ui::Node& parent) = 0;
};

class ScriptBuilder {
  public:
    using StateParameters = GameCommon::Data::StageEventConditional::IStateParameters;

    ScriptBuilder(IActorFactory& factory, platform::ui::Node& parentTf, platform::ui::Node* canvasTf,
                  const StateParameters& state, const ScriptServices& services)
        : Factory(&factory), ParentTf(&parentTf), CanvasTf(canvasTf), State(&state), Services(&services) {}
    // Copies the factory, the places, the state and the services; not the built bridge or its handles.
    ScriptBuilder(const ScriptBuilder& builder)
        : Factory(builder.Factory),
          ParentTf(builder.ParentTf),
          CanvasTf(builder.CanvasTf),
          State(builder.State),
          Services(builder.Services) {}
    ScriptBuilder& operator=(const ScriptBuilder&) = delete;

    IActorFactory* Factory;
    platform::ui::Node* ParentTf;
    platform::ui::Node* CanvasTf;
    const StateParameters* State;
    const ScriptServices* Services;
    std::shared_ptr<ScriptActorBridge> ActorBridge;
    std::vector<std::shared_ptr<IAsyncHandle>> AsyncHandles;

    ScriptActor* Build(const std::shared_ptr<IScriptElement>& element, EventContext& context);
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
