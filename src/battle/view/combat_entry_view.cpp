/*
 * Shows one fighter on the battle screen: name, picture, health bar, short-lived number and motion
 * texts, and the visuals of its statuses. Init prepares the view for a fighter and ResetHp must
 * follow before a state with a value, since shakes are scaled by the maximum health stored there.
 * SetState then plays single events, while SetStatus keeps lasting marks and changes the picture's
 * material. Texts are wiped by delayed tasks that compare serial numbers, so an old task can't
 * erase a newer text. The lethargy glow is the one visual that runs as a looping task, guarded by
 * a flag.
 */
#include "battle/view/combat_entry_view.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "platform/task/awaitables.h"
#include "platform/ui/tween.h"
#include "platform/ui/tween_shortcuts.h"
#include "ui/ui_services.h"

namespace qel {

using GameCommon::Data::ClassType;
using Operation = TrackableDictionaryOperation;

namespace {

constexpr int32_t kLethargy = 1020022;
constexpr int32_t kEvade = 1020040;
constexpr int32_t kConceal = 1020046;
constexpr int32_t kAlterEgo = 1020055;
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
            // One star per stack, held between 0 and 20: 3 stacks give "***", 25 give twenty
            // stars. The lower bound also keeps a negative count from turning into a huge size_t.
            return std::string(static_cast<size_t>(std::clamp(stacks, 0, kMaxBurnIcons)), '*');
        case 1020036:
            return "▒";  // overlay
        // These three share a mark just as they share the one ghost blend that SetGhost computes.
        case 1020040:
        case 1020046:
        case 1020055:
            return "░";  // ghost
        default:
            return {};
    }
}

}  // namespace

// Turns an amount into a shake strength relative to maximum health, capped at 25. An unusable
// maximum gives the cap and avoids dividing by zero.
float CombatEntryView::ShakeStrength(int32_t value, int32_t maxHp) {
    if (maxHp <= 0) return 25.0f;
    // For 10 of 100 this is 0.1 * 60 + 6 = 12. For 40 of 100 it would be 30, so the cap of 25
    // applies.
    const float strength = static_cast<float>(value) / static_cast<float>(maxHp) * 60.0f + 6.0f;
    return std::isfinite(strength) ? std::min(strength, 25.0f) : 25.0f;
}

// Resets the view for a fighter, clearing what an earlier battle left behind: marks, ghost
// counters, the glow task and both texts. Each widget is optional and skipped when not bound. The
// bone is kept by address, not copied, so it must live as long as the view uses it.
void CombatEntryView::Init(const std::string& name, const std::string& picture, const ICombatEntryBone& bone,
                           int32_t maxHp, bool isPlayer, ClassType classType) {
    if (auto* text = _name.Get()) text->SetText(name);
    if (auto* image = _illust.Get()) {
        image->SetSprite(picture);
        // The picture gets its own copy, so that later blends and colours don't alter the template
        // material or another view that uses it. The four blends start at 0, which leaves every
        // status visual off.
        auto material = _illustMaterial->Copy();
        for (const char* property : {"_OutlineAlpha", "_GradBlend", "_OverlayBlend", "_GhostBlend"})
            material->SetFloat(property, 0);
        image->SetMaterial(std::move(material));
    }
    const std::pair<platform::ui::WeakRef<platform::ui::Node>*, const CombatEntryPart*> anchors[] = {
        {&_headTf, &bone.Head()}, {&_centerTf, &bone.Center()}, {&_weaponTf, &bone.Weapon()}};
    for (const auto& [anchor, part] : anchors) {
        if (platform::ui::Node* node = anchor->Get()) {
            node->SetLocalPosition({part->Position[0], part->Position[1], part->Position[2]});
            node->SetLocalScale({part->Scale[0], part->Scale[1], part->Scale[2]});
        }
    }
    // _maxhp waits for ResetHp, which the controller calls before any state with a value.
    if (auto* slider = _hpSlider.Get()) {
        slider->Init(static_cast<float>(maxHp));
        // The bar's resting place, to which SetState returns it before each new state.
        _originPosHPSlider = slider->GetNode().LocalPosition();
    }
    // The effect takes all three anchors by dereferencing them, so it is set up only when each one
    // is bound.
    if (auto* effect = _entryViewIllustEffect.Get(); effect != nullptr && _headTf && _centerTf && _weaponTf)
        effect->init(*_headTf, *_centerTf, *_weaponTf);
    // SetGhost adds up all three counters, so a value left from an earlier fighter would tint the
    // new one.
    _evadeValue = _concealValue = _alterEgoValue = 0;
    _bone = &bone;
    _isPlayer = isPlayer;
    _classType = classType;
    _myState = EntryViewState::None;
    _statusMarks.clear();
    _lethargy.Stop();
    _onLethargyTask = false;
    if (auto* text = _counter.Get()) text->SetText("");
    if (auto* text = _motion.Get()) text->SetText("");
    Refresh();
}

