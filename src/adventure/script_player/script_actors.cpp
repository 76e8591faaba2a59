/*
 * Implements the actors for text, pictures, choices and actions, and a fallback that prints the
 * element. Load prepares the widgets, and Play shows the node and, where it has to wait, checks
 * its condition from frame to frame. A press on a choice's button reaches MakeDecision, which puts
 * the prices into the event context and sets the pending action; the choice's Play then wakes,
 * builds that action and appends its bridge, which the bridge loop plays next. The action pays the
 * prices and passes them to its first do actor before its details play.
 */
#include "adventure/script_player/script_actors.h"

#include <string_view>

#include "adventure/conditional_extensions.h"
#include "adventure/play_log_component.h"
#include "adventure/script_player/do_script_actor.h"
#include "adventure/stage_context.h"
#include "adventure/stage_event_system/nls_script.h"
#include "base/format.h"
#include "core/simple_async_handle.h"
#include "data/game_rule.h"
#include "data/pellan_support/play_log_rule.h"
#include "data/stage_event_conditional/conditional_reason.h"
#include "platform/json/json.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scene.h"
#include "platform/ui/tween_shortcuts.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

using platform::ui::WeakRef;

namespace {

// Gives 0 when there is no context, no current event or no row behind the alias.
int32_t CurrentEventId(const EventContext* context) {
    if (context == nullptr || !context->Current || !context->Current->Value) return 0;
    return context->Current->Value->Id;
}

bool PointerWentDown() {
    return platform::ui::Scene::Current().Input().pointerPressed;
}

// One ideographic (full-width) space, put before each paragraph that has text.
constexpr std::string_view kIndent = "\u3000";

}  // namespace

// --- text ---

void TextScriptActor::Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element,
                           EventContext& context) {
    auto handle = std::make_shared<SimpleAsyncHandle>();
    builder.AsyncHandles.push_back(handle);
    const auto* text = dynamic_cast<const TextElement*>(element.get());
    if (text == nullptr) {
        // The handle is completed on this path too, because ActionScriptActor::Play waits until
        // the handles of all its details are completed.
        handle->Complete(false);
        return;
    }
    _context = &context;
    _nlsOrder = text->NlsOrder;
    if (auto* player = _textPlayer.Get()) {
        player->SetTextHidden(UpdateText());
        // The listener holds the actor weakly, so a finish reported after the actor is gone does
        // nothing.
        WeakRef<TextScriptActor> self(this);
        player->AddFinishedListener([self] {
            if (auto* actor = self.Get()) actor->OnPlayFinish();
        });
    }
    handle->Complete(true);
}

// Besides returning the paragraph, this sets its visibility: an empty text hides the text node and
// makes Play finish at once.
std::string TextScriptActor::UpdateText() {
    std::string s = NlsScript::Str(CurrentEventId(_context), _nlsOrder);
    // A text that is exactly {Record} is a placeholder. On a recordable difficulty it becomes the
    // point and fate lines if the play log has exp for this event, otherwise the run's prepared
    // text. Without such a difficulty, or without a run, it stays empty and the paragraph is
    // skipped.
    if (s == "{Record}") {
        s.clear();
        if (_context != nullptr && _context->DifficultySpec && _context->DifficultySpec->IsRecordable()) {
            const int32_t id = CurrentEventId(_context);
            const AdventureContext* run =
                _context->StageContext != nullptr ? _context->StageContext->AdventureContext : nullptr;
            if (run != nullptr && PellanSupport::GameCommon::Data::PlayLogRuleExtensions::Methods::HasExp(
                                      GameCommon::Data::GameRule::Data()->PlayLog, id)) {
                s = Format("{0}\n{1}",
                           PlayLogComponent::GetPointString(id, _context->DifficultySpec.get(), run->LoadCount),
                           PlayLogComponent::GetFateLevelString(run->FateLevel, run->FateExp));
            } else if (run != nullptr) {
                s = run->PreparedRecordText;
            }
        }
    }
    SetInvisible(s.empty());
    if (s.empty()) return {};
    return std::string(kIndent) + s;
}

void TextScriptActor::SetInvisible(bool invisible) {
    _skipPlay = invisible;
    if (auto* text = _text.Get()) text->GetNode().SetActive(!invisible);
}

platform::Task<void> TextScriptActor::Play() {
    Show(true);
    if (_skipPlay) {
        PlayFinished = true;
        co_return;
    }
    auto* player = _textPlayer.Get();
    if (player == nullptr) {
        PlayFinished = true;
        co_return;
    }
    player->Start(Services().IsNormalPace() ? TypewriterSpeedSettings::Normal : TypewriterSpeedSettings::Fast);
    // PlayFinished is set by the typewriter's finished listener, so this loop only polls for it. A
    // press speeds the typing up but does not end it; the padding then separates the paragraph
    // from the next element.
    while (true) {
        if (PointerWentDown()) {
            if (auto* p = _textPlayer.Get()) p->SetSpeed(TypewriterSpeedSettings::Fast);
        }
        if (PlayFinished) {
            co_await platform::RealSeconds(SkipPadding);
            co_return;
        }
        co_await platform::NextFrame();
    }
}

