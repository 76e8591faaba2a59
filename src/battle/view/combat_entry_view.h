#pragma once

// One fighter on the battle screen: its panel (name in the top edge, picture key, HP slider with numbers),
// a line of status marks, a short-lived counter beside the bar and a mark of what its animation does to
// the picture (a shake, a flash, a fade). In the terminal a tween shows as that mark for its duration.

#include <cstdint>
#include <functional>
#include <string>

#include "battle/i_battle_screen.h"
#include "battle/view/entry_view_illust_effect.h"
#include "core/random_generator.h"
#include "platform/ui/component.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/object.h"
#include "platform/ui/text.h"
#include "ui/hp_slider.h"

namespace qel {

class CombatEntryView : public platform::ui::Component, public IFighterView {
  public:
    enum class CounterType { Damage, CriticalDamage, StateDamage, Heal, Defense, Dodge };

    // Bound by the template.
    platform::ui::WeakRef<platform::ui::Text> _name;
    platform::ui::WeakRef<platform::ui::Image> _illust;
    platform::ui::WeakRef<HpSlider> _hpSlider;
    platform::ui::WeakRef<platform::ui::Text> _counter;
    platform::ui::WeakRef<platform::ui::Text> _motion;
    platform::ui::WeakRef<platform::ui::Text> _marks;
    platform::ui::WeakRef<platform::ui::Node> _headTf;
    platform::ui::WeakRef<platform::ui::Node> _centerTf;
    platform::ui::WeakRef<platform::ui::Node> _weaponTf;
    platform::ui::WeakRef<EntryViewIllustEffect> _entryViewIllustEffect;
    // Copied for the picture at every Init; its floats carry the status visuals drawn on the picture.
    std::shared_ptr<platform::ui::Material> _illustMaterial = std::make_shared<platform::ui::Material>("IllustEntry");

    ~CombatEntryView() override { StopAllTasks(); }

    // Status visuals (particles, outline, lethargy, overlay, ghost) show only while this is on.
    bool StateEffects = true;
    // Picks which of the three hit sounds plays; tests replace it for a steady trace.
    std::shared_ptr<IRandomGenerator> Random = std::make_shared<StdRandomGenerator>();

    void Init(const std::string& name, const std::string& picture, const ICombatEntryBone& bone, int32_t maxHp,
              bool isPlayer, GameCommon::Data::ClassType classType) override;
    void SetState(EntryViewState state, int32_t value, bool isCritical) override;
    void EmblemActivate(int32_t id) override;
    void SetStatus(const GameCommon::Data::StatusEffect& status, TrackableDictionaryOperation operation,
                   int32_t stacks) override;
    // _maxhp takes the new maximum; the slider plays its max-hp effect when it grew.
    void ResetHp(int32_t hp, int32_t maxHp) override;
    void SetCardActivateAction(std::function<void(int32_t)> action) override {
        _cardActivateAction = std::move(action);
    }

    void ShowCounter(int32_t value, CounterType type);

    // min(value / maxHp x 60 + 6, 25); 25 when maxHp is 0 or less, so no NaN or infinity reaches a tween.
    static float ShakeStrength(int32_t value, int32_t maxHp);
    // The sound a state plays on this view, empty for none; a hit draws one of its three sounds.
    std::string SoundOf(EntryViewState state) const;

    EntryViewState State() const { return _myState; }
    bool LethargyShown() const { return _onLethargyTask; }
    const ICombatEntryBone* Bone() const { return _bone; }
    int32_t Hp() const { return _hpSlider ? static_cast<int32_t>(_hpSlider->Hp()) : 0; }
    int32_t MaxHp() const { return _maxhp; }
    // The picture's own material (none before the first Init).
    std::shared_ptr<platform::ui::Material> PictureMaterial() const;

  protected:
    void OnDisable() override;

  private:
    platform::Task<> ClearAfter(platform::ui::WeakRef<platform::ui::Text> text, double seconds, uint64_t serial);
    platform::Task<> Lethargy();
    void ShowMotion(const std::string& mark, double seconds);
    void Refresh();
    void SetGhost(int32_t id, TrackableDictionaryOperation operation, int32_t stacks);

    bool _onLethargyTask = false;
    bool _isPlayer = false;
    GameCommon::Data::ClassType _classType = GameCommon::Data::ClassType::None;
    EntryViewState _myState = EntryViewState::None;
    int32_t _maxhp = 0;
    platform::ui::Vec3 _originPosHPSlider{};
    const ICombatEntryBone* _bone = nullptr;
    std::function<void(int32_t)> _cardActivateAction;
    // Marks of held statuses, by status id, in the order they came.
    std::vector<std::pair<int32_t, std::string>> _statusMarks;
    int32_t _evadeValue = 0;
    int32_t _concealValue = 0;
    int32_t _alterEgoValue = 0;
    uint64_t _counterSerial = 0;
    uint64_t _motionSerial = 0;
    platform::TaskHandle _lethargy;
};

}  // namespace qel
