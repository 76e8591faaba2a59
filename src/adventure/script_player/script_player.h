#pragma once

// Plays one stage event on the main screen: each element of its script becomes an actor in a scrolling
// column, and the actors play in script order until one breaks the flow or the script ends; a next
// button follows when the result asks for one. The run loop drives it:
//
//   ScriptPlayer& player = ScriptPlayer::Build(screen, services);
//   AsyncGroupHandle loads = player.Reload(type, script.Contents, state, eventContext);
//   co_await loads.Wait();
//   co_await player.Play();
//   co_await NextFrame();
//   player.Clear();
//   PlayResult result = player.Result;

#include <memory>
#include <optional>
#include <string_view>

#include "adventure/script_player/script_actor.h"
#include "core/async_group_handle.h"
#include "core/game_event.h"
#include "core/i_game_event_listener.h"
#include "data/stage_event_type.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

class ScriptPlayer final : public platform::ui::Component, public IActorFactory, public IGameEventListener {
  public:
    using StateParameters = GameCommon::Data::StageEventConditional::IStateParameters;

    ~ScriptPlayer() override;

    // The player's node under parent: the scrolling column of actors and the next button. It listens to
    // the services' language-changed channel, else to the UI's.
    static ScriptPlayer& Build(platform::ui::Node& parent, ScriptServices services = {});

    // The script of an event from its text, or none (logged) for a text that is not a readable script:
    // not UTF-8, not JSON, a bad condition. The run loop treats none like a missing script.
    static std::optional<StageEventScript> TryReadScript(std::string_view text, int32_t eventId);

    PlayResult Result = PlayResult::None;
    ScriptServices Services;

    AsyncGroupHandle Reload(GameCommon::Data::StageEventType type, const ScriptElements& elements,
                            const StateParameters& state, EventContext& context);
    platform::Task<void> Play();
    void Clear() { _actorBridgeRoot->Unload(); }
    void GoToNext();
    void ScrollDown();
    // Lays the column out again at the end of the frame, after every actor made its texts anew.
    void OnLanguageChanged();
    void OnEventRaised() override { OnLanguageChanged(); }
    // Listens to channel instead of the one it had; none: to nothing.
    void SetLanguageChanged(std::shared_ptr<GameEvent> channel);

    ScriptActor* Create(const std::shared_ptr<IScriptElement>& element, platform::ui::Node& parent) override;

    platform::ui::Node& Stage() const { return *_stageTf; }
    platform::ui::Node& NextButton() const { return *_nextButton; }
    const std::shared_ptr<ScriptActorBridge>& Root() const { return _actorBridgeRoot; }

  private:
    void SetNextLabel();

    std::optional<PlayResult> _preferedResult;
    bool _final = false;
    std::shared_ptr<GameEvent> _languageChanged;
    std::shared_ptr<ScriptActorBridge> _actorBridgeRoot = std::make_shared<ScriptActorBridge>();
    platform::ui::Node* _stageTf = nullptr;
    platform::ui::Node* _canvasTf = nullptr;
    platform::ui::Node* _nextButton = nullptr;
    platform::ui::WeakRef<platform::ui::Text> _nextLabel;
    platform::ui::WeakRef<platform::ui::ScrollRect> _scrollrect;
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
