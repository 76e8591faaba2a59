/*
 * Creates the effect nodes of one fighter hidden and switches them on and off by status id. Build
 * makes the nodes and fills the weak references; init comes next, as it hangs nodes on the anchors
 * and fills the list that ResetStatusEntities hides. From then on playStatusEffect sends a status
 * either to the one node ObjectOf finds or to setBurn, which grows and shrinks a row of extra
 * icons held in _burns. The cast, turn-again and heal effects take neither that route nor part in
 * the reset.
 */
#include "battle/view/entry_view_illust_effect.h"

#include <algorithm>
#include <optional>

#include "base/format.h"
#include "platform/ui/particle.h"

namespace qel {

namespace ui = platform::ui;

namespace {

// Caught in playStatusEffect before ObjectOf, which has no case for it: burn needs a stack count
// and a side as well as on and off.
constexpr int32_t kBurn = 1020035;

bool Active(const ui::WeakRef<ui::Node>& node) {
    return node.Get() != nullptr && node->ActiveSelf();
}

}  // namespace

EntryViewIllustEffect& EntryViewIllustEffect::Build(const ui::TemplateBuilder& parent) {
    ui::TemplateBuilder group = parent.AddGroup("Effects");
    auto& effect = group.Add<EntryViewIllustEffect>();
    // Pairs the address of a member with a node name, so one loop can create the nodes and fill
    // the members. Shown() reports these same names.
    const std::pair<ui::WeakRef<ui::Node>*, const char*> objects[] = {{&effect._CastSkill, "CastSkill"},
                                                                      {&effect._Burn, "Burn"},
                                                                      {&effect._Guard, "Guard"},
                                                                      {&effect._Charged, "Charged"},
                                                                      {&effect._Haste, "Haste"},
                                                                      {&effect._Sleep, "Sleep"},
                                                                      {&effect._Stun, "Stun"},
                                                                      {&effect._Invincible, "Invincible"},
                                                                      {&effect._Paralyze, "Paralyze"},
                                                                      {&effect._Unstoppable, "Unstoppable"},
                                                                      {&effect._Restraint, "Restraint"},
                                                                      {&effect._TurnAgain, "TurnAgain"},
                                                                      {&effect._Misfortune, "Misfortune"},
                                                                      {&effect._Healed, "Healed"}};
    for (const auto& [field, name] : objects) {
        ui::TemplateBuilder object = group.AddGroup(name);
        object.Add<ui::Particle>();
        object.GetNode().SetActive(false);
        *field = &object.GetNode();
    }
    return effect;
}

std::vector<ui::WeakRef<ui::Node>*> EntryViewIllustEffect::All() {
    return {&_CastSkill,  &_Burn,     &_Guard,       &_Charged,   &_Haste,     &_Sleep,      &_Stun,
            &_Invincible, &_Paralyze, &_Unstoppable, &_Restraint, &_TurnAgain, &_Misfortune, &_Healed};
}

// Multiplies axis by axis: a node at scale 2 with an anchor at 0.5 ends at 1. The product is
// written back to the node, so a second call would scale it again.
void EntryViewIllustEffect::setScale(ui::Node& object, const ui::Node& anchor) {
    const ui::Vec3 own = object.LocalScale();
    const ui::Vec3 by = anchor.LocalScale();
    object.SetLocalScale({own.x * by.x, own.y * by.y, own.z * by.z});
}

void EntryViewIllustEffect::init(ui::Node& head, ui::Node& center, ui::Node& weapon) {
    // Reparenting and scaling happen on the first call only, because setScale compounds. _Burn,
    // _TurnAgain and _Healed are in none of the lists and stay under the group from Build.
    if (!_isInit) {
        const std::pair<ui::Node*, std::vector<ui::WeakRef<ui::Node>*>> anchors[] = {
            {&head, {&_Sleep, &_Stun, &_Paralyze, &_Restraint, &_Misfortune}},
            {&center, {&_Guard, &_Charged, &_Haste, &_Invincible, &_Unstoppable}},
            {&weapon, {&_CastSkill}}};
        for (const auto& [anchor, objects] : anchors) {
            for (ui::WeakRef<ui::Node>* object : objects) {
                ui::Node* node = object->Get();
                if (node == nullptr) continue;
                node->SetParent(anchor);
                node->SetLocalPosition({0, 0, 0});
                setScale(*node, *anchor);
            }
        }
    }
    // Only x follows the centre; the burn node keeps its parent, height and depth. World
    // coordinates are used because the two nodes need not share a parent. setBurn later measures
    // its row from this position.
    if (ui::Node* burn = _Burn.Get()) {
        ui::Vec3 position = burn->WorldPosition();
        position.x = center.WorldPosition().x;
        burn->SetWorldPosition(position);
    }
    // Filled before the reset below, which would otherwise find no status node to hide on the
    // first call. _CastSkill, _TurnAgain and _Healed are left out, so a reset does not touch them.
    if (_statusEntities.empty()) {
        for (ui::WeakRef<ui::Node>* object : {&_Burn, &_Guard, &_Charged, &_Haste, &_Sleep, &_Stun, &_Invincible,
                                              &_Paralyze, &_Unstoppable, &_Restraint, &_Misfortune})
            _statusEntities.push_back(*object);
    }
    ResetStatusEntities();
    _isInit = true;
}

// Further burn icons are destroyed rather than hidden, and the list is emptied with them so that
// setBurn numbers the next row from 1. The base icon is hidden through _statusEntities.
void EntryViewIllustEffect::ResetStatusEntities() {
    for (const auto& object : _statusEntities)
        if (ui::Node* node = object.Get()) node->SetActive(false);
    for (const auto& icon : _burns)
        if (ui::Node* node = icon.Get()) node->Destroy();
    _burns.clear();
}

// Null means either an id without an effect here or a node that is gone; playStatusEffect does
// nothing in both cases.
ui::Node* EntryViewIllustEffect::ObjectOf(int32_t id) const {
    switch (id) {
        case 1020001:
            return _Paralyze.Get();
        case 1020002:
            return _Stun.Get();
        case 1020004:
            return _Sleep.Get();
        case 1020007:
            return _Haste.Get();
        case 1020011:
            return _Guard.Get();
        case 1020021:
            return _Charged.Get();
        case 1020037:
            return _Unstoppable.Get();
        case 1020038:
            return _Invincible.Get();
        case 1020039:
            return _Misfortune.Get();
        case 1020043:
            return _Restraint.Get();
        default:
            return nullptr;
    }
}

void EntryViewIllustEffect::playStatusEffect(int32_t id, bool isOn, int32_t stackCount, bool isPlayer) {
    if (id == kBurn) {
        setBurn(isOn, stackCount, isPlayer);
        return;
    }
    ui::Node* object = ObjectOf(id);
    if (object == nullptr) return;
    // Paralysis, stun and sleep do not show through the unstoppable effect.
    const bool blockedByUnstoppable = id == 1020001 || id == 1020002 || id == 1020004;
    // With _Unstoppable active, switching on 1020002 takes the else branch, so the stun node is
    // hidden instead of played.
    if (isOn && !(blockedByUnstoppable && Active(_Unstoppable))) {
        playParticlesIfNecessary(*object);
    } else {
        object->SetActive(false);
    }
}

// Brings the row to the given count: 5 stacks give the base and 4 further icons, 25 stacks give
// the base and 19. Switching on with a count of 0 or less leaves the row as it is; switching off
// removes it.
void EntryViewIllustEffect::setBurn(bool isOn, int32_t count, bool isPlayer) {
    ui::Node* base = _Burn.Get();
    if (base == nullptr) return;
    if (!isOn) {
        for (const auto& icon : _burns)
            if (ui::Node* node = icon.Get()) node->Destroy();
        _burns.clear();
        base->SetActive(false);
        return;
    }
    if (count <= 0) return;
    // The base icon is the first of the row.
    const auto wanted = static_cast<size_t>(std::min(count, kMaxBurnIcons) - 1);
    // Icons go from the end, so those left are still numbered from 1 without a gap and k below can
    // continue from the size.
    while (_burns.size() > wanted) {
        if (ui::Node* node = _burns.back().Get()) node->Destroy();
        _burns.pop_back();
    }
    // The sign decides which side the first further icon takes: negative x for the player,
    // positive x otherwise.
    const float b = isPlayer ? -50.0f : 50.0f;
    const ui::Vec3 origin = base->LocalPosition();
    // Icons alternate on both sides of the base. Once one lies past the back limit, the icons made after
    // it in this update follow on from the icon before it.
    std::optional<size_t> crossed;
    float resume = origin.x;
    while (_burns.size() < wanted) {
        // From an origin of 0 with b = 50, k = 1, 2, 3, 4 gives x = 50, -50, 100, -100.
        const int32_t k = static_cast<int32_t>(_burns.size()) + 1;
        float x =
            k % 2 == 1 ? origin.x + static_cast<float>((k + 1) / 2) * b : origin.x - static_cast<float>(k / 2) * b;
        // With origin -400 and b = -50, icons 1 to 3 land at -450, -350 and -500. Icon 3 crosses,
        // since -550 is below -500, so resume becomes -350 and icons 4 and 5 land at -300 and
        // -250.
        if (crossed) x = resume - static_cast<float>(k - static_cast<int32_t>(*crossed)) * b;
        // The icon becomes a sibling of the base, so the base's local position and x are in the
        // same frame.
        ui::TemplateBuilder icon = ui::TemplateBuilder(*base->Parent()).AddGroup(Format("Burn{0}", k));
        icon.Add<ui::Particle>();
        ui::Node& node = icon.GetNode();
        node.SetLocalScale(ui::Vec3::One());
        node.SetLocalPosition({x, origin.y, origin.z});
        if (!crossed && x + b < burnBackLimit) {
            crossed = static_cast<size_t>(k);
            // The first icon has no earlier one: the row goes on from the base.
            resume = _burns.empty() ? origin.x : _burns.back()->LocalPosition().x;
        }
        // Appended after the limit check, which needs back() to be the icon before this one.
        _burns.emplace_back(&node);
    }
    // The base and older icons pass through here on every update; those already playing are not
    // started again.
    playParticlesIfNecessary(*base);
    for (const auto& icon : _burns)
        if (ui::Node* node = icon.Get()) playParticlesIfNecessary(*node);
}

// Calls Play on the particles found even when they are running, so a repeated cast or heal
// triggers its effect each time, unlike playParticlesIfNecessary.
void EntryViewIllustEffect::playParticles(ui::Node& object) {
    object.SetActive(true);
    for (ui::Particle* particle : object.GetComponentsInChildren<ui::Particle>()) particle->Play();
}

void EntryViewIllustEffect::playParticlesIfNecessary(ui::Node& object) {
    object.SetActive(true);
    if (auto* particle = object.GetComponent<ui::Particle>(); particle != nullptr && !particle->IsPlaying())
        particle->Play();
}

void EntryViewIllustEffect::playEffectHeal() {
    if (ui::Node* node = _Healed.Get()) playParticles(*node);
}

void EntryViewIllustEffect::playEffectTurnAgain() {
    if (ui::Node* node = _TurnAgain.Get()) playParticles(*node);
}

void EntryViewIllustEffect::CastSkill() {
    if (ui::Node* node = _CastSkill.Get()) playParticles(*node);
}

// The order is that of the table in Build, not the order in which effects were switched on.
std::vector<std::string> EntryViewIllustEffect::Shown() const {
    std::vector<std::string> shown;
    for (const ui::WeakRef<ui::Node>* object :
         {&_CastSkill, &_Burn, &_Guard, &_Charged, &_Haste, &_Sleep, &_Stun, &_Invincible, &_Paralyze, &_Unstoppable,
          &_Restraint, &_TurnAgain, &_Misfortune, &_Healed})
        if (Active(*object)) shown.push_back((*object)->Name());
    return shown;
}

// The base counts as one icon: 4 entries in _burns give 5, and a hidden base gives 0.
int32_t EntryViewIllustEffect::BurnIcons() const {
    return Active(_Burn) ? static_cast<int32_t>(_burns.size()) + 1 : 0;
}

std::vector<float> EntryViewIllustEffect::BurnPositions() const {
    std::vector<float> positions;
    for (const auto& icon : _burns)
        if (const ui::Node* node = icon.Get()) positions.push_back(node->LocalPosition().x);
    return positions;
}

}  // namespace qel
