// The sample content holds a row for every battle rule, and no sample battle can lock up.

#include <gtest/gtest.h>

#include <set>

#include "battle/combat_entry.h"
#include "data/character.h"
#include "data/design_tables.h"
#include "data/emblem.h"
#include "data/monster.h"
#include "data/skill.h"
#include "data/skill_extensions.h"
#include "data/status_effect.h"
#include "support/sample_content.h"

namespace qel {
namespace {

using namespace GameCommon::Data;  // NOLINT(google-build-using-namespace): the record types
using Timing = StatusEffect::EffectTiming;
using Type = StatusEffect::EffectType;
using Element = StatusEffect::EffectElement;

// The tables are loaded once for the whole suite, and the tests only read them. They reach the
// rows through the static Table() calls, not through the pointer kept here, which serves for
// loading and deleting.
class SampleContentRulesTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        tables = new testing::DesignTables();
        testing::LoadSampleBattleTables(*tables);
    }
    static void TearDownTestSuite() {
        delete tables;
        // Cleared so that the static pointer does not dangle once the suite is over.
        tables = nullptr;
    }

    // Static because SetUpTestSuite runs without a fixture object; inline lets the definition
    // stand in the class.
    static inline testing::DesignTables* tables = nullptr;
};

// True as soon as one row passes, so rows after it are not tested. An empty table gives false,
// which makes a coverage check fail instead of passing unnoticed.
bool AnyStatus(const std::function<bool(const StatusEffect&)>& test) {
    for (const auto& row : StatusEffect::Table()->Values())
        if (test(*row)) return true;
    return false;
}

// Each need pairs a label with a test on a row, and one matching row is enough. The same row may
// meet several needs, so the number of needs says nothing about how many rows the table must have.
// When a battle rule gains a new kind of status, add a need here so that the sample content has to
// show it.
TEST_F(SampleContentRulesTest, StatusEffectsCoverEveryElementTimingAndStackDown) {
    // Stops early when the table is empty or too small, as otherwise nearly all the needs below
    // would fail one by one for the same cause. It takes at least 21 rows to go on.
    ASSERT_GT(StatusEffect::Table()->Count(), 20);
    using X = StatusEffectExtensions;
    // The label is what a failure prints, so it should tell which row the sample content lacks.
    struct Need {
        const char* what;
        std::function<bool(const StatusEffect&)> test;
    };
    const std::vector<Need> needs{
        {"damage over time that wears off per turn",
         [](const StatusEffect& s) {
             return X::IsEffectTimingOf(s, Timing::StackdownType) && s.GetElement() == Element::Damage &&
                    X::IsStackDownTypeOf(s, StackDownMasks::TurnEnd);
         }},
        {"incapacitation per turn",
         [](const StatusEffect& s) {
             return X::IsExactEffectTypeOf(s, Type::Incapacitated) && X::IsStackDownTypeOf(s, 0x1);
         }},
        {"incapacitation that all wears off",
         [](const StatusEffect& s) {
             return X::IsExactEffectTypeOf(s, Type::Incapacitated) && X::IsStackDownTypeOf(s, 0x20002);
         }},
        {"incapacitation broken by a hit",
         [](const StatusEffect& s) {
             return X::IsExactEffectTypeOf(s, Type::Incapacitated) &&
                    X::IsStackDownTypeOf(s, StackDownMasks::UnderAttack);
         }},
        {"unstoppable", [](const StatusEffect& s) { return X::IsExactEffectTypeOf(s, Type::Unstoppable); }},
        {"precedence", [](const StatusEffect& s) { return X::IsExactEffectTypeOf(s, Type::Precedence); }},
        {"the precedence-guarded status", [](const StatusEffect& s) { return s.Id == 1020012; }},
        {"accelerator", [](const StatusEffect& s) { return X::IsExactEffectTypeOf(s, Type::Accelerator); }},
        {"defense", [](const StatusEffect& s) { return X::IsExactEffectTypeOf(s, Type::Defense); }},
        {"damage modifier", [](const StatusEffect& s) { return X::IsExactEffectTypeOf(s, Type::DamageModifier); }},
        {"counter-attack", [](const StatusEffect& s) { return X::IsExactEffectTypeOf(s, Type::CounterAttack); }},
        {"blood-sucking", [](const StatusEffect& s) { return X::IsExactEffectTypeOf(s, Type::BloodSucking); }},
        {"a status given before an attack",
         [](const StatusEffect& s) { return X::IsExactEffectTypeOf(s, Type::StatusEffect); }},
        {"a status given after an attack",
         [](const StatusEffect& s) {
             return X::IsEffectTimingOf(s, Timing::PostAttackType) && s.GetElement() == Element::StatusEffect;
         }},
        {"stack-out damage with a threshold",
         [](const StatusEffect& s) {
             return X::IsExactEffectTypeOf(s, Type::StackOutDamage) && s.StackDownThreshold > 1;
         }},
        {"stack-out giving a status",
         [](const StatusEffect& s) { return X::IsExactEffectTypeOf(s, Type::StackOutStatusEffect); }},
        {"an All kind per turn", [](const StatusEffect& s) { return X::IsStackDownTypeOf(s, 0x20000); }},
        {"an All kind under attack", [](const StatusEffect& s) { return X::IsStackDownTypeOf(s, 0x200000); }},
        {"an All kind on attack", [](const StatusEffect& s) { return X::IsStackDownTypeOf(s, 0x2000000); }},
        {"one stack on attack", [](const StatusEffect& s) { return X::IsStackDownTypeOf(s, 0x100); }},
        {"immediate", [](const StatusEffect& s) { return X::IsStackDownTypeOf(s, StackDownMasks::Immediate); }},
        {"never", [](const StatusEffect& s) { return X::IsStackDownTypeOf(s, 0x8000); }},
    };
    // EXPECT rather than ASSERT, so that one run lists all the needs that are not met.
    for (const Need& need : needs) EXPECT_TRUE(AnyStatus(need.test)) << need.what;
    // Six separate searches, one per value type, since a single row carries just one ValueType. A
    // row counts only if it also has a calculation type other than None.
    for (int32_t valueType = 1; valueType <= 6; ++valueType) {
        // The number is captured by value into the predicate. The timing check stands first, so
        // Description is read just for rows that pass it.
        EXPECT_TRUE(AnyStatus([valueType](const StatusEffect& s) {
            return X::IsEffectTimingOf(s, Timing::StatsModifierType) &&
                   s.Description->ValueCalculateType != StatusEffect::EffectValueCalculateType::None &&
                   static_cast<int32_t>(s.Description->ValueType) == valueType;
        })) << "a stats modifier of value type "
            << valueType;
    }
}

