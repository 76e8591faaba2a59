/*
 * Supplies the battle tests with their rules data, a predictable lottery and a short way to hold
 * and use skills. The fixture's constructor loads the tables and then fixes the lottery before it
 * creates the two fighters, so both are in place when Init runs. Ids tie the data together: skills
 * and emblems name status rows by id, and the enums in the header repeat the same ids for the
 * tests. A skill use looks the skill up among those the fighter holds, selects it, runs it and
 * then releases it.
 */
#include "battle/battle_fixture.h"

namespace qel::testing {

using GameCommon::Data::Emblem;
using GameCommon::Data::Skill;
using GameCommon::Data::StatusEffect;

// Status rows go in first because the skill and emblem rows below refer to them by id. A changed
// id has to change in the header's enums as well, since tests reach the rows through those names.
void BattleTest::LoadTables(DesignTables& tables) {
    // PerStack multiplies Value by the stacks held, while Fixed ignores their number: three stacks
    // of 1020011 give 3 x 2 = 6 defense, but 1020073 gives 10 for one stack or three. In rows
    // 1020061 to 1020063, Value is the id of another status row and not an amount, so renumbering
    // 1020035, 1020050 or 1020011 means editing these rows too.
    tables.Load<StatusEffect>(R"([
  {"Id": 1020001, "Name": "마비", "StackDownTypes": ["PerTurn"], "Description": {"Type": "Incapacitated"}},
  {"Id": 1020002, "Name": "기절", "StackDownTypes": ["AllPerTurn"], "Description": {"Type": "Incapacitated"}},
  {"Id": 1020037, "Name": "불굴", "StackDownTypes": ["PerTurn"], "Description": {"Type": "Unstoppable"}},
  {"Id": 1020012, "Name": "선제", "StackDownTypes": ["PerTurn"], "Description": {"Type": "Precedence"}},
  {"Id": 1020013, "Name": "우선", "StackDownTypes": ["Never"], "Description": {"Type": "Precedence"}},
  {"Id": 1020007, "Name": "가속", "StackDownTypes": ["PerTurn"], "Description": {"Type": "Accelerator"}},
  {"Id": 1020011, "Name": "수호", "InfoDesc": "받는 피해를 {0} 막는다.", "StackDownTypes": ["UnderAttack"],
   "Description": {"Type": "Defense", "Value": 2, "ValueCalculateType": "PerStack"}},
  {"Id": 1020073, "Name": "방벽", "StackDownTypes": ["AllUnderAttack"],
   "Description": {"Type": "Defense", "Value": 10, "ValueCalculateType": "Fixed"}},
  {"Id": 1020020, "Name": "취약", "StackDownTypes": ["Never"],
   "Description": {"Type": "DamageModifier", "Value": 20, "ValueCalculateType": "PerStack"}},
  {"Id": 1020030, "Name": "가시", "StackDownTypes": ["Never"],
   "Description": {"Type": "CounterAttack", "Value": 3, "ValueCalculateType": "PerStack"}},
  {"Id": 1020031, "Name": "흡혈", "StackDownTypes": ["Never"],
   "Description": {"Type": "BloodSucking", "Value": 50, "ValueCalculateType": "PerStack"}},
  {"Id": 1020035, "Name": "화상", "StackDownTypes": ["PerTurn"],
   "Description": {"Type": "Damage", "Value": 4, "ValueCalculateType": "PerStack"}},
  {"Id": 1020040, "Name": "독", "StackDownTypes": ["AllPerTurn"],
   "Description": {"Type": "Damage", "Value": 1, "ValueCalculateType": "PerStack"}},
  {"Id": 1020050, "Name": "힘", "StackDownTypes": ["Never"],
   "Description": {"Type": "StatsModifier", "Value": 5, "ValueCalculateType": "PerStack", "ValueType": "Attack"}},
  {"Id": 1020051, "Name": "철갑", "StackDownTypes": ["Never"],
   "Description": {"Type": "StatsModifier", "Value": 3, "ValueCalculateType": "Fixed", "ValueType": "Defense"}},
  {"Id": 1020052, "Name": "활력", "StackDownTypes": ["PerTurn"],
   "Description": {"Type": "StatsModifier", "Value": 10, "ValueCalculateType": "PerStack", "ValueType": "MaxHp"}},
  {"Id": 1020053, "Name": "예리", "StackDownTypes": ["Never"],
   "Description": {"Type": "StatsModifier", "Value": 10, "ValueCalculateType": "PerStack",
                   "ValueType": "CriticalChance"}},
  {"Id": 1020054, "Name": "파괴", "StackDownTypes": ["Never"],
   "Description": {"Type": "StatsModifier", "Value": 50, "ValueCalculateType": "PerStack",
                   "ValueType": "CriticalDamage"}},
  {"Id": 1020055, "Name": "회피", "StackDownTypes": ["Never"],
   "Description": {"Type": "StatsModifier", "Value": 25, "ValueCalculateType": "PerStack",
                   "ValueType": "DodgeChance"}},
  {"Id": 1020056, "Name": "무효", "StackDownTypes": ["Never"],
   "Description": {"Type": "StatsModifier", "Value": 50, "ValueType": "Attack"}},
  {"Id": 1020060, "Name": "폭탄", "StackDownTypes": ["AllPerTurn"], "StackDownThreshold": 3, "Target": "Ally",
   "Description": {"Type": "StackOutDamage", "Value": 5, "ValueCalculateType": "PerStack"}},
  {"Id": 1020061, "Name": "저주", "StackDownTypes": ["Never"],
   "Description": {"Type": 34359738400, "Value": 1020035}},
  {"Id": 1020062, "Name": "격노", "StackDownTypes": ["Never"], "Target": "Ally",
   "Description": {"Type": "StatusEffect", "Value": 1020050}},
  {"Id": 1020063, "Name": "여운", "StackDownTypes": ["Never"], "Target": "Ally",
   "Description": {"Type": 549755813920, "Value": 1020011}},
  {"Id": 1020070, "Name": "찰나", "StackDownTypes": ["PerTurn", "Immediate"],
   "Description": {"Type": "Defense", "Value": 1}},
  {"Id": 1020071, "Name": "기세", "StackDownTypes": ["Attack"],
   "Description": {"Type": "Accelerator"}},
  {"Id": 1020072, "Name": "열기", "StackDownTypes": ["AllAttack"],
   "Description": {"Type": "Accelerator"}},
  {"Id": 1020074, "Name": "닻", "StackDownTypes": ["Never"], "Description": {"Type": "Defense", "Value": 0}}
])");
    // Takes no table argument, so it has to follow the load of the status rows and be repeated
    // whenever they are loaded again.
    StatusEffect::FillStackDownAt();
    // With the fixture's default stats of 10 attack and 100 max hp, 1030001 at level 2 strikes for
    // 10 x (1 + 0.5 x 2) = 20 before defense, and 1030003 heals 0.5 x 100 = 50. 1030010 has no
    // FactorType, so its 1000 is a flat amount that no stat scales. A row without Count, such as
    // 1030001, has unlimited uses.
    tables.Load<Skill>(R"([
  {"Id": 1030001, "Name": "베기", "Grade": "Common", "ConsumeTurn": true,
   "Effects": [{"Type": "Attack", "FactorType": "Attack", "BaseFactor": 1, "GradeFactor": 0.5, "Target": "Enemy"}]},
  {"Id": 1030002, "Name": "방패", "Grade": "Common", "ConsumeTurn": true, "Count": 2, "CountGradeFactor": 1,
   "CoolTime": 2, "Effects": [{"Type": "StateEffect", "BaseFactor": 3, "TableId": 1020011, "Target": "Ally"}]},
  {"Id": 1030003, "Name": "치유", "Grade": "Common", "ConsumeTurn": true, "Count": 1,
   "Effects": [{"Type": "Heal", "FactorType": "MaxHp", "BaseFactor": 0.5, "Target": "Ally"}]},
  {"Id": 1030004, "Name": "증폭", "Grade": "Common", "ConsumeTurn": true,
   "Effects": [{"Type": "StateMultiplier", "BaseFactor": 2, "TableId": 1020035, "Target": "All"}]},
  {"Id": 1030005, "Name": "감쇄", "Grade": "Common", "ConsumeTurn": true,
   "Effects": [{"Type": "StateMultiplier", "BaseFactor": 0.5, "TableId": 1020035, "Target": "Enemy"}]},
  {"Id": 1030006, "Name": "충전", "Grade": "Common", "ConsumeTurn": false, "Count": 1,
   "Effects": [{"Type": "SkillCharger", "BaseFactor": 2, "Target": "Ally"}]},
  {"Id": 1030007, "Name": "점화", "Grade": "Common", "ConsumeTurn": true,
   "Effects": [{"Type": "StateEffect", "BaseFactor": 3, "TableId": 1020035, "Target": "Enemy", "StackDownDelay": 2}]},
  {"Id": 1030008, "Name": "일격", "Grade": "Common", "ConsumeTurn": true, "Count": 3, "CountGradeFactor": 1,
   "ReadyText": "일격을 준비한다.",
   "Effects": [{"Type": "Attack", "FactorType": "Attack", "BaseFactor": 1, "Target": "Enemy"}]},
  {"Id": 1030009, "Name": "축복", "Grade": "Common", "ConsumeTurn": true,
   "Effects": [{"Type": "Heal", "FactorType": "MaxHp", "BaseFactor": 0.1, "Target": "All"}]},
  {"Id": 1030010, "Name": "전멸", "Grade": "Common", "ConsumeTurn": true, "ReadyText": "전멸을 준비한다.",
   "Effects": [{"Type": "Attack", "BaseFactor": 1000, "Target": "Enemy"}]}
])");
    // An effect's StatusEffect text holds a kind, an id and an amount, so "S:1020050:2" is two
    // stacks of status 1020050, while the "I:" kind gives an item and no status. Edge cases are
    // covered on purpose by the data: 1040002 has one effect for three levels, 1040004 has none,
    // and the Prob values 0 and 1 never win and always win whatever is rolled.
    tables.Load<Emblem>(R"([
  {"Id": 1040001, "Name": "용맹의 문장", "MaxLevel": 2, "Target": "Ally",
   "Effects": [{"At": "Start", "Prob": 1, "StatusEffect": "S:1020050:1"},
               {"At": "Start", "Prob": 1, "StatusEffect": "S:1020050:2"}]},
  {"Id": 1040002, "Name": "수호자의 문장", "MaxLevel": 3, "Target": "All",
   "Effects": [{"At": "EveryTurn", "Prob": 0.5, "StatusEffect": "S:1020011:2"}]},
  {"Id": 1040003, "Name": "운명의 문장", "IsFate": true, "MaxLevel": 1, "Target": "All",
   "Effects": [{"At": "Every2Turns", "Prob": 1, "StatusEffect": "S:1020035:1"}]},
  {"Id": 1040004, "Name": "빈 문장", "MaxLevel": 1, "Target": "Ally", "Effects": []},
  {"Id": 1040005, "Name": "시듦의 문장", "MaxLevel": 1, "Target": "Enemy",
   "Effects": [{"At": "EveryTurn", "Prob": 0, "StatusEffect": "S:1020035:1"}]},
  {"Id": 1040006, "Name": "장신구", "MaxLevel": 1, "Target": "Ally",
   "Effects": [{"At": "Start", "Prob": 1, "StatusEffect": "I:1050001:1"}]},
  {"Id": 1040007, "Name": "부패의 문장", "MaxLevel": 1, "Target": "Enemy",
   "Effects": [{"At": "Every3Turns", "Prob": 1, "StatusEffect": "S:1020040:2"}]}
])");
}

