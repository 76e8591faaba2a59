#pragma once

// The player character's side of a battle: the player chooses each skill on a skill card, skills cool
// down in turns, the player can retreat and be revived, and the log is worded from the player's point
// of view ("당신" the player, "적" the monster).
//
//   co_await player->SelectSkill();   // ends once a card sets a skill or the player retreats

#include <vector>

#include "battle/combat_entry.h"

namespace qel {

class PlayerEntry final : public CombatEntry {
  public:
    PlayerEntry();
    explicit PlayerEntry(CombatDice dice);

    bool Retreated() const { return _retreated; }
    void Retreat() { _retreated = true; }

    // The skill of a card, or null for an empty slot. A skill that is not held, has no uses left or is
    // cooling down is refused and the selection stays as it was.
    void SetSelectedSkill(const ActiveSkillPtr& skill);
    // Not incapacitated and some held skill is off cool-down with uses left.
    bool CanUseSkill() const;
    // Start of a turn: every held skill with uses left ticks its cool-down by one.
    void UpdateSkillCoolTime();
    // After a use: the held record of the skill starts its row's cool-down.
    void SetCoolTime(const ActiveSkillPtr& skill);
    // Hp rises to max hp x rate (half to even), never above the max hp.
    void Revive(float rate);
    // In dictionary order.
    std::vector<ActiveSkillPtr> GetActiveSkills() const;

    bool CanEverAct() const override;
    void PrepareNextSkill(bool accelerated) override;
    platform::Task<> SelectSkill() override;

    std::string MakeEmblemActivationText(const Emblem& emblem, const StatusEffect& status, int32_t count,
                                         Side side) override;
    std::string MakeSkillStatusText(const Skill& skill, const StatusEffect& status, int32_t count, Side side,
                                    bool dodged) override;
    std::string MakeSkillMultiplierText(const Skill& skill, const StatusEffect& status, float multiplier, Side side,
                                        bool dodged) override;
    std::string MakeStackOutText(const StatusEffect& status, int32_t count) override;
    std::string MakeAttackText(const Skill& skill, bool critical, int32_t damage, int32_t added, int32_t defended,
                               int32_t bloodSucking, int32_t counterAttack, bool dodged) override;
    std::string MakeStatusDamageText(const StatusEffect& status, int32_t amount) override;
    std::string MakeHealText(const Skill& skill, int32_t amount, int32_t reduced) override;
    std::string MakeLosingPrecedenceText() override;
    std::string MakeIncapacitatedText(const StatusEffect& status) override;
    std::string MakeUnstoppableText(const StatusEffect& unstoppable, const StatusEffect& incapacitating) override;
    std::string MakeChargeSkillText(const Skill& skill, int32_t amount) override;

  private:
    bool _retreated = false;
};

}  // namespace qel