void TextScriptActor::OnLanguageChanged() {
    auto* player = _textPlayer.Get();
    if (player == nullptr || _context == nullptr) return;
    // Typing state and speed are read before Stop, as they describe the run being interrupted. A
    // finished paragraph is shown whole, one caught while typing starts over at the same speed,
    // and one not yet played stays hidden until Play starts it.
    const bool typing = player->IsTyping();
    const double speed = player->Speed();
    player->Stop();
    if (PlayFinished) {
        player->SetTextShown(UpdateText());
    } else {
        player->SetTextHidden(UpdateText());
        // A paragraph caught mid-way types again in the new language, or its play would wait for ever.
        if (typing) player->Start(speed);
    }
}

// --- image ---

void ImageScriptActor::Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element, EventContext&) {
    auto handle = std::make_shared<SimpleAsyncHandle>();
    builder.AsyncHandles.push_back(handle);
    const auto* image = dynamic_cast<const ImageElement*>(element.get());
    std::optional<std::string> picture = image != nullptr ? Illust(image->Image) : std::nullopt;
    if (auto* view = _image.Get()) {
        view->SetSprite(picture.value_or(std::string()));
        // Starts transparent; Play raises the alpha from here.
        view->SetAlpha(0);
    }
    handle->Complete(picture.has_value());
}

// Accepts exactly one slash: "StageEvent/forest_gate" splits into the container StageEvent and the
// sprite forest_gate, while "a" and "a/b/c" give nothing. The pieces serve only the lookup; the
// result is the whole spec.
std::optional<std::string> ImageScriptActor::Illust(const std::string& imageSpec) const {
    const size_t slash = imageSpec.find('/');
    if (slash == std::string::npos || imageSpec.find('/', slash + 1) != std::string::npos) return std::nullopt;
    const std::string container = imageSpec.substr(0, slash);
    const std::string sprite = imageSpec.substr(slash + 1);
    if (!Services().HasIllust || !Services().HasIllust(container, sprite)) return std::nullopt;
    return imageSpec;
}

platform::Task<void> ImageScriptActor::Play() {
    Show(true);
    // At any pace but the normal one the fade counts as finished from the start, so the first pass
    // shows the picture in full.
    PlayFinished = !Services().IsNormalPace();
    while (true) {
        auto* view = _image.Get();
        if (view == nullptr || view->Alpha() >= 1) co_return;
        if (PointerWentDown()) PlayFinished = true;
        // Steps of 0.05 at least 0.05 seconds apart make a full fade of about twenty steps,
        // roughly one second.
        view->SetAlpha(view->Alpha() + 0.05f);
        if (PlayFinished) {
            view->SetAlpha(1);
            co_await platform::RealSeconds(SkipPadding);
            co_return;
        }
        // The tap watcher: a tap between two steps completes the fade at the next one.
        const double next = platform::CurrentFrameLoop().RealTime() + 0.05;
        do {
            // Waits at least one frame per step. The small tolerance in the condition keeps a
            // rounding error from costing another frame when the clock lands on the deadline.
            co_await platform::NextFrame();
            if (PointerWentDown()) PlayFinished = true;
        } while (!PlayFinished && platform::CurrentFrameLoop().RealTime() + 1e-9 < next);
    }
}

// --- fallback ---

void NotImplementedScriptActor::Load(ScriptBuilder&, const std::shared_ptr<IScriptElement>& element, EventContext&) {
    // Only a Next element puts its target into the object; any other class prints an empty one.
    platform::json::Json json = platform::json::Json::object();
    if (const auto* next = dynamic_cast<const NextElement*>(element.get())) {
        json["Next"] = next->Next ? platform::json::Json(next->Next->ToString()) : platform::json::Json();
    }
    if (auto* text = _text.Get()) text->SetText(Format("@{0}\n", platform::json::Dump(json)));
}

platform::Task<void> NotImplementedScriptActor::Play() {
    Show(true);
    co_return;
}

// --- action button ---

void ActionScriptButton::Init(int32_t eventId, std::shared_ptr<ActionElement> element, const StateParameters& param) {
    _eventId = eventId;
    Action = std::move(element);
    // Kept by address and read again on every Judge, so the state must outlive the button. Judge
    // runs before SetText, which takes the pressable state from the button.
    _param = &param;
    Judge();
    SetText();
}

