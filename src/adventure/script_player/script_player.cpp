/*
 * Turns the elements of a stage event's script into actors under a scrolling column and runs them
 * through a root bridge. Build wires the column, the next button and the language listener; Reload
 * then fills the root bridge and records whether the event is final, which Play needs for its
 * result and the label. Play waits on the next button's active flag, and GoToNext ends that wait
 * by clearing it. Create is the factory that makes the node and actor for an element.
 */
#include "adventure/script_player/script_player.h"

#include "adventure/script_player/do_script_actor.h"
#include "adventure/script_player/script_actors.h"
#include "adventure/stage_event_system/stage_event_script_reader.h"
#include "app/services/typewriter_sfx.h"
#include "base/utf16.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "platform/task/awaitables.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ease.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/tween_shortcuts.h"
#include "ui/ui_services.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

namespace {

using platform::ui::Node;
using platform::ui::TemplateBuilder;

const std::shared_ptr<ILog>& Logger() {
    static const auto logger = LogManager::GetLogger("ScriptPlayer");
    return logger;
}

// A typed label: the text, the typewriter that reveals it and its typing clicks.
template <class Actor>
Actor& WithTypedLabel(Node& node, const char* labelName) {
    TemplateBuilder builder(node);
    auto& actor = builder.Add<Actor>();
    auto& text = builder.AddText(labelName);
    actor._text = &text;
    auto& writer = text.GetNode().AddComponent<platform::ui::Typewriter>();
    TypewriterSFX::AttachTo(writer);
    // The two actor types name their typewriter field differently; the branch not taken is
    // discarded at compile time, so each type needs only its own field.
    if constexpr (std::is_same_v<Actor, DoScriptActor>) {
        actor._typeWriter = &writer;
    } else {
        actor._textPlayer = &writer;
    }
    return actor;
}

}  // namespace

ScriptPlayer& ScriptPlayer::Build(Node& parent, ScriptServices services) {
    TemplateBuilder root(parent.AddChild("ScriptPlayer"));
    auto& player = root.Add<ScriptPlayer>();
    // The argument is moved from here, so the channel choice below has to read player.Services.
    player.Services = std::move(services);
    player._canvasTf = &parent;
    TemplateBuilder list = root.AddList("Scroll");
    player._stageTf = &list.GetNode();
    // The name must match the one given to AddList above, as the found node is used without a null
    // check.
    player._scrollrect = root.GetNode().Find("Scroll")->GetComponent<platform::ui::ScrollRect>();
    auto& next = root.AddButton("Next", Nls::Str("다음"), U"\r");
    next.GetNode().AddComponent<platform::ui::CanvasGroup>();
    next.GetNode().SetActive(false);
    player._nextButton = &next.GetNode();
    player._nextLabel = platform::ui::ButtonLabel(next);
    platform::ui::BindClick(next, player, &ScriptPlayer::GoToNext);
    player.SetLanguageChanged(player.Services.LanguageChanged ? player.Services.LanguageChanged
                                                              : UiServices::LanguageChanged());
    return player;
}

// The channel is shared and can outlive the player, and it was given a raw pointer to this
// listener.
ScriptPlayer::~ScriptPlayer() {
    if (_languageChanged) _languageChanged->UnregisterListener(this);
}

void ScriptPlayer::SetLanguageChanged(std::shared_ptr<GameEvent> channel) {
    // Must come before the move, which drops the player's link to the old channel. Passing the
    // current channel again unregisters and then registers it.
    if (_languageChanged) _languageChanged->UnregisterListener(this);
    _languageChanged = std::move(channel);
    if (_languageChanged) _languageChanged->RegisterListener(this);
}

void ScriptPlayer::SetNextLabel() {
    if (auto* label = _nextLabel.Get()) label->SetText(_final ? Nls::Str("다시 시작") : Nls::Str("다음"));
}

std::optional<StageEventScript> ScriptPlayer::TryReadScript(std::string_view text, int32_t eventId) {
    const std::string_view body = StripUtf8Bom(text);
    // Sanitizing changes the text only where it is malformed, so any difference means invalid
    // UTF-8. The byte order mark is stripped first and never reaches the reader.
    if (SanitizeUtf8(body) != body) {
        Logger()->ErrorFormat("The script of event {0} is not UTF-8.", eventId);
        return std::nullopt;
    }
    try {
        return StageEventScriptReader::Read(body);
    } catch (const std::exception& error) {
        Logger()->ErrorFormat("The script of event {0} cannot be read: {1}", eventId, std::string(error.what()));
        return std::nullopt;
    }
}

AsyncGroupHandle ScriptPlayer::Reload(GameCommon::Data::StageEventType type, const ScriptElements& elements,
                                      const StateParameters& state, EventContext& context) {
    using GameCommon::Data::StageEventType;
    // Hiding the button also ends a Play that is still waiting on it.
    _nextButton->SetActive(false);
    // Set afresh for every event, so an ordinary event after a final one keeps its own result.
    _preferedResult.reset();
    _final = type == StageEventType::GameClear || type == StageEventType::GameOver;
    SetNextLabel();
    if (type == StageEventType::GameClear) _preferedResult = PlayResult::GameClear;
    if (type == StageEventType::GameOver) _preferedResult = PlayResult::GameOver;

    AsyncGroupHandle group;
    for (const auto& element : elements) {
        // Each top-level element gets its own builder. Its load handles join the one group the
        // caller awaits, and its bridge is appended to the root in script order. Nothing is
        // removed here, so the previous event has to be cleared before the next Reload.
        ScriptBuilder builder(*this, *_stageTf, _canvasTf, state, Services);
        builder.Build(element, context);
        group.AddRange(builder.AsyncHandles);
        _actorBridgeRoot->Children.push_back(builder.ActorBridge);
    }
    return group;
}

