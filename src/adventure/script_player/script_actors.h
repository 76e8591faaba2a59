#pragma once

// The actors of the elements that show things and offer choices: a typed paragraph, a fading picture, a
// choice of action buttons, the chosen action (it charges its prices, then its details play) and the
// fallback that shows any other element as text. The do actor is in do_script_actor.h.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adventure/adventure_context.h"
#include "adventure/script_player/script_actor.h"
#include "data/goods.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/typewriter.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

class DoScriptActor;

// The typewriter speeds of the two paces.
struct TypewriterSpeedSettings {
    static constexpr double Normal = 2.0;
    static constexpr double Fast = 50.0;
};

class TextScriptActor final : public ScriptActor {
  public:
    void Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element, EventContext& context) override;
    platform::Task<void> Play() override;

    // The paragraph in the current language, indented by U+3000; empty for an empty text.
    std::string UpdateText();
    void SetInvisible(bool invisible);
    void OnPlayFinish() { PlayFinished = true; }
    void OnLanguageChanged();

    // Bound by the factory.
    platform::ui::WeakRef<platform::ui::Text> _text;
    platform::ui::WeakRef<platform::ui::Typewriter> _textPlayer;

  private:
    EventContext* _context = nullptr;
    int32_t _nlsOrder = 0;
    bool _skipPlay = false;
};

class ImageScriptActor final : public ScriptActor {
  public:
    void Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element, EventContext& context) override;
    platform::Task<void> Play() override;

    // The picture "container/sprite" names, or none.
    std::optional<std::string> Illust(const std::string& imageSpec) const;

    platform::ui::WeakRef<platform::ui::Image> _image;
};

class NotImplementedScriptActor final : public ScriptActor {
  public:
    void Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element, EventContext& context) override;
    platform::Task<void> Play() override;

    platform::ui::WeakRef<platform::ui::Text> _text;
};

class ChoiceScriptActor;

// One action of a choice. Its pressability is judged when the choice plays and again on press, so a
// state changed earlier in the same script (a fight's hp loss) counts. An unpressable button shows why
// beside its label: the reasons of the conditions that fail, in their order.
class ActionScriptButton final : public platform::ui::Component {
  public:
    using StateParameters = GameCommon::Data::StageEventConditional::IStateParameters;

    std::shared_ptr<ActionElement> Action;

    void Init(int32_t eventId, std::shared_ptr<ActionElement> element, const StateParameters& param);
    // Pressable now, by the state as it is; the reason line follows.
    bool Judge();
    void SetText();
    static std::string PriceString(const ConditionList& conditions);
    // Why the conditions that fail for param keep the action closed; empty when all hold.
    static std::string ReasonString(const ConditionList& conditions, const StateParameters& param);
    void OnLanguageChanged() { SetText(); }

    platform::ui::WeakRef<platform::ui::Button> _button;
    platform::ui::WeakRef<platform::ui::Text> _actionText;
    platform::ui::WeakRef<platform::ui::Text> _reasonText;

  private:
    void ShowReason(bool pressable);

    int32_t _eventId = 0;
    const StateParameters* _param = nullptr;
};

class ChoiceScriptActor final : public ScriptActor {
  public:
    void Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element, EventContext& context) override;
    platform::Task<void> Play() override;

    // A press of one of the choice's buttons. Only the first press that the state allows decides; it
    // disables every button at once.
    void MakeDecision(ActionScriptButton& actionButton);
    const std::vector<platform::ui::WeakRef<ActionScriptButton>>& Buttons() const { return _buttons; }
    bool Decided() const { return _decided; }

  private:
    platform::Task<void> ProcessLazyLoad(std::shared_ptr<IScriptElement> element);

    std::vector<platform::ui::WeakRef<ActionScriptButton>> _buttons;
    std::shared_ptr<ScriptActorBridge> _bridge;
    std::optional<ScriptBuilder> _builder;
    EventContext* _context = nullptr;
    ScriptActor* _decision = nullptr;
    std::shared_ptr<ActionElement> _pending;
    bool _decided = false;
};

class ActionScriptActor final : public ScriptActor {
  public:
    void Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element, EventContext& context) override;
    platform::Task<void> Play() override;

  private:
    std::vector<std::shared_ptr<IAsyncHandle>> _asyncHandles;
    platform::ui::WeakRef<DoScriptActor> _firstDo;
    std::vector<GameCommon::Data::Goods> _priceList;
    AdventureContext* _adventureContext = nullptr;
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
