#pragma once

// The particle effects of one fighter: status effects on the picture's head, centre and weapon anchors,
// a row of burn icons (one per stack, at most 20), and the cast, turn-again and heal effects. Each is a
// node with a particle; showing it activates the node and plays the particle, hiding deactivates it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"
#include "platform/ui/template_builder.h"

namespace qel {

class EntryViewIllustEffect : public platform::ui::Component {
  public:
    static constexpr float burnBackLimit = -500;
    static constexpr int32_t kMaxBurnIcons = 20;

    // The effect objects, hidden, in a group of parent.
    static EntryViewIllustEffect& Build(const platform::ui::TemplateBuilder& parent);

    // The first call moves the status objects under their anchors; every call places the burn row on
    // the centre's x and hides every status object.
    void init(platform::ui::Node& head, platform::ui::Node& center, platform::ui::Node& weapon);
    void ResetStatusEntities();
    void playStatusEffect(int32_t id, bool isOn, int32_t stackCount, bool isPlayer);
    void setBurn(bool isOn, int32_t count, bool isPlayer);
    void playEffectHeal();
    void playEffectTurnAgain();
    void CastSkill();

    // The names of the effect objects shown now, in a fixed order, and the burn icons shown.
    std::vector<std::string> Shown() const;
    int32_t BurnIcons() const;
    // Local x of every further burn icon, in creation order.
    std::vector<float> BurnPositions() const;

    platform::ui::WeakRef<platform::ui::Node> _CastSkill, _Burn, _Guard, _Charged, _Haste, _Sleep, _Stun, _Invincible,
        _Paralyze, _Unstoppable, _Restraint, _TurnAgain, _Misfortune, _Healed;

  private:
    platform::ui::Node* ObjectOf(int32_t id) const;
    static void playParticles(platform::ui::Node& object);
    static void playParticlesIfNecessary(platform::ui::Node& object);
    static void setScale(platform::ui::Node& object, const platform::ui::Node& anchor);
    std::vector<platform::ui::WeakRef<platform::ui::Node>*> All();

    bool _isInit = false;
    std::vector<platform::ui::WeakRef<platform::ui::Node>> _statusEntities;
    std::vector<platform::ui::WeakRef<platform::ui::Node>> _burns;
};

}  // namespace qel
