#pragma once

// The monster's side of a battle: it picks its skill itself from a weighted bag, announces it before the
// player acts, never picks the same skill twice in a row while it has a choice, drops limited skills
// once they are spent, and its critical hits and dodges never succeed twice in a row. The log is worded
// from the player's point of view ("적" the monster, "당신" the player).
//
//   monster->Init(stats, *row, emblems, skills);
//   monster->SetProbSkills(row->Skill);

#include <memory>
#include <vector>

#include "battle/combat_entry.h"
#include "core/random_generator.h"
#include "data/prob_item.h"

namespace qel {

class MonsterEntry final : public CombatEntry {
  public:
    using ProbSkills = std::vector<std::shared_ptr<GameCommon::Data::ProbInt>>;

    MonsterEntry();
    // Tests hand in scripted dice and a scripted generator for the skill bag.
    MonsterEntry(CombatDice dice, std::shared_ptr<IRandomGenerator> skillRandom);

    // The weighted skill list of the monster row; the entries are copied, so the table's rows are
    // never written. The bag starts full.
    void SetProbSkills(const ProbSkills& list);
    // Sets every bag entry of the id to the weight; the old weight of the last such entry (0 for none).
    int32_t ResetSkillWeight(int32_t skillId, int32_t weight);
    // After a use: a limited skill with no uses left leaves the weighted list (the bag keeps its entries).
    void RemoveSkillIfUnavailable(const ActiveSkillPtr& skill);
    std::string GetSkillReactionText() const;

    const ProbSkills& GetProbSkills() const { return _probSkills; }
    const ProbSkills& GetProbSkillsThisTurn() const { return _probSkillsThisTurn; }

    bool CanEverAct() const override;
    void PrepareNextSkill(bool accelerated) override;
    platform::Task<> SelectSkill() override;
    bool IsCritical(float criticalChance) override;
    bool IsDodged(float dodgeChance) override;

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
    int32_t PickFromBag();

    int32_t _prevSkillId = -1;
    InconsecutiveLots _criticalLots;
    InconsecutiveLots _dodgeLots;
    ProbSkills _probSkills;
    ProbSkills _probSkillsThisTurn;
    std::shared_ptr<IRandomGenerator> _skillRandom;
};

}  // namespace qel
