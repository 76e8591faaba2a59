/*
 * Checks how goods enter and leave an account: spending gems, asking whether a gain is allowed,
 * and applying the gain. The CheckGain functions only return a ResultCode, while the Gain
 * functions change the account and do not repeat all of those checks, so the two are tested apart.
 * Gems and fate experience live in the user data and statistics; characters and scenarios are
 * dictionary records. Tests that expect nothing to change attach the tracker after the account is
 * prepared and then ask it for changes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "data/pellan_support/fate_level.h"
#include "userdata/user_data_extensions.h"
#include "userdata/user_extensions.h"
#include "userdata/user_extensions_fixture.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model::testing {
namespace {

constexpr int32_t kGemCash = 1010001;
constexpr int32_t kGemEvent = 1010002;
constexpr int32_t kExp = 1010004;
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

class UserExtensionsGoodsTest : public UserExtensionsTest {
  protected:
    // The base step also sets GemMax to 1000 and ExpMax to 150, which the tests rely on unless
    // they call SetRule again.
    void SetUp() override {
        UserExtensionsTest::SetUp();
        // Levels 1 and 2 lead on; level 3 is the last.
        _tables.Load<Data::FateLevel>(R"([{"Id": 9010101, "ExpToNext": 100}, {"Id": 9010102, "ExpToNext": 200},
                                          {"Id": 9010103, "ExpToNext": 300, "IsFinal": true}])");
    }

    // Goes through the tracked setters, so it has to run before Track() when a test looks at the
    // recorded changes.
    void SetGems(int32_t cash, int32_t event) {
        User().SetGemCash(cash);
        User().SetGemEvent(event);
    }
    void SetFate(int32_t level, int32_t exp) {
        User().SetFateLevel(level);
        Statistics().SetFateExp(exp);
    }
};

// Spending 60 of 50 purchased and 20 event gems empties the purchased ones and takes the other 10
// from the event gems. 70 is the whole balance and still allowed.
TEST_F(UserExtensionsGoodsTest, SpendGemTakesPurchasedGemsFirst) {
    struct Case {
        int32_t amount, cash, event;
    };
    for (const Case c : {Case{30, 20, 20}, Case{60, 0, 10}, Case{50, 0, 20}, Case{70, 0, 0}, Case{0, 50, 20}}) {
        SCOPED_TRACE(c.amount);
        // Each case starts from the full balance, so the amounts don't add up from one to the
        // next.
        SetGems(50, 20);
        UserExtensions::SpendGem(Uc(), c.amount);
        EXPECT_EQ(User().GemCash(), c.cash);
        EXPECT_EQ(User().GemEvent(), c.event);
    }
}

TEST_F(UserExtensionsGoodsTest, SpendGemRefusesANegativeAmountOrMoreThanHeldAndChangesNothing) {
    SetGems(50, 20);
    Track();
    // 71 is one more than the 70 held. The int32 minimum is included because it has no positive
    // counterpart, so negating it would overflow.
    for (const int32_t amount : {-1, std::numeric_limits<int32_t>::min(), 71}) {
        SCOPED_TRACE(amount);
        EXPECT_THROW(UserExtensions::SpendGem(Uc(), amount), ArgumentOutOfRangeError);
    }
    EXPECT_EQ(UserDataExtensions::GetGem(User()), 70);
    // No recorded change means that the purchased gems were not spent before the refusal.
    EXPECT_FALSE(_tracker->HasChange());
}

TEST_F(UserExtensionsGoodsTest, SpendGemGoesThroughTheTrackedSetters) {
    SetGems(50, 20);
    Track();
    UserExtensions::SpendGem(Uc(), 60);
    EXPECT_EQ(Changes(), "{ User:{ GemCash:50->0, GemEvent:20->10 } }");
}

TEST_F(UserExtensionsGoodsTest, GetGemDoesNotWrap) {
    SetGems(kIntMax, kIntMax);
    // The total is 64 bits wide, so two full int32 balances add up exactly.
    EXPECT_EQ(UserDataExtensions::GetGem(User()), 2 * int64_t{kIntMax});
}

TEST_F(UserExtensionsGoodsTest, GemChecksTestTheLimitBeforeTheSignIn64Bits) {
    struct Case {
        int32_t gemMax, cash, event, id, count;
        ResultCode expected;
    };
    // The limit applies to both kinds of gems together: 500 + 490 + 10 is exactly 1000 and passes,
    // while 11 is refused whichever kind is gained. An unknown id is reported as invalid goods
    // even with a negative count, so the id is judged before the sign.
    const Case cases[] = {
        {1000, 500, 490, kGemCash, 10, ResultCode::Ok},
        {1000, 500, 490, kGemEvent, 11, ResultCode::GainFailedMaxGem},
        {1000, 500, 490, kGemCash, -5, ResultCode::GainFailedNegativeValue},
        {1000, 500, 490, kGemEvent, kIntMax, ResultCode::GainFailedMaxGem},
        // A 32-bit sum would wrap below the limit here.
        {kIntMax, kIntMax, 0, kGemCash, 1, ResultCode::GainFailedMaxGem},
        {kIntMax, kIntMax - 10, 0, kGemEvent, 10, ResultCode::Ok},
        {1000, 500, 490, 1010003, 5, ResultCode::GainFailedInvalidGoods},
        {1000, 500, 490, 0, -5, ResultCode::GainFailedInvalidGoods},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " " << c.count << " max " << c.gemMax);
        SetRule([&](Data::GameRule& rule) { rule.GoodsLimit.GemMax = c.gemMax; });
        SetGems(c.cash, c.event);
        EXPECT_EQ(UserExtensions::CheckGainValue(Uc(), c.id, c.count, /*reportDetails=*/false), c.expected);
        EXPECT_EQ(UserExtensions::CheckGainValue(Uc(), c.id, c.count, /*reportDetails=*/true), c.expected);
    }
}