platform::Task<void> ScriptPlayer::Play() {
    platform::ui::RebuildLayouts(*_stageTf);
    Result = PlayResult::None;
    _actorBridgeRoot->_isRoot = true;
    const PlayResult r = co_await _actorBridgeRoot->Play();
    // The event type outranks what the actors return: a GameOver event whose actors end with
    // Continue still gives GameOver, while an ordinary event keeps r. Result is set before the
    // wait below, so it can be read while the button is showing.
    Result = _preferedResult.value_or(r);
    if (!PlayResultExtensions::ShowNextButton(Result)) co_return;
    _nextButton->SetActive(true);
    if (auto* group = _nextButton->GetComponent<platform::ui::CanvasGroup>()) {
        // Starts transparent so that the fade to 1 is visible; the button may have been left
        // opaque by an earlier event.
        group->SetAlpha(0);
        platform::ui::FadeGroup(*group, 1, 0.5);
    }
    _nextButton->SetAsLastSibling();
    ScrollDown();
    const platform::ui::WeakRef<Node> next(_nextButton);
    // Holds a weak reference and not the player, so the wait ends both when the button is hidden
    // and when its node is destroyed.
    const std::function<bool()> waiting = [next] { return !next || !next->ActiveSelf(); };
    co_await platform::Until(waiting);
}

void ScriptPlayer::GoToNext() {
    _nextButton->SetActive(false);
}

void ScriptPlayer::ScrollDown() {
    if (auto* scroll = _scrollrect.Get()) {
        // Vertical position 0 is the bottom of the column.
        platform::ui::ScrollVerticalTo(*scroll, 0, 0.3).SetEase(platform::ui::Ease::OutQuad);
    }
}

void ScriptPlayer::OnLanguageChanged() {
    SetNextLabel();
    // Hidden actors too: they show their texts when their turn comes.
    using platform::ui::Search;
    for (auto* text : _stageTf->GetComponentsInChildren<TextScriptActor>(Search::IncludeInactive))
        text->OnLanguageChanged();
    for (auto* button : _stageTf->GetComponentsInChildren<ActionScriptButton>(Search::IncludeInactive))
        button->OnLanguageChanged();
    for (auto* result : _stageTf->GetComponentsInChildren<DoScriptActor>(Search::IncludeInactive))
        result->OnLanguageChanged();
    Node* stage = _stageTf;
    // The column is passed as a parameter because a coroutine copies its parameters into its
    // frame. A capture would live in the lambda object, which is gone by the time the task resumes
    // at the end of the frame.
    auto relayout = [](Node* column) -> platform::Task<void> {
        co_await platform::EndOfFrame();
        platform::ui::RebuildLayouts(*column);
    };
    platform::StartTask(*this, relayout(stage));
}

// Picks the actor by the element's runtime type; an unmatched type, or a null element, falls
// through to the fallback actor. The returned pointer is not owned by the caller: the actor lives
// on a node added under parent.
ScriptActor* ScriptPlayer::Create(const std::shared_ptr<IScriptElement>& element, Node& parent) {
    IScriptElement* raw = element.get();
    ScriptActor* actor = nullptr;
    if (dynamic_cast<TextElement*>(raw) != nullptr) {
        actor = &WithTypedLabel<TextScriptActor>(parent.AddChild("Text"), "Body");
    } else if (dynamic_cast<ImageElement*>(raw) != nullptr) {
        TemplateBuilder node(parent.AddChild("Image"));
        auto& image = node.Add<ImageScriptActor>();
        image._image = &node.AddImage("Picture");
        actor = &image;
    } else if (dynamic_cast<ChoiceElement*>(raw) != nullptr) {
        TemplateBuilder node(parent.AddChild("Choice"));
        node.Add<platform::ui::CanvasGroup>();
        actor = &node.Add<ChoiceScriptActor>();
    } else if (dynamic_cast<ActionElement*>(raw) != nullptr) {
        actor = &parent.AddChild("Action").AddComponent<ActionScriptActor>();
    } else if (dynamic_cast<DoElement*>(raw) != nullptr) {
        actor = &WithTypedLabel<DoScriptActor>(parent.AddChild("Do"), "Result");
    } else {
        TemplateBuilder node(parent.AddChild("Fallback"));
        auto& fallback = node.Add<NotImplementedScriptActor>();
        fallback._text = &node.AddText("Body");
        actor = &fallback;
    }
    // Common start for every kind: hidden until its turn, with Continue as the result unless the
    // actor sets another.
    actor->Show(false);
    actor->Result = PlayResult::Continue;
    // Captures the player by raw pointer, so the callback must not run after the player is
    // destroyed.
    actor->ScrollDownRequested = [this] { ScrollDown(); };
    return actor;
}

}  // namespace qel::Vrel::Game::Data::StageEventSystem
