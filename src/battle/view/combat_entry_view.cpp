#include "battle/view/combat_entry_view.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "platform/task/awaitables.h"
#include "ui/ui_services.h"

namespace qel {

using GameCommon::Data::ClassType;
using Operation = TrackableDictionaryOperation;

namespace {

constexpr int32_t kLethargy = 1020022;
constexpr int32_t kBurn = 1020035;
constexpr int kMaxBurnIcons = 20;

// The visual of a status id on the terminal panel; empty for a status without one.
std::string VisualMark(int32_t id, int32_t stacks) {
    switch (id) {
        case 1020001:
        case 1020002:
        case 1020004:
        case 1020039:
        case 1020043:
            return "✧";  // particles at the head
        case 1020007:
        case 1020011:
        case 1020021:
        case 1020037:
        case 1020038:
            return "✦";  // particles at the centre
        case 1020020:
            return "◌";  // outline
        case kLethargy:
            return "≈";  // pulsing gradient
        case kBurn:
            return std::string(static_cast<size_t>(std::clamp(stacks, 0, kMaxBurnIcons)), '*');
        case 1020036:
            return "▒";  // overlay
        case 1020040:
        case 1020046:
        case 1020055:
            return "░";  // ghost
        default:
            return {};
    }
}

}  // namespace

float CombatEntryView::ShakeStrength(int32_t value, int32_t maxHp) {
    if (maxHp <= 0) return 25.0f;
    const float strength = static_cast<float>(value) / static_cast<float>(maxHp) * 60.0f + 6.0f;
    return std::isfinite(strength) ? std::min(strength, 25.0f) : 25.0f;
}

void CombatEntryView::Init(const std::string& name, const std::string& picture, const ICombatEntryBone& bone,
                           int32_t maxHp, bool isPlayer, ClassType classType) {
    if (auto* text = _name.Get()) text->SetText(name);
    if (auto* image = _illust.Get()) image->SetSprite(picture);
    _bone = &bone;
    _isPlayer = isPlayer;
    _classType = classType;
    _myState = EntryViewState::None;
    _hp = maxHp;
    _maxhp = maxHp;
    _statusMarks.clear();
    _lethargy.Stop();
    _onLethargyTask = false;
    if (auto* text = _counter.Get()) text->SetText("");
    if (auto* text = _motion.Get()) text->SetText("");
    Refresh();
}

std::string CombatEntryView::SoundOf(EntryViewState state) const {
    const char* side = _isPlayer ? "P" : "E";
    switch (state) {
        case EntryViewState::Revived:
            return _isPlayer ? "SFX_BT_Revived" : "";
        case EntryViewState::CastEffect:
            return Format("SFX_BT_CastEffect_{0}", side);
        case EntryViewState::Attacked:
            return "SFX_BT_Attacked1";
        case EntryViewState::DamagedByStatus:
            return "SFX_BT_DamagedByStatus";
        case EntryViewState::Dodged:
            return Format("SFX_BT_Dodge_{0}", side);
        case EntryViewState::Defensed:
            return Format("SFX_BT_Defense_{0}", side);
        case EntryViewState::GetDefense:
            return Format("SFX_BT_GetDefense_{0}", side);
        case EntryViewState::Defeated:
            if (!_isPlayer) return "SFX_BT_Defeated_E";
            switch (_classType) {
                case ClassType::Warrior:
                    return "SFX_BT_Defeated_Warrior";
                case ClassType::Hunter:
                    return "SFX_BT_Defeated_Hunter";
                case ClassType::Wizard:
                    return "SFX_BT_Defeated_Wizard";
                default:
                    return "SFX_BT_Defeated_P";
            }
        default:
            return {};
    }
}

void CombatEntryView::SetState(EntryViewState state, int32_t value, bool isCritical) {
    if (state != EntryViewState::OnTurn) _myState = state;
    const float strength = ShakeStrength(value, _maxhp);
    switch (state) {
        case EntryViewState::OnStart:
        case EntryViewState::Revived:
            ShowMotion("⇢ 등장", 2);
            break;
        case EntryViewState::OnTurn:
            if (_isPlayer) ShowMotion("▸ 차례", 1);
            break;
        case EntryViewState::OnTurnAgain:
            ShowMotion(StateEffects ? "▸▸ 한번 더" : "▸ 차례", 1);
            break;
        case EntryViewState::CastEffect:
            ShowMotion("➚ 시전", 1.6);
            break;
        case EntryViewState::Attack:
            ShowMotion("➚ 공격", 1.2);
            break;
        case EntryViewState::Attacked:
            ShowMotion(Format("〰 흔들림 {0:F0}", strength), strength / 40.0f + 0.3f);
            break;
        case EntryViewState::Damaged:
            ShowMotion("■ 붉은 번쩍임", 0.5);
            ShowCounter(value, isCritical ? CounterType::CriticalDamage : CounterType::Damage);
            break;
        case EntryViewState::DamagedByStatus:
            ShowMotion("■ 붉은 번쩍임", 0.5);
            ShowCounter(value, CounterType::StateDamage);
            break;
        case EntryViewState::Healed:
            if (value < 1) break;
            ShowCounter(value, CounterType::Heal);
            break;
        case EntryViewState::Dodged:
            ShowMotion("◌ 흐려짐", 1);
            ShowCounter(0, CounterType::Dodge);
            break;
        case EntryViewState::Defensed:
            ShowMotion("■ 푸른 번쩍임", 0.5);
            break;
        case EntryViewState::GetDefense:
            ShowMotion("◆ 부풂", 2.5);
            ShowCounter(value, CounterType::Defense);
            break;
        case EntryViewState::Defeated:
            ShowMotion("▼ 쓰러짐", 5);
            break;
        case EntryViewState::MaxHPIncreased:
            _myState = EntryViewState::None;
            break;
        default:
            break;
    }
    const std::string sound = SoundOf(state);
    if (!sound.empty()) UiServices::PlaySfx(sound);
}

void CombatEntryView::EmblemActivate(int32_t id) {
    if (id >= 0 && _cardActivateAction) _cardActivateAction(id);
}

void CombatEntryView::SetStatus(const GameCommon::Data::StatusEffect& status, Operation operation, int32_t stacks) {
    const auto found = std::find_if(_statusMarks.begin(), _statusMarks.end(),
                                    [&](const auto& mark) { return mark.first == status.Id; });
    if (operation == Operation::Remove) {
        if (found != _statusMarks.end()) _statusMarks.erase(found);
        if (status.Id == kLethargy) {
            _lethargy.Stop();
            _onLethargyTask = false;
        }
    } else {
        const std::string mark = VisualMark(status.Id, stacks);
        if (found != _statusMarks.end()) {
            found->second = mark;
        } else if (!mark.empty()) {
            _statusMarks.emplace_back(status.Id, mark);
        }
        if (status.Id == kLethargy && StateEffects && !_onLethargyTask) {
            _onLethargyTask = true;
            _lethargy = platform::StartTask(*this, Lethargy());
        }
    }
    Refresh();
}

// The glow loop: runs until the status goes or the view is disabled; either way the flag is cleared,
// so a later battle shows lethargy again.
platform::Task<> CombatEntryView::Lethargy() {
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clear{_onLethargyTask};
    while (true) co_await platform::Seconds(1);
}

void CombatEntryView::OnDisable() {
    _lethargy.Stop();
    _onLethargyTask = false;
}

void CombatEntryView::ResetHp(int32_t hp, int32_t maxHp) {
    _hp = hp;
    _maxhp = maxHp;
    Refresh();
}

void CombatEntryView::ShowCounter(int32_t value, CounterType type) {
    auto* text = _counter.Get();
    if (text == nullptr) return;
    switch (type) {
        case CounterType::Heal:
            text->SetText(Format("+{0}", value));
            break;
        case CounterType::Dodge:
            text->SetText("회피");
            break;
        case CounterType::CriticalDamage:
            text->SetText(Format("-{0}!", value));
            break;
        case CounterType::Defense:
            text->SetText(Format("◆{0}", value));
            break;
        default:
            text->SetText(Format("-{0}", value));
            break;
    }
    platform::StartTask(*this, ClearAfter(_counter, 1.2, ++_counterSerial));
}

void CombatEntryView::ShowMotion(const std::string& mark, double seconds) {
    if (auto* text = _motion.Get()) text->SetText(mark);
    platform::StartTask(*this, ClearAfter(_motion, seconds, ++_motionSerial));
}

platform::Task<> CombatEntryView::ClearAfter(platform::ui::WeakRef<platform::ui::Text> text, double seconds,
                                             uint64_t serial) {
    co_await platform::Seconds(seconds);
    // A later number or mark owns the text now.
    const uint64_t current = text.Get() == _counter.Get() ? _counterSerial : _motionSerial;
    if (serial != current) co_return;
    if (auto* t = text.Get()) t->SetText("");
    if (text.Get() == _motion.Get()) _myState = EntryViewState::None;
}

void CombatEntryView::Refresh() {
    if (auto* bar = _hpBar.Get())
        bar->SetFillAmount(_maxhp > 0 ? std::clamp(static_cast<float>(_hp) / static_cast<float>(_maxhp), 0.0f, 1.0f)
                                      : 0);
    if (auto* text = _hpText.Get()) text->SetText(Format("체력 {0}/{1}", _hp, _maxhp));
    if (auto* text = _marks.Get()) {
        std::string marks;
        if (StateEffects) {
            for (const auto& [id, mark] : _statusMarks) {
                if (!marks.empty()) marks += ' ';
                marks += mark;
            }
        }
        text->SetText(marks);
    }
}

}  // namespace qel