// GemMax is enforced by CheckGainValue alone: 990 + 20 is stored as 1010 although the limit is
// 1000. A caller that wants the limit kept has to check before it gains.
TEST_F(UserExtensionsGoodsTest, GemGainsAreNotCappedButNeverWrap) {
    SetGems(990, 0);
    EXPECT_TRUE(UserExtensions::GainValue(Uc(), kGemCash, 20));
    EXPECT_TRUE(UserExtensions::GainValue(Uc(), kGemEvent, 5));
    EXPECT_EQ(User().GemCash(), 1010);
    EXPECT_EQ(User().GemEvent(), 5);

    SetGems(kIntMax, 0);
    Track();
    // The overflow is found before the setter runs, so the balance keeps its old value and nothing
    // is recorded.
    EXPECT_THROW(UserExtensions::GainValue(Uc(), kGemCash, 1), OverflowError);
    EXPECT_EQ(User().GemCash(), kIntMax);
    EXPECT_FALSE(_tracker->HasChange());
}

TEST_F(UserExtensionsGoodsTest, ExperienceChecksFollowTheFateLevels) {
    struct Case {
        int32_t level, exp, count;
        // The result without and with reportDetails. Only the second form reports a full
        // experience store or the final level.
        ResultCode lenient, strict;
    };
    // Level 7 has no row and is refused in both forms. With 50 - 80 the sum is -30, which stays at
    // level 1 and passes.
    const Case cases[] = {
        {1, 0, 50, ResultCode::Ok, ResultCode::Ok},
        // 90 + 330 reaches the final level 3 with 120 left, above ExpMax 100 (set below).
        {1, 90, 330, ResultCode::Ok, ResultCode::GainFailedMaxExp},
        {3, 0, 10, ResultCode::Ok, ResultCode::GainFailedMaxFateLevel},
        {7, 0, 10, ResultCode::GainFailedInvalidCondition, ResultCode::GainFailedInvalidCondition},
        // A negative count is not refused.
        {1, 50, -80, ResultCode::Ok, ResultCode::Ok},
    };
    // SetRule starts from a fresh rule object, so GemMax is still 1000 here and only ExpMax
    // differs.
    SetRule([](Data::GameRule& rule) { rule.GoodsLimit.ExpMax = 100; });
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << " " << c.exp << " + " << c.count);
        SetFate(c.level, c.exp);
        EXPECT_EQ(UserExtensions::CheckGainValue(Uc(), kExp, c.count, /*reportDetails=*/false), c.lenient);
        EXPECT_EQ(UserExtensions::CheckGainValue(Uc(), kExp, c.count, /*reportDetails=*/true), c.strict);
    }
}