// Picks the sound name for a state, by side and, for a defeated player, by class. An empty name
// means silence, as for a revived monster or a heal.
std::string CombatEntryView::SoundOf(EntryViewState state) const {
    const char* side = _isPlayer ? "P" : "E";
    switch (state) {
        case EntryViewState::Revived:
            return _isPlayer ? "SFX_BT_Revived" : "";
        case EntryViewState::CastEffect:
            return Format("SFX_BT_CastEffect_{0}", side);
        case EntryViewState::Attacked:
            // Without a random source the first variant is always used, which keeps the result
            // repeatable.
            return Format("SFX_BT_Attacked{0}", Random ? Random->NextInt(1, 4) : 1);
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

// Plays one event: records the state, shows its motion and number, then plays its sound. The value
// is damage, healing or defence depending on the state, and isCritical matters only for Damaged.
void CombatEntryView::SetState(EntryViewState state, int32_t value, bool isCritical) {
    // OnTurn only announces the turn, so it doesn't replace the recorded state.
    if (state != EntryViewState::OnTurn) _myState = state;
    HpSlider* slider = _hpSlider.Get();
    // A shake may still be running or have been cut short. Starting the next one from the
    // displaced position would let the bar drift away from its place.
    if (slider != nullptr) slider->GetNode().SetLocalPosition(_originPosHPSlider);
    const float strength = ShakeStrength(value, _maxhp);
    // The bar shakes more gently than the strength itself: 12 becomes 12 / 5 + 1 = 3.4, and the
    // cap of 25 becomes 6.
    const auto shakeHpBar = [slider, strength] {
        if (slider != nullptr) platform::ui::Shake(slider->GetNode(), 0.3, strength / 5 + 1, 10, 90, true);
    };
    switch (state) {
        case EntryViewState::OnStart:
        case EntryViewState::Revived:
            ShowMotion("⇢ 등장", 2);
            break;
        case EntryViewState::OnTurn:
            if (_isPlayer) ShowMotion("▸ 차례", 1);
            break;
        case EntryViewState::OnTurnAgain:
            // With state effects off, an extra turn looks like an ordinary one and the effect
            // isn't played.
            ShowMotion(StateEffects ? "▸▸ 한번 더" : "▸ 차례", 1);
            if (auto* effect = _entryViewIllustEffect.Get(); effect != nullptr && StateEffects)
                effect->playEffectTurnAgain();
            break;
        case EntryViewState::CastEffect:
            ShowMotion("➚ 시전", 1.6);
            if (auto* effect = _entryViewIllustEffect.Get()) effect->CastSkill();
            break;
        case EntryViewState::Attack:
            ShowMotion("➚ 공격", 1.2);
            break;
        case EntryViewState::Attacked:
            // Harder hits stay longer: strength 12 shows for 0.6 seconds, the cap of 25 for 0.925.
            ShowMotion(Format("〰 흔들림 {0:F0}", strength), strength / 40.0f + 0.3f);
            break;
        case EntryViewState::Damaged:
            ShowMotion("■ 붉은 번쩍임", 0.5);
            shakeHpBar();
            ShowCounter(value, isCritical ? CounterType::CriticalDamage : CounterType::Damage);
            break;
        case EntryViewState::DamagedByStatus:
            ShowMotion("■ 붉은 번쩍임", 0.5);
            shakeHpBar();
            ShowCounter(value, CounterType::StateDamage);
            break;
        case EntryViewState::Healed:
            // A heal that restored nothing shows neither effect nor "+0".
            if (value < 1) break;
            if (auto* effect = _entryViewIllustEffect.Get(); effect != nullptr && StateEffects)
                effect->playEffectHeal();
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
            // Nothing is shown for this state and no motion task is started to reset it, so it is
            // put back to None at once.
            _myState = EntryViewState::None;
            break;
        default:
            break;
    }
    const std::string sound = SoundOf(state);
    if (!sound.empty()) UiServices::PlaySfx(sound);
}

// A negative id means no emblem to report, and without a registered action the call does nothing.
void CombatEntryView::EmblemActivate(int32_t id) {
    if (id >= 0 && _cardActivateAction) _cardActivateAction(id);
}

// Applies, updates or removes the visual of one status. The text mark is handled first and the
// same way for all ids, then the switch drives the particles or material properties, and Refresh
// writes the marks out.
void CombatEntryView::SetStatus(const GameCommon::Data::StatusEffect& status, Operation operation, int32_t stacks) {
    // Status visuals follow the battle only while state effects are on; what came while off never shows.
    if (!StateEffects) return;
    // Without a picture material the status is ignored entirely, its text mark included.
    const std::shared_ptr<platform::ui::Material> material = PictureMaterial();
    if (!material) return;
    const bool removed = operation == Operation::Remove;
    const auto found = std::find_if(_statusMarks.begin(), _statusMarks.end(),
                                    [&](const auto& mark) { return mark.first == status.Id; });
    if (removed) {
        if (found != _statusMarks.end()) _statusMarks.erase(found);
    } else if (const std::string mark = VisualMark(status.Id, stacks); found != _statusMarks.end()) {
        // A status already listed keeps its position and only its mark changes, so burn going from
        // 2 to 3 stacks turns "**" into "***" in place.
        found->second = mark;
    } else if (!mark.empty()) {
        _statusMarks.emplace_back(status.Id, mark);
    }
    platform::ui::Node& picture = _illust ? _illust->GetNode() : GetNode();
    switch (status.Id) {
        case 1020001:
        case 1020002:
        case 1020004:
        case 1020007:
        case 1020011:
        case 1020021:
        case kBurn:
        case 1020037:
        case 1020038:
        case 1020039:
        case 1020043:
            if (auto* effect = _entryViewIllustEffect.Get())
                effect->playStatusEffect(status.Id, !removed, stacks, _isPlayer);
            break;
        case 1020020:
            if (removed) {
                // The callback holds the material by shared pointer, so it stays alive until the
                // fade has finished, even if Init has given the picture another one.
                platform::ui::MaterialFloatTo(material, "_OutlineAlpha", 0, 0.5, picture).OnComplete([material] {
                    material->SetFloat("_OutlineAlpha", 0);
                });
            } else {
                material->SetFloat("_OutlineAlpha", 0.7f);
                material->SetColor("_OutlineColor", platform::ui::Color::White());
                material->SetFloat("_OutlineDistortAmount", 0.3f);
                material->SetFloat("_OutlineDistortTexXSpeed", -0.5f);
                material->SetFloat("_OutlineDistortTexYSpeed", -4);
            }
            break;
        case kLethargy:
            if (removed) {
                _lethargy.Stop();
                _onLethargyTask = false;
                material->SetFloat("_GradBlend", 0);
            } else {
                // A further stack of the same status comes through here again. The flag stops a
                // second loop from writing the same blend.
                if (!_onLethargyTask) {
                    // Raised before the task starts, because Lethargy tests it on entry and would
                    // end at once if it were still false.
                    _onLethargyTask = true;
                    _lethargy = platform::StartTask(*this, Lethargy());
                }
                material->SetColor("_GradTopLeftCol", {1, 0, 0, 1});
                material->SetColor("_GradBotLeftCol", {0, 0, 1, 1});
            }
            break;
        case 1020036:
            if (removed) {
                material->SetFloat("_OverlayBlend", 0);
            } else {
                material->SetColor("_OverlayColor", {0.07f, 1, 0, 1});
                material->SetFloat("_OverlayGlow", 3);
                // Starts at half strength and grows with stacks: 40 give 0.4 * 0.5 + 0.5 = 0.7,
                // and 100 or more give the full 1.
                material->SetFloat("_OverlayBlend", std::min(static_cast<float>(stacks) / 100.0f * 0.5f + 0.5f, 1.0f));
            }
            break;
        case kEvade:
        case kConceal:
        case kAlterEgo:
            SetGhost(status.Id, operation, stacks);
            break;
        default:
            break;
    }
    Refresh();
}

// Evade, conceal and alter ego share one "_GhostBlend", so removing one must not clear the others.
// Each keeps its own counter, and the blend is recomputed from those still active. SetStatus has
// already checked that the material exists, and this method relies on that.
void CombatEntryView::SetGhost(int32_t id, Operation operation, int32_t stacks) {
    const std::shared_ptr<platform::ui::Material> material = PictureMaterial();
    int32_t& counter = id == kEvade ? _evadeValue : id == kConceal ? _concealValue : _alterEgoValue;
    counter = operation == Operation::Remove ? 0 : stacks;
    platform::ui::Node& picture = _illust ? _illust->GetNode() : GetNode();
    int64_t sum = 0;
    for (const auto& [ghost, value] :
         {std::pair{kEvade, _evadeValue}, std::pair{kConceal, _concealValue}, std::pair{kAlterEgo, _alterEgoValue}}) {
        if (value <= 0) continue;
        const auto row = GameCommon::Data::StatusEffect::Table()->TryGet(ghost);
        // Stacks decide only whether a status counts. Its weight is the value in its table row,
        // and a status without a row or description adds nothing.
        if (row && row->Description) sum += row->Description->Value;
    }
    // Tests the counters rather than the sum, since an active status may add 0 and must still keep
    // the minimum blend.
    if (_evadeValue <= 0 && _concealValue <= 0 && _alterEgoValue <= 0) {
        platform::ui::MaterialFloatTo(material, "_GhostBlend", 0, 0.5, picture).OnComplete([material] {
            material->SetFloat("_GhostBlend", 0);
        });
        return;
    }
    material->SetFloat("_GhostColorBoost", 1);
    material->SetFloat("_GhostTransparency", 0);
    // A sum of 85 gives 0.5 * 0.7 + 0.3 = 0.65, and from 170 on the blend stays at 1.
    const float blend = std::min(static_cast<float>(sum) / 170.0f * 0.7f + 0.3f, 1.0f);
    platform::ui::MaterialFloatTo(material, "_GhostBlend", blend, 0.5, picture);
}

std::shared_ptr<platform::ui::Material> CombatEntryView::PictureMaterial() const {
    const auto* image = _illust.Get();
    return image != nullptr ? image->GetMaterial() : nullptr;
}

// The glow loop: "_GradBlend" follows a value that swings between 0 and 0.2 until the status goes or the
// view is disabled; either way the flag is cleared and the blend put back to 0, so a later battle shows
// lethargy again.
platform::Task<> CombatEntryView::Lethargy() {
    // Shared with the tween's getter and setter, which hold their own references and so never
    // point into a finished coroutine.
    auto value = std::make_shared<float>(0.1f);
    struct Stop {
        CombatEntryView& view;
        platform::ui::Tween swing;
        ~Stop() {
            swing.Kill();
            view._onLethargyTask = false;
            if (auto material = view.PictureMaterial()) material->SetFloat("_GradBlend", 0);
        }
    } stop{*this, platform::ui::TweenFloat([value] { return *value; }, [value](float v) { *value = v; }, 0.2f, 0.5)};
    // The swing repeats without end, so the Kill in the destructor of Stop is what finishes it,
    // however the coroutine is left.
    stop.swing.From(0).SetLoops(-1, platform::ui::LoopType::Yoyo).SetTarget(GetNode());
    while (_onLethargyTask) {
        co_await platform::EndOfFrame();
        // The status may have been removed during the wait. Writing now would bring back a glow
        // that was just cleared.
        if (!_onLethargyTask) break;
        if (auto material = PictureMaterial()) material->SetFloat("_GradBlend", *value);
    }
}

// Lowers the flag along with the task. If it stayed up, SetStatus would take the loop for running
// and never start it again.
void CombatEntryView::OnDisable() {
    _lethargy.Stop();
    _onLethargyTask = false;
}

// Sets the maximum that SetState scales shakes by. Init leaves the old one in place, so skipping
// this call would measure hits against the previous fighter's health.
void CombatEntryView::ResetHp(int32_t hp, int32_t maxHp) {
    _maxhp = maxHp;
    if (auto* slider = _hpSlider.Get()) slider->Reset(static_cast<float>(hp), static_cast<float>(maxHp));
}

// Writes the number in the form of its type and schedules its removal after 1.2 seconds. Normal
// and status damage share the default form: 7 shows as "-7", a critical 7 as "-7!".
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
    // Raising the serial here makes any earlier pending clear of this text outdated.
    platform::StartTask(*this, ClearAfter(_counter, 1.2, ++_counterSerial));
}

void CombatEntryView::ShowMotion(const std::string& mark, double seconds) {
    if (auto* text = _motion.Get()) text->SetText(mark);
    platform::StartTask(*this, ClearAfter(_motion, seconds, ++_motionSerial));
}

// Waits, then empties the text unless something newer was written meanwhile. Say a 0.5 second mark
// has serial 1 and a 1 second mark with serial 2 follows 0.3 seconds later: the first task wakes,
// sees 2 and leaves, and the second clears the text at 1.3 seconds.
platform::Task<> CombatEntryView::ClearAfter(platform::ui::WeakRef<platform::ui::Text> text, double seconds,
                                             uint64_t serial) {
    co_await platform::Seconds(seconds);
    // A later number or mark owns the text now.
    const uint64_t current = text.Get() == _counter.Get() ? _counterSerial : _motionSerial;
    if (serial != current) co_return;
    if (auto* t = text.Get()) t->SetText("");
    // The recorded state lasts as long as its motion mark, so an expiring number leaves it alone.
    if (text.Get() == _motion.Get()) _myState = EntryViewState::None;
}

// Rebuilds the whole line from the marks in the order they were first added, separated by spaces.
// With state effects off it writes an empty text, which also removes marks shown before.
void CombatEntryView::Refresh() {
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
