/*
 * Checks the arithmetic that packs a category and a number into one integer id, and that splits it
 * again. The framework and the shared code each have their own helper for this, so the last test
 * runs the same ids through both; if they differed, an id made by one would be misread by the
 * other.
 */
#include "data/eid_maker.h"

#include <gtest/gtest.h>

#include "core/eid_helper.h"
#include "data/eid_category.h"
#include "data/pellan_support/eid_helper.h"

namespace qel::GameCommon::Data {
namespace {

using Kind = Vrel::PellanSupport::GameCommon::Data::Difficulty::Kind;
using Shared = Vrel::PellanSupport::GameCommon::Data::EidHelper;

TEST(EidMakerTest, BuildsTheComputedIds) {
    EXPECT_EQ(EidMaker::Value(Value::UnitType::Gold), 1010003);
    EXPECT_EQ(EidMaker::Value(Value::UnitType::DodgeChance), 1010107);
    EXPECT_EQ(EidMaker::Character(ClassType::Warrior), 1060001);
    EXPECT_EQ(EidMaker::Difficulty(Kind::Hard), 2030002);
    EXPECT_EQ(EidMaker::FateLevel(7), 9010107);
    // The second argument goes into the hundreds: 901 * 10000 + 2 * 100 + 3. Without it the value
    // is 1, as in 9010107 above.
    EXPECT_EQ(EidMaker::FateLevel(3, 2), 9010203);
    EXPECT_EQ(EidMaker::Scenario(1), 1080001);
    EXPECT_EQ(EidMaker::ScenarioProduct(1080001), 503201);
    EXPECT_EQ(EidMaker::ScenarioProduct(1080005), 503205);
    EXPECT_EQ(Value::TableId::Hp, EidMaker::Value(Value::UnitType::Hp));
}

TEST(EidMakerTest, CategoriesOfTheClientTables) {
    using Ostrel::GameCommon::Data::EidHelper;
    EXPECT_EQ(&EidHelper::GetCategory<EidCategory>(10000005), &EidCategory::StageEvent);
    // The sign stays with the category, so -1030005 belongs to -103.
    EXPECT_EQ(&EidHelper::GetCategory<EidCategory>(-1030005), &EidCategory::SkillRecovery);
    EXPECT_EQ(EidCategory::SkillRecovery.Id(), -103);
    EXPECT_EQ(EidCategory::SkillRecovery.Name(), "SkillRecovery");
    EXPECT_EQ(EidHelper::MakeId(EidCategory::Skill, 12), 1030012);
    EXPECT_EQ(EidHelper::MakeId(EidCategory::StageEvent, 5), 10000005);
}

TEST(PellanSupportEidHelperTest, SameArithmeticAsTheFramework) {
    // Large ids split differently: dividing by 10000 would give category 1000, not 1001.
    EXPECT_EQ(Shared::GetCategory(10000005), static_cast<Shared::Category>(1001));
    EXPECT_EQ(Shared::GetData(10000005), 5);
    EXPECT_EQ(Shared::GetCategory(2030002), Shared::Category::Difficulty);
    // Only the leading 2 is split off here.
    EXPECT_EQ(Shared::GetData(250000001), 50000001);
    EXPECT_EQ(Shared::MakeId(Shared::Category::FateLevel, 105), 9010105);
    EXPECT_EQ(Shared::MakeFateLevelId(4), 9010104);
    EXPECT_EQ(Shared::MakeFateLevelId(4, 3), 9010304);
    EXPECT_EQ(Shared::MakeDifficultyId(1), 2030001);
    EXPECT_EQ(Shared::MakeRewardedAdId(1), 600001);
    using Ostrel::GameCommon::Data::EidHelper;
    for (const int id : {503201, 510003, 1010001, 1060001, 1080002, 2030004, 9010105, 10000005, 250000001}) {
        EXPECT_EQ(Shared::GetData(id), EidHelper::GetData(id)) << id;
        EXPECT_EQ(static_cast<int>(Shared::GetCategory(id)), EidHelper::GetCategoryNumber(id)) << id;
    }
}

}  // namespace
}  // namespace qel::GameCommon::Data