// Evaluates the conditions against the present state and brings the button and its reason line
// into step with the answer. Without an action or a state it answers false.
bool ActionScriptButton::Judge() {
    const bool pressable = Action && _param != nullptr && ConditionalExtensions::Satisfied(Action->Conditions, *_param);
    if (auto* button = _button.Get()) button->SetInteractable(pressable);
    ShowReason(pressable);
    return pressable;
}

void ActionScriptButton::SetText() {
    if (!Action) return;
    const std::string prices = PriceString(Action->Conditions);
    // A price named X with count -5 comes back as " X -5 ", so the label ends in " ( X -5 )". An
    // action without prices gets no brackets.
    const std::string label = Format("{0}{1}", NlsScript::Str(_eventId, Action->NlsOrder),
                                     prices.empty() ? std::string() : Format(" ({0})", prices));
    if (auto* text = _actionText.Get()) text->SetText(label);
    const auto* button = _button.Get();
    // Uses the button's present state instead of judging again, so setting the text never changes
    // what can be pressed. Without a button the action counts as pressable and shows no reason.
    ShowReason(button == nullptr || button->Interactable());
}

void ActionScriptButton::ShowReason(bool pressable) {
    auto* text = _reasonText.Get();
    if (text == nullptr) return;
    const std::string reason =
        pressable || !Action || _param == nullptr ? std::string() : ReasonString(Action->Conditions, *_param);
    text->SetText(reason.empty() ? std::string() : "— " + reason);
    text->GetNode().SetActive(!reason.empty());
}

// Joins the reasons of the unmet conditions with commas; null and satisfied ones are passed over,
// so the result is empty when nothing stands in the way.
std::string ActionScriptButton::ReasonString(const ConditionList& conditions, const StateParameters& param) {
    std::string result;
    for (const auto& condition : conditions) {
        if (!condition || condition->Evaluate(param)) continue;
        std::string reason;
        if (const auto* priced = dynamic_cast<const IActionConditional*>(condition.get())) {
            const GameCommon::Data::Goods price = priced->Price();
            // Prices carry negative counts, so the sign is turned to name the amount needed: a
            // count of -5 reads as at least 5.
            reason = GameCommon::Data::StageEventConditional::ConditionalReason::AtLeast(price, -price.Count);
        } else {
            reason = GameCommon::Data::StageEventConditional::ConditionalReason::Of(*condition);
        }
        if (!result.empty()) result += ", ";
        result += reason;
    }
    return result;
}

// Lists every priced condition, whether or not the run can pay it; conditions without a price add
// nothing.
std::string ActionScriptButton::PriceString(const ConditionList& conditions) {
    std::string result;
    for (const auto& condition : conditions) {
        const auto* priced = dynamic_cast<const IActionConditional*>(condition.get());
        if (priced == nullptr) continue;
        const GameCommon::Data::Goods price = priced->Price();
        const auto display = price.Display();
        result += Format(" {0} {1} ", display ? display->GetName() : std::string(), price.Count);
    }
    return result;
}

// --- choice ---

void ChoiceScriptActor::Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element,
                             EventContext& context) {
    const auto* choice = dynamic_cast<const ChoiceElement*>(element.get());
    if (choice == nullptr) return;
    const int32_t eventId = CurrentEventId(&context);
    for (const auto& action : choice->Choice) {
        // A null action ends the list: those after it get no button.
        if (!action) break;
        platform::ui::Node& node = GetNode().AddChild("Action");
        auto& button = node.AddComponent<platform::ui::Button>();
        auto& label = node.AddChild("Label").AddComponent<platform::ui::Text>();
        auto& reason = node.AddChild("Reason").AddComponent<platform::ui::Text>();
        auto& actionButton = node.AddComponent<ActionScriptButton>();
        actionButton._button = &button;
        actionButton._actionText = &label;
        actionButton._reasonText = &reason;
        actionButton.Init(eventId, action, *builder.State);
        WeakRef<ChoiceScriptActor> self(this);
        WeakRef<ActionScriptButton> pressed(&actionButton);
        button.AddPersistentClickListener([self, pressed] {
            auto* actor = self.Get();
            auto* which = pressed.Get();
            if (actor != nullptr && which != nullptr) actor->MakeDecision(*which);
        });
        _buttons.emplace_back(&actionButton);
    }
    // The choice's own bridge is kept apart because the builder's copy leaves it out. Both are
    // needed after Load has returned, when a press leads to the building of the chosen action.
    _bridge = builder.ActorBridge;
    _builder.emplace(builder);
    _context = &context;
}