// Gathers a label for each rule met and compares the whole set at the end. A label missing from
// the set points to the rule without a skill, and repeats do not matter because a set keeps one of
// each.
TEST_F(SampleContentRulesTest, SkillsCoverEveryUseRule) {
    std::set<std::string> seen;
    for (const auto& skill : Skill::Table()->Values()) {
        // The flags are tested with separate ifs, as one skill may show several at once, for
        // example limited, with a cool-down and keeping the turn.
        if (skill->Unlimited()) seen.insert("unlimited");
        if (!skill->Unlimited()) seen.insert("limited");
        if (skill->CoolTime > 0) seen.insert("cool-down");
        if (!skill->ConsumeTurn) seen.insert("keeps the turn");
        for (const auto& effect : skill->Effects) {
            if (effect.Type == Skill::EffectType::SkillCharger) seen.insert("charger");
            if (effect.Type == Skill::EffectType::Heal) seen.insert("heal");
            // A factor of exactly 1 would add neither label, so a skill that multiplies by 1 does
            // not stand in for weakening or strengthening.
            if (effect.Type == Skill::EffectType::StateMultiplier && effect.BaseFactor < 1)
                seen.insert("multiplier < 1");
            if (effect.Type == Skill::EffectType::StateMultiplier && effect.BaseFactor > 1)
                seen.insert("multiplier > 1");
            // A reference check rather than a coverage one: the failure names the skill and the
            // status id, and the loop goes on to report further broken references.
            if (effect.Type == Skill::EffectType::StateEffect && !StatusEffect::Table()->ContainsKey(effect.TableId))
                ADD_FAILURE() << skill->Id << " gives an unknown status " << effect.TableId;
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"unlimited", "limited", "cool-down", "keeps the turn", "charger", "heal",
                                           "multiplier < 1", "multiplier > 1"}));
}

