/*
 * Gives tests a ready set of design tables and game rules for as long as one object lives. The
 * constructor fills the tables and loads the rules, and the destructor takes the rules away again.
 * Because the rules are process-wide, two of these objects must not overlap: the first to go would
 * clear the rules of the other. Tests add further tables, such as rewards or stage events, through
 * the public member.
 */
#pragma once

// A small design world for the run's rules: stat values, a chain of skill upgrades, emblems of several
// levels and a fate emblem, a replacing item, a flag, and game rules with low limits.

#include <any>
#include <memory>
#include <string>

#include "data/design_tables.h"
#include "data/emblem.h"
#include "data/game_rule.h"
#include "data/item.h"
#include "data/monster.h"
#include "data/reward.h"
#include "data/skill.h"
#include "data/stage_event.h"
#include "data/stage_event_flag.h"
#include "data/value.h"

namespace qel::testing {

// The fallbacks are the goods a reward pick turns to when too few of its own entries are eligible.
inline constexpr const char* kRunRules = R"({
  "Stats": {"AttackLimit": 50, "DefenseLimit": 30, "MaxHpLimit": 120, "CritLimit": 50, "DodgeLimit": 40},
  "Reward": {"MaxSkillKind": 3, "MaxEmblemKind": 3, "Fallbacks": [["V:1010003:10", 1], ["V:1010105:5", 1]]}
})";

class RunWorld {
  public:
    RunWorld() {
        using namespace GameCommon::Data;
        tables.Load<Value>(R"([{"Id": 1010003}, {"Id": 1010101}, {"Id": 1010102}, {"Id": 1010103},
            {"Id": 1010104}, {"Id": 1010105}, {"Id": 1010106}, {"Id": 1010107}])");
        // The prerequisites form a chain from 1030001 over 1030002 to 1030005. The Warrior and
        // Wizard skills are there for class filtering, and Count is the number of uses a newly
        // gained skill brings, 3 for 1030001.
        tables.Load<Skill>(R"([
            {"Id": 1030001, "Name": "베기", "Grade": "Common", "Class": "All", "Count": 3, "CountGradeFactor": 1},
            {"Id": 1030002, "Name": "강한 베기", "Grade": "Rare", "Class": "All", "Prerequisite": 1030001,
             "Count": 2, "CountGradeFactor": 1},
            {"Id": 1030005, "Name": "폭풍 베기", "Grade": "Epic", "Class": "All", "Prerequisite": 1030002, "Count": 1},
            {"Id": 1030003, "Name": "방패 막기", "Grade": "Common", "Class": "Warrior", "Count": 5},
            {"Id": 1030004, "Name": "화염구", "Grade": "Common", "Class": "Wizard", "Count": 2},
            {"Id": 1030006, "Name": "회복", "Grade": "Mythic", "Class": "All", "Count": 4},
            {"Id": 1030007, "Name": "찌르기", "Grade": "Common", "Class": "All", "Count": 1}])");
        // Effects holds one entry per level. The tiers 1, 1, 3 of 1040002 mean that level 2 leaves
        // the tier alone and level 3 raises it.
        tables.Load<Emblem>(R"([
            {"Id": 1040001, "Name": "늑대 이빨", "MaxLevel": 2, "LevelText": "{At}마다 {Prob} 확률로 {StackCount} {Other}",
             "Effects": [{"At": "EveryTurn", "Prob": 0.25, "Tier": 1, "StatusEffect": "S:1020001:2"},
                         {"At": "Every2Turns", "Prob": 0.5, "Tier": 2, "StatusEffect": "S:1020001:3"}]},
            {"Id": 1040002, "Name": "곰 발톱", "MaxLevel": 3, "Effects": [{"Tier": 1}, {"Tier": 1}, {"Tier": 3}]},
            {"Id": 1040003, "Name": "매 깃털", "MaxLevel": 1, "Effects": [{"Tier": 1}]},
            {"Id": 1040004, "Name": "뱀 비늘", "MaxLevel": 1, "Effects": [{"Tier": 1}]},
            {"Id": 1040009, "Name": "운명의 문장", "IsFate": true, "MaxLevel": 5, "Effects": [{"Tier": 4}]}])");
        tables.Load<Item>(R"([
            {"Id": 1050001, "Name": "문장 녹이기", "Class": "All", "Replacing": ["E:0:2"], "Effects": ["V:1010101:5"]},
            {"Id": 1050002, "Name": "마법서", "Class": "Wizard", "Effects": ["V:1010101:1"]},
            {"Id": 1050003, "Name": "물약", "Class": "All", "Effects": ["V:1010105:10", "F:1070001"]}])");
        tables.Load<StageEventFlag>(R"([{"Id": 1070001, "Name": "만남"}, {"Id": 1070002, "Name": "약속"}])");
        GameRule rule;
        // The any has to hold a std::string, so the literal is converted first; otherwise it would
        // hold a const char pointer. The loaded rules stay in force after this local object is
        // gone.
        rule.Load(std::any(std::string(kRunRules)));
    }
    // Without this the rules would leak into whichever test runs next in the same process.
    ~RunWorld() { GameCommon::Data::GameRule::SetData(nullptr); }

    DesignTables tables;
};

}  // namespace qel::testing
