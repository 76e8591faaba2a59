/*
 * Checks how an id packs a category number and a data part into one int, and how sets of ids pack
 * into 64-bit flag groups. The id's size tells how many digits belong to the data: four below
 * 10,000,000, seven below 100,000,000 and eight from there on. Category numbers above 1000 and
 * 2000 lose that base before they are multiplied, and GetCategoryNumber adds it back. The
 * categories declared first give the templates something to look up.
 */
#include "core/eid_helper.h"

#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace qel::Ostrel::GameCommon::Data {

class TestCategory : public EidHelper::Category {
  public:
    using Category::Category;
    // The constants have the class's own type, which is incomplete here, so they can only be
    // declared now and are defined below.
    static const TestCategory Value;
    static const TestCategory SkillRecovery;
    static const TestCategory StageEvent;
    static const TestCategory Monster;
    static const TestCategory Last;
    static std::span<const TestCategory* const> All();
};

// constinit makes the compiler set these up, so no other static initialiser can see them
// unfinished.
constinit inline const TestCategory TestCategory::Value{101, "Value"};
constinit inline const TestCategory TestCategory::SkillRecovery{-103, "SkillRecovery"};
constinit inline const TestCategory TestCategory::StageEvent{1001, "StageEvent"};
constinit inline const TestCategory TestCategory::Monster{2001, "Monster"};
constinit inline const TestCategory TestCategory::Last{2021, "Last"};
inline std::span<const TestCategory* const> TestCategory::All() {
    // The array is static, so the returned span stays valid. It holds pointers to the constants
    // themselves, which lets the tests compare addresses.
    static constexpr const TestCategory* values[] = {&Value, &SkillRecovery, &StageEvent, &Monster, &Last};
    return values;
}

namespace {

using Ids = std::vector<int>;

TEST(EidHelperTest, IdsSplitIntoCategoryAndDataByMagnitudeBand) {
    struct Case {
        const TestCategory& category;
        int data;
        int id;
    };
    const Case cases[] = {
        {TestCategory::Value, 3, 1'010'003},       {TestCategory::SkillRecovery, 0, -1'030'000},
        {TestCategory::StageEvent, 5, 10'000'005}, {TestCategory::StageEvent, 9'999'999, 19'999'999},
        {TestCategory::Monster, 7, 100'000'007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(EidHelper::MakeId(c.category, c.data), c.id);
        // A negative id has a negative data part, and the next test covers that.
        if (c.id >= 0) {
            EXPECT_EQ(EidHelper::GetData(c.id), c.data);
            EXPECT_EQ(&EidHelper::GetCategory<TestCategory>(c.id), &c.category);
        }
    }
    EXPECT_EQ(EidHelper::GetCategoryNumber(1'010'003), 101);
    EXPECT_EQ(EidHelper::GetCategoryNumber(10'000'005), 1001);
    EXPECT_EQ(EidHelper::GetCategoryNumber(100'000'007), 2001);
}

TEST(EidHelperTest, ArithmeticWrapsAtThirtyTwoBitsAndTruncatesTowardZero) {
    // 21 * 100,000,000 + 99,999,999 does not fit; the id wraps as the original's did.
    EXPECT_EQ(EidHelper::MakeId(TestCategory::Last, 99'999'999), -2'094'967'297);
    // A data part beyond its band spills into the category digits.
    EXPECT_EQ(EidHelper::MakeId(TestCategory::Value, 10'000), 1'020'000);

    EXPECT_EQ(EidHelper::GetData(-1'030'005), -5);
    EXPECT_EQ(EidHelper::GetData(-1'030'000), 0);
    EXPECT_EQ(EidHelper::GetCategoryNumber(-1'030'005), -103);
    EXPECT_EQ(&EidHelper::GetCategory<TestCategory>(-1'030'005), &TestCategory::SkillRecovery);
    // Negative ids use the four-digit band whatever their size.
    EXPECT_EQ(EidHelper::GetData(INT32_MIN), INT32_MIN % 10'000);
}

TEST(EidHelperTest, UnknownCategoryNumberFails) {
    // 1,020,001 / 10,000 is 102, a number that All() does not list.
    EXPECT_THROW(EidHelper::GetCategory<TestCategory>(1'020'001), InvalidOperationError);
    // The bare base has no values at all.
    EXPECT_THROW(EidHelper::GetCategory<EidHelper::Category>(1'010'003), InvalidOperationError);
}

TEST(EidHelperTest, FlagGroupsRoundTripInTheOrderGroupsWereFirstSet) {
    // Data part n goes to group (n - 1) / 64, bit (n - 1) % 64: 64 is bit 63 of group 0 and 65 is
    // bit 0 of group 1. The repeated id sets the same bit again, while the negative id and the one
    // with data part 0 leave no flag.
    const Ids ids = {1'010'001, 1'010'064, 1'010'065, 1'010'064, -1'010'003, 1'010'000};
    const EidHelper::FlagDatas flags = EidHelper::GetFlagDatas(ids);

    std::vector<std::pair<uint8_t, uint64_t>> groups(flags.begin(), flags.end());
    EXPECT_EQ(groups, (std::vector<std::pair<uint8_t, uint64_t>>{{0, (1ull << 63) | 1ull}, {1, 1ull}}));
    EXPECT_EQ(EidHelper::MakeIdsFromFlagData(TestCategory::Value, flags), (Ids{1'010'001, 1'010'064, 1'010'065}));

    // A group first set later enumerates later, whatever its number.
    const Ids reversed = {1'010'065, 1'010'002, 1'010'001};
    EXPECT_EQ(EidHelper::MakeIdsFromFlagData(TestCategory::Value, EidHelper::GetFlagDatas(reversed)),
              (Ids{1'010'065, 1'010'001, 1'010'002}));

    EXPECT_EQ(EidHelper::GetFlagDatas({}).Count(), 0);
    EXPECT_TRUE(EidHelper::MakeIdsFromFlagData(TestCategory::Value, EidHelper::FlagDatas{}).empty());
    // The highest data part a byte-sized group number can hold: 255 × 64 + 63 + 1 = 16,384.
    EXPECT_EQ(EidHelper::MakeIdsFromFlagData(TestCategory::StageEvent, 255, 1ull << 63), (Ids{10'016'384}));
}

TEST(EidHelperTest, DataPartBeyondTheLastGroupIsRefusedNotFolded) {
    // Data part 16,385 would need group 256; a byte would fold it onto data part 1.
    const Ids ids = {10'016'384, 10'016'385};
    EXPECT_THROW(EidHelper::GetFlagDatas(std::span<const int>(ids).first(2)), ArgumentOutOfRangeError);
    EXPECT_EQ(EidHelper::GetFlagDatas(std::span<const int>(ids).first(1)).Count(), 1);
}

}  // namespace
}  // namespace qel::Ostrel::GameCommon::Data