// As with the skills, labels are gathered over all emblems and compared as a set, so the moments,
// chances and sides may be spread over different emblems. It does not ask for every combination of
// them.
TEST_F(SampleContentRulesTest, EmblemsFireAtEveryMomentWithEveryChanceOnBothSides) {
    std::set<std::string> seen;
    for (const auto& emblem : Emblem::Table()->Values()) {
        for (const auto& effect : emblem->Effects) {
            // Read as bits: 1 is the start, 2 is every turn, and anything above those two counts
            // as every N turns. A value of 3 therefore adds both of the first two labels and not
            // the third.
            const auto at = static_cast<int32_t>(effect.At);
            if (at & 1) seen.insert("start");
            if (at & 2) seen.insert("every turn");
            if (at & ~3) seen.insert("every N turns");
            if (effect.Prob <= 0) seen.insert("chance 0");
            // An exact comparison works because 0.5 has an exact float value. A chance such as 0.3
            // would add no label at all.
            if (effect.Prob == 0.5f) seen.insert("chance 0.5");
            if (effect.Prob >= 1) seen.insert("chance 1");
        }
        // Two independent checks, so an emblem aimed at both sides adds both labels.
        if (TargetSideTypeFlagExtensions::IsTypeOf(emblem->Target, TargetSideTypeFlag::Ally)) seen.insert("ally");
        if (TargetSideTypeFlagExtensions::IsTypeOf(emblem->Target, TargetSideTypeFlag::Enemy)) seen.insert("enemy");
        if (emblem->IsFate) seen.insert("fate");
    }
    EXPECT_EQ(seen, (std::set<std::string>{"start", "every turn", "every N turns", "chance 0", "chance 0.5", "chance 1",
                                           "ally", "enemy", "fate"}));
}

// A battle could stall if a side ran out of skills. So each monster needs an unlimited skill with
// a weight above 0, and each character needs to start with a skill that is unlimited at grades 0
// to 6.
TEST_F(SampleContentRulesTest, NoSampleBattleCanLockUp) {
    // The loops below would pass without checking anything on empty tables, so at least six
    // monsters and three characters are required first.
    ASSERT_GT(Monster::Table()->Count(), 5);
    ASSERT_GT(Character::Table()->Count(), 2);
    bool repeatsAnId = false;
    for (const auto& monster : Monster::Table()->Values()) {
        std::set<int32_t> ids;
        bool unlimited = false;
        for (const auto& entry : monster->Skill) {
            // Ends the whole test on an empty entry, because the next lines read through it.
            ASSERT_TRUE(entry);
            // insert reports false when the id is already in the set. With ids 5, 8, 5 the third
            // insert sets the flag.
            if (!ids.insert(entry->Item).second) repeatsAnId = true;
            const auto skill = Skill::Table()->TryGet(entry->Item);
            EXPECT_TRUE(skill) << monster->Id << " lists an unknown skill " << entry->Item;
            // The pointer is tested again because the EXPECT above does not stop the test. A
            // weight of 0 does not count, even for an unlimited skill.
            if (skill && skill->Unlimited() && entry->Weight > 0) unlimited = true;
        }
        EXPECT_TRUE(unlimited) << monster->Id << " has no skill it can use for ever";
    }
    // A repeated id is wanted, not an error: at least one monster must list the same skill twice
    // so that the samples include that case.
    EXPECT_TRUE(repeatsAnId) << "no monster lists a skill id twice";

    // Every character starts with a skill that stays unlimited at every grade.
    for (const auto& character : Character::Table()->Values()) {
        bool forever = false;
        for (const auto& goods : character->Supplies) {
            // The goods type is recognised by its address, not by a value. Empty entries and other
            // goods are passed over.
            if (!goods || goods->Type != &GoodsType::Skill) continue;
            const auto skill = Skill::Table()->TryGet(goods->Id);
            if (!skill) continue;
            bool everyGrade = true;
            // Once a grade gives a first value other than 0, everyGrade stays false and the
            // remaining grades are no longer computed. A skill that is unlimited at grade 0 but
            // limited at grade 4 therefore does not count.
            for (int32_t grade = 0; grade <= 6; ++grade)
                everyGrade = everyGrade && SkillExtensions::CountWithGrade(*skill, grade).first == 0;
            // One such skill among the supplies is enough, whichever position it has.
            forever = forever || everyGrade;
        }
        EXPECT_TRUE(forever) << character->Id << " starts with no skill that stays unlimited";
    }
}

}  // namespace
}  // namespace qel
