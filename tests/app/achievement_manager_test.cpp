// The fixed achievement ids of the four situations.
#include "app/achievement_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace qel {
namespace {

using Class = AchievementManager::ClassType;
using Tier = AchievementManager::LogPointTier;
using Kind = AchievementManager::DifficultyKind;

// The lookups are static, so neither a fixture nor a manager object is needed.
TEST(AchievementIdsTest, EachSituationHasItsFixedIds) {
    struct ClassCase {
        Class charClass;
        int32_t start, first, second;
    };
    // The last two digits of an id don't follow the order of this list: Assassin, fifth here, ends
    // in 03, and Automata in 12. The last two rows cast bare numbers, 0 and 13, for which the
    // three lookups must answer -1.
    for (const ClassCase& c : {ClassCase{Class::Warrior, 2040101, 2040501, 2040601},
                               ClassCase{Class::Hunter, 2040102, 2040502, 2040602},
                               ClassCase{Class::Wizard, 2040104, 2040504, 2040604},
                               ClassCase{Class::Saint, 2040105, 2040505, 2040605},
                               ClassCase{Class::Assassin, 2040103, 2040503, 2040603},
                               ClassCase{Class::Automata, 2040112, 2040512, 2040612},
                               ClassCase{static_cast<Class>(0), -1, -1, -1},
                               ClassCase{static_cast<Class>(13), -1, -1, -1}}) {
        EXPECT_EQ(AchievementManager::NewAdventureId(c.charClass), c.start);
        EXPECT_EQ(AchievementManager::FirstClearId(c.charClass), c.first);
        EXPECT_EQ(AchievementManager::SecondClearId(c.charClass), c.second);
    }

    // Grade ids add up from Silver on: Silver gives 2040401 alone, GrandMaster the six ids from
    // 2040401 to 2040406. The tiers without a reward give an empty list, not -1.
    EXPECT_TRUE(AchievementManager::GradeIds(Tier::Bronze).empty());
    EXPECT_TRUE(AchievementManager::GradeIds(Tier::None).empty());
    EXPECT_EQ(AchievementManager::GradeIds(Tier::Silver), std::vector<int32_t>{2040401});
    EXPECT_EQ(AchievementManager::GradeIds(Tier::GrandMaster),
              (std::vector<int32_t>{2040401, 2040402, 2040403, 2040404, 2040405, 2040406}));

    // A flag's number can't be turned into its id by adding a constant: 1070001 gives 2040207,
    // while 1070018, 17 higher, gives 2040213. A flag without an achievement gives -1.
    EXPECT_EQ(AchievementManager::FlagId(1070001), 2040207);
    EXPECT_EQ(AchievementManager::FlagId(1070018), 2040213);
    EXPECT_EQ(AchievementManager::FlagId(1070003), -1);

    // Both arguments decide the id, so a known first argument still gives -1 when the difficulty
    // has no achievement, as with 1080002 and Practice.
    EXPECT_EQ(AchievementManager::ClearId(1080001, Kind::Doom), 2040305);
    EXPECT_EQ(AchievementManager::ClearId(1080001, Kind::Hard), 2040301);
    EXPECT_EQ(AchievementManager::ClearId(1080002, Kind::End), 2040316);
    EXPECT_EQ(AchievementManager::ClearId(1080002, Kind::Practice), -1);
    EXPECT_EQ(AchievementManager::ClearId(1080003, Kind::Hard), -1);
}

}  // namespace
}  // namespace qel