void BattleTest::UseIdentityLottery() {
    auto scripted = std::make_shared<ScriptedRandomGenerator>();
    // One value is queued per ticket in rising order, so draw number i yields i. With the tickets
    // in that order a rate of 0.5 wins on rolls 0 to 499 and loses from 500 up.
    for (int32_t i = 0; i < Lots::_length; ++i) scripted->Ints({i});
    // Must be constructed before Shuffle, which takes its numbers from the generator in force. The
    // scope ends with this function, but the shuffled tickets are static and stay.
    ScopedGenerator<Ostrel::Core::Utility::RandomUtility> scope(scripted);
    Lots::Shuffle();
}

CombatEntry::UserSkills BattleTest::Skills(std::initializer_list<int32_t> ids) {
    CombatEntry::UserSkills skills;
    int32_t order = 0;
    for (const int32_t id : ids) {
        // The row is dereferenced unchecked, so each id must exist in the loaded skill table.
        const auto row = SkillRow(id);
        // The order is raised before use and so starts at 1: Skills({kSlash, kShield}) gives the
        // slash order 1 and the shield order 2.
        skills.Add(id, {++order, static_cast<int32_t>(row->Grade), row->Count});
    }
    return skills;
}

void BattleTest::Use(CombatEntry& entry, int32_t skillId) {
    auto held = entry.ActiveSkills().TryGetValue(skillId);
    // A failed ASSERT leaves this helper but not the calling test, which runs on with the failure
    // recorded. Leaving here also keeps the empty result from being dereferenced below.
    ASSERT_TRUE(held.has_value()) << skillId;
    // A monster chooses from its bag; the rules of a use do not depend on how the skill was chosen.
    struct Access : CombatEntry {
        using CombatEntry::SetSelectedSkillRecord;
    };
    (entry.*&Access::SetSelectedSkillRecord)(*held);
    ASSERT_NE(entry.SelectedSkill(), nullptr);
    // The skill is released after its use, because the use works on the current selection.
    entry.UseSelectedSkill();
    entry.ReleaseSkill();
}

}  // namespace qel::testing