TEST_F(UserExtensionsGoodsTest, ExperienceGainLevelsUpAndCapsTheStoredExperience) {
    // 90 + 30 makes 120; level 1 takes 100 of it, which leaves 20 at level 2.
    SetFate(1, 90);
    EXPECT_TRUE(UserExtensions::GainValue(Uc(), kExp, 30));
    EXPECT_EQ(User().FateLevel(), 2);
    EXPECT_EQ(Statistics().FateExp(), 20);

    // Up to the final level with 120 left, kept as ExpMax 150 allows.
    SetFate(1, 90);
    UserExtensions::GainValue(Uc(), kExp, 330);
    EXPECT_EQ(User().FateLevel(), 3);
    EXPECT_EQ(Statistics().FateExp(), 120);

    // At the final level the experience still grows, up to ExpMax.
    SetFate(3, 145);
    // 145 + 10 would be 155 and is cut to 150.
    UserExtensions::GainValue(Uc(), kExp, 10);
    EXPECT_EQ(User().FateLevel(), 3);
    EXPECT_EQ(Statistics().FateExp(), 150);

    // A level without a row keeps its level too.
    SetFate(7, 5);
    // CheckGainValue refuses a gain at this level, but GainValue still stores the sum of 15.
    UserExtensions::GainValue(Uc(), kExp, 10);
    EXPECT_EQ(User().FateLevel(), 7);
    EXPECT_EQ(Statistics().FateExp(), 15);

    // A sum beyond the int range is capped, not wrapped.
    SetRule([](Data::GameRule& rule) { rule.GoodsLimit.ExpMax = kIntMax; });
    SetFate(3, kIntMax - 1);
    UserExtensions::GainValue(Uc(), kExp, kIntMax);
    EXPECT_EQ(Statistics().FateExp(), kIntMax);
}

TEST_F(UserExtensionsGoodsTest, OtherValueIdsChangeNothing) {
    Track();
    // An unknown value id is answered with false and no exception, unlike goods of a type that an
    // account can't hold.
    EXPECT_FALSE(UserExtensions::GainValue(Uc(), 1010003, 10));
    UserExtensions::GainPellanGoods(Uc(), Goods{GoodsType::Value, 1010107, 10}, /*gainByShop=*/true);
    EXPECT_FALSE(_tracker->HasChange());
}

// The check refuses what is already owned, yet a gain on an owned record adds to its count.
// Callers that want a thing owned only once must ask first.
TEST_F(UserExtensionsGoodsTest, OwningOnceIsEnoughForTheCheckWhileGainsCount) {
    Uc().Characters()->Add(1060001, std::make_shared<const UserCharacter>(1));
    Uc().Scenarios()->Add(1080001, std::make_shared<const UserScenario>(1, 3));
    // A record that arrived as null is no ownership.
    Uc().Scenarios()->Add(1080002, nullptr);
    EXPECT_EQ(UserExtensions::CheckGainCharacter(Uc(), 1060001), ResultCode::GainFailedAlreadyHasGoods);
    EXPECT_EQ(UserExtensions::CheckGainCharacter(Uc(), 1060002), ResultCode::Ok);
    EXPECT_EQ(UserExtensions::CheckGainScenario(Uc(), 1080001), ResultCode::GainFailedAlreadyHasGoods);
    EXPECT_EQ(UserExtensions::CheckGainScenario(Uc(), 1080002), ResultCode::Ok);

    Track();
    const auto before = Uc().Characters()->At(1060001);
    // A gain of 0 still stores a new copy with the same count, so it is recorded as a
    // modification.
    EXPECT_TRUE(UserExtensions::GainCharacter(Uc(), 1060001, 0));
    EXPECT_TRUE(UserExtensions::GainScenario(Uc(), 1080001, 2));
    // The key already exists with a null record, so the change counts as a modification, and the
    // new record starts at count 1 with nothing cleared.
    EXPECT_TRUE(UserExtensions::GainScenario(Uc(), 1080002, 1));
    EXPECT_TRUE(UserExtensions::GainCharacter(Uc(), 1060003, 4));
    EXPECT_EQ(Ops(*_tracker->CharactersTracker), "=1060001 +1060003");
    EXPECT_EQ(Ops(*_tracker->ScenariosTracker), "=1080001 =1080002");
    // The stored record was replaced by a copy, never changed in place.
    EXPECT_NE(Uc().Characters()->At(1060001), before);
    EXPECT_EQ(before->Count, 1);
    EXPECT_EQ(Uc().Characters()->At(1060001)->Count, 1);
    EXPECT_EQ(Uc().Scenarios()->At(1080001)->Count, 3);
    // The copy carries over the other fields: only the count moves, from 1 to 3.
    EXPECT_EQ(Uc().Scenarios()->At(1080001)->HardestCleared, 3);
    EXPECT_EQ(Uc().Scenarios()->At(1080002)->Count, 1);
    EXPECT_EQ(Uc().Scenarios()->At(1080002)->HardestCleared, 0);
    EXPECT_EQ(Uc().Characters()->At(1060003)->Count, 4);
}

