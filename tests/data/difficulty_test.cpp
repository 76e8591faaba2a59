/*
 * Checks which difficulty ids count as recordable and how a difficulty read from JSON is turned
 * into a log string.
 */
#include "data/pellan_support/difficulty.h"

#include <gtest/gtest.h>

#include "core/json_helper.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {
namespace {

TEST(DifficultyTest, EveryDifficultyButPracticeIsRecorded) {
    Difficulty difficulty;
    difficulty.Id = 2030001;
    EXPECT_FALSE(difficulty.IsRecordable());
    difficulty.Id = 2030002;
    EXPECT_TRUE(difficulty.IsRecordable());
}

TEST(DifficultyTest, LogStringJoinsTheNameAndTheRates) {
    const auto difficulty = JsonHelper::DeserializeObject<Difficulty>(
        R"({"Id": 2030003, "Name": "N", "Text": ["open", "locked"], "AttackRate": 1.5, "HpRate": 2,
            "CriticalChanceRate": 1, "DodgeChanceRate": 0.1})");
    // Whole rates print without a decimal part, so HpRate 2 becomes "2", and the Text entries are
    // left out.
    EXPECT_EQ(difficulty.ToLogString(), "N:1.5:2:1:0.1");
    EXPECT_EQ(difficulty.Text.at(1), "locked");
}

}  // namespace
}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