// Runs inside the click and only records the decision; the building is left to Play. The first
// press that passes the judgement wins, and later ones return at once.
void ChoiceScriptActor::MakeDecision(ActionScriptButton& actionButton) {
    if (_decided || _context == nullptr || !actionButton.Action) return;
    // Judged again: the state may have changed since the choice showed.
    if (!actionButton.Judge()) return;
    _decided = true;
    for (const auto& button : _buttons) {
        if (auto* b = button.Get(); b != nullptr && b->_button) b->_button->SetInteractable(false);
    }
    std::vector<GameCommon::Data::Goods> prices;
    for (const auto& condition : actionButton.Action->Conditions) {
        if (const auto* priced = dynamic_cast<const IActionConditional*>(condition.get())) {
            prices.push_back(priced->Price());
        }
    }
    // Has to be stored before the action is built, since ActionScriptActor::Load reads the list
    // from the context. A choice without prices stores an empty list, which clears what an earlier
    // choice left.
    _context->PriceList = std::move(prices);
    // This is what Play waits for, so it is set last.
    _pending = actionButton.Action;
}

// Builds the chosen action in the same column and hangs its bridge under the choice. The choice's
// bridge is still awaiting Play at this time, so its loop over the children finds the new one as
// soon as Play returns.
platform::Task<void> ChoiceScriptActor::ProcessLazyLoad(std::shared_ptr<IScriptElement> element) {
    ScriptActor* built = _builder->Build(element, *_context);
    // Taken before the wait: the builder's ActorBridge is replaced by its next Build.
    std::shared_ptr<ScriptActorBridge> bridge = _builder->ActorBridge;
    co_await platform::NextFrame();
    _decision = built;
    _bridge->Children.push_back(bridge);
}

platform::Task<void> ChoiceScriptActor::Play() {
    Show(true);
    // Judged once more on showing, because the elements played since Load may have changed the
    // run.
    for (const auto& button : _buttons) {
        if (auto* b = button.Get()) b->Judge();
    }
    auto& group = GetNode().GetComponent<platform::ui::CanvasGroup>() != nullptr
                      ? *GetNode().GetComponent<platform::ui::CanvasGroup>()
                      : GetNode().AddComponent<platform::ui::CanvasGroup>();
    group.SetAlpha(0);
    // The half-second fade is not awaited; the wait below depends on the decision alone.
    platform::ui::FadeGroup(group, 1, 0.5);
    const auto decided = [this] { return _pending != nullptr; };
    co_await platform::Until(decided);
    co_await ProcessLazyLoad(_pending);
    // The choice leaves the column only once its decision is attached, and the layouts are then
    // rebuilt to close the gap.
    Show(false);
    if (_builder && _builder->ParentTf != nullptr) platform::ui::RebuildLayouts(*_builder->ParentTf);
}

// --- action ---

void ActionScriptActor::Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element,
                             EventContext& context) {
    const auto* action = dynamic_cast<const ActionElement*>(element.get());
    if (action == nullptr) return;
    for (const auto& detail : action->Details) {
        // Each detail is built with its own copy of the builder; building with the shared one
        // would replace the action's bridge and clear its handles.
        ScriptBuilder child(builder);
        ScriptActor* actor = child.Build(detail, context);
        builder.ActorBridge->Children.push_back(child.ActorBridge);
        // A detail's handles are passed upward, so the action, and whoever loaded it, can wait for
        // the whole subtree.
        builder.AsyncHandles.insert(builder.AsyncHandles.end(), child.AsyncHandles.begin(), child.AsyncHandles.end());
        if (!_firstDo) {
            if (auto* doActor = dynamic_cast<DoScriptActor*>(actor)) _firstDo = doActor;
        }
    }
    _asyncHandles = builder.AsyncHandles;
    // A snapshot of the prices: a choice among the details overwrites the context's list when it
    // is decided.
    _priceList = context.PriceList.value_or(std::vector<GameCommon::Data::Goods>());
    if (context.StageContext != nullptr) _adventureContext = context.StageContext->AdventureContext;
}

platform::Task<void> ActionScriptActor::Play() {
    // Null handles are skipped, and a handle that completed with a failure counts as done, so a
    // missing picture does not hold up the action.
    const auto loading = [this] {
        for (const auto& handle : _asyncHandles)
            if (handle && !handle->Completed()) return false;
        return true;
    };
    co_await platform::Until(loading);
    Show(true);
    // Pays the prices: their counts are negative, so gaining a count of -5 takes 5 away. The
    // bridge plays the action before its children, so the details already see the run with the
    // prices paid.
    if (_adventureContext != nullptr) _adventureContext->GainGoods(_priceList);
    // Only the first do actor among the direct details receives the prices, so later ones do not
    // count the same loss again.
    if (auto* doActor = _firstDo.Get()) doActor->SetPriceList(_priceList);
}

}  // namespace qel::Vrel::Game::Data::StageEventSystem