TEST_F(UserExtensionsGoodsTest, ANegativeGainOnAnOwnedRecordStoresNothing) {
    Uc().Characters()->Add(1060001, std::make_shared<const UserCharacter>(1));
    Track();
    // The exception comes before the changed copy is stored, so the owned record and the tracker
    // stay as they were.
    EXPECT_THROW(UserExtensions::GainCharacter(Uc(), 1060001, -1), ArgumentOutOfRangeError);
    EXPECT_FALSE(_tracker->HasChange());
}

TEST_F(UserExtensionsGoodsTest, ListCheckReturnsTheFirstRefusal) {
    Uc().Characters()->Add(1060001, std::make_shared<const UserCharacter>(1));
    const std::vector<Goods> goods = {
        {GoodsType::Value, kGemCash, 10}, {GoodsType::Character, 1060001, 1}, {GoodsType::Item, 1050001, 1}};
    // The gems pass, the owned character is refused, and the item behind it no longer affects the
    // result. Checked alone in the next line, the item gives its own refusal.
    EXPECT_EQ(UserExtensions::CheckGainPellanGoods(Uc(), goods), ResultCode::GainFailedAlreadyHasGoods);
    EXPECT_EQ(UserExtensions::CheckGainPellanGoods(Uc(), std::span(goods).last(1)), ResultCode::GainFailedInvalidGoods);
    EXPECT_EQ(UserExtensions::CheckGainPellanGoods(Uc(), std::span<const Goods>()), ResultCode::Ok);
    // The list form is lenient about the final fate level.
    SetFate(3, 0);
    const std::vector<Goods> exp = {{GoodsType::Value, kExp, 10}};
    EXPECT_EQ(UserExtensions::CheckGainPellanGoods(Uc(), exp), ResultCode::Ok);
    // The form for a single item can report the details: at final level 3 the same gain that the
    // list accepted is refused.
    EXPECT_EQ(UserExtensions::CheckGainPellanGoods(Uc(), exp[0], /*reportDetails=*/true),
              ResultCode::GainFailedMaxFateLevel);
}

TEST_F(UserExtensionsGoodsTest, ListGainStopsAtTheFirstGoodsThatIsNoAccountGoods) {
    const std::vector<Goods> goods = {{GoodsType::Value, kGemEvent, 10},
                                      {GoodsType::Scenario, 1080001, 1},
                                      {GoodsType::Emblem, 1040001, 1},
                                      {GoodsType::Character, 1060001, 1}};
    // Nothing is rolled back: the gems and the scenario before the emblem stay gained, and the
    // character after it is never reached. A list that must be applied whole has to be checked
    // beforehand.
    EXPECT_THROW(UserExtensions::GainPellanGoods(Uc(), goods, /*gainByShop=*/false), ArgumentOutOfRangeError);
    EXPECT_EQ(User().GemEvent(), 10);
    EXPECT_TRUE(Uc().Scenarios()->ContainsKey(1080001));
    EXPECT_FALSE(Uc().Characters()->ContainsKey(1060001));
}

}  // namespace
}  // namespace qel::Vrel::PellanSupport::GameCommon::Model::testing
