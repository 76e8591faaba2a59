/*
 * Loads promotion rows from JSON, builds the discount tables from them and checks which promotion
 * applies to a product at a given time. Load builds the common table for a date-line time, while
 * LoadPersonalTable also takes the moment of registration; the lookups then read that static
 * state. The rows therefore have to be loaded before either build call, and the fixture resets
 * both the clock and the discount tables around each test. A promotion based on register time uses
 * its Begin and End only for their distance, counted from the registration.
 */
#include "data/pellan_support/discounted_product.h"

#include <gtest/gtest.h>

#include <string>

#include "base/format.h"
#include "core/clock.h"
#include "data/design_tables.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {
namespace {

// The date-line view is nine hours ahead of UTC in these tests, so a mistake of views shows.
const TimeSpan kDateLineOffset = TimeSpan::FromHours(9);

DateTime Day(int day) {
    return DateTime(2024, 5, day);
}

// The instant whose date-line view is dateLine.
Clock::Now At(DateTime dateLine) {
    // SpecifyKind only labels the value as UTC, so the offset has to be taken off first. Day(10)
    // at midnight becomes 9 May 15:00 UTC, which reads as Day(10) again in the date-line view.
    return Clock::Turn(DateTime::SpecifyKind(dateLine - kDateLineOffset, DateTimeKind::Utc));
}

// Doubled braces are literal ones in the format string, so the products text ends up inside a JSON
// object of its own. It must be made of Product() entries joined by commas.
std::string Promotion(int id, const char* name, bool registerTime, const char* begin, const char* end,
                      const std::string& products) {
    return Format(R"({{"Id": {0}, "Name": "{1}", "IsRegisterTimeBase": {2}, "Begin": "{3}", "End": "{4}",
                      "Products": {{{5}}}}})",
                  id, name, registerTime ? "true" : "false", begin, end, products);
}

// The key only names the entry within its promotion, so it has to differ between products joined
// into one row; the lookups go by ProductId.
std::string Product(int key, int productId, int price) {
    return Format(R"("{0}": {{"ProductId": {1}, "Price": {2}}})", key, productId, price);
}

class DiscountedProductTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::Reset();
        Clock::SetUtcDateLineOffset(kDateLineOffset);
        DiscountedProduct::Reset();
    }
    void TearDown() override {
        DiscountedProduct::Reset();
        Clock::Reset();
    }

    void LoadPromotions(const std::string& rows) { _tables.Load<DiscountPromotion>("[" + rows + "]"); }

    // Destroyed with the fixture, after TearDown, so the promotion slot is emptied only once the
    // discount tables built from it have been reset.
    testing::DesignTables _tables;
};

TEST_F(DiscountedProductTest, CommonScheduleKeepsRunningAndLaterPromotionsAndTheFirstOfAnEndTime) {
    LoadPromotions(
        Promotion(510001, "Ended", false, "2024-05-01T00:00:00", "2024-05-03T00:00:00", Product(1, 500001, 10)) + "," +
        Promotion(510002, "Later", false, "2024-05-12T00:00:00", "2024-05-20T00:00:00", Product(1, 500001, 20)) + "," +
        Promotion(510003, "Short", false, "2024-05-02T00:00:00", "2024-05-10T00:00:00", Product(1, 500001, 30)) + "," +
        Promotion(510004, "SameEnd", false, "2024-05-01T00:00:00", "2024-05-10T00:00:00",
                  Product(1, 500001, 40) + "," + Product(2, 500002, 41)));
    // On day 5, 510001 is over and is dropped, while 510002 has not begun but is kept for later.
    // The other two both end on day 10, and just one promotion is kept for an end time.
    DiscountedProduct::Load(Day(5));
    const auto product = DiscountedProduct::TryGetCommonDiscountedProduct(500001, Day(5));
    ASSERT_TRUE(product);
    // 510004 begins earlier than 510003 with the same end, so it keeps that end time.
    EXPECT_EQ(product->Promotions.Count(), 2);
    EXPECT_TRUE(product->Promotions.ContainsKey(510004));
    EXPECT_TRUE(product->Promotions.ContainsKey(510002));
    EXPECT_FALSE(product->Promotions.ContainsKey(510001));
    ASSERT_TRUE(DiscountedProduct::TryGetCommonDiscountedProduct(500002, Day(5)));

    // Ending on day 10 and day 20: the one ending soonest runs; the later one only once begun.
    EXPECT_EQ(DiscountedProduct::FindCurrentPromotion(500001, Day(5))->Promotion->Id, 510004);
    EXPECT_EQ(DiscountedProduct::FindCurrentPromotion(500001, Day(5))->Price, 40);
    // Day 11 falls in the gap between 510004, which ended on day 10, and 510002, which begins on
    // day 12.
    EXPECT_FALSE(DiscountedProduct::FindCurrentPromotion(500001, Day(11)));
    EXPECT_EQ(DiscountedProduct::FindCurrentPromotion(500001, Day(12))->Promotion->Id, 510002);
    // The end is exclusive, while the begin on day 12 above is inclusive.
    EXPECT_FALSE(DiscountedProduct::FindCurrentPromotion(500001, Day(20)));
    EXPECT_FALSE(DiscountedProduct::FindCurrentPromotion(500009, Day(5)));
}

TEST_F(DiscountedProductTest, RegisterTimePromotionsCountFromTheRegistration) {
    LoadPromotions(
        Promotion(510010, "Welcome", true, "2020-01-01T00:00:00", "2020-01-08T00:00:00", Product(1, 500001, 5)) + "," +
        Promotion(510011, "Common", false, "2024-05-01T00:00:00", "2024-06-01T00:00:00", Product(1, 500001, 8)));
    // Registered 3 days ago: the 7-day offer has 4 days left.
    DiscountedProduct::LoadPersonalTable(At(Day(10)), At(Day(7)));
    auto personal = DiscountedProduct::TryGetDiscountedProduct(500001, At(Day(7)), At(Day(10)));
    ASSERT_TRUE(personal);
    ASSERT_TRUE(personal->Promotions.ContainsKey(510010));
    // The row's 2020 dates are replaced by the registration on day 7 and that day plus the row's
    // seven days.
    EXPECT_EQ(personal->Promotions.At(510010).Promotion->Begin, Day(7));
    EXPECT_EQ(personal->Promotions.At(510010).Promotion->End, Day(14));
    // Both promotions run on day 10; the personal one ends on day 14 and the common one on 1 June,
    // so the one ending sooner is picked.
    EXPECT_EQ(DiscountedProduct::FindCurrentPromotion(500001, Day(10))->Promotion->Id, 510010);

    // Registered 8 days ago: nothing personal; the common entry answers.
    DiscountedProduct::LoadPersonalTable(At(Day(10)), At(Day(2)));
    // Seven days from day 2 end on day 9, before the current day 10. This test never calls Load,
    // yet the common entry is there to answer.
    const auto common = DiscountedProduct::TryGetDiscountedProduct(500001, At(Day(2)), At(Day(10)));
    ASSERT_TRUE(common);
    EXPECT_TRUE(common->Promotions.ContainsKey(510011));
    EXPECT_FALSE(common->Promotions.ContainsKey(510010));
}

TEST_F(DiscountedProductTest, WithoutAPersonalTableTheShortestRunningOfferIsWorkedOut) {
    LoadPromotions(
        Promotion(510020, "Three", true, "2020-01-01T00:00:00", "2020-01-04T00:00:00", Product(1, 500001, 3)) + "," +
        Promotion(510021, "Seven", true, "2020-02-01T00:00:00", "2020-02-08T00:00:00", Product(1, 500001, 7)));
    DiscountedProduct::Load(Day(10));
    // Counted from day 5, the three-day offer ended on day 8 and the seven-day one runs until day
    // 12, so only 510021 is left.
    const auto product = DiscountedProduct::TryGetPersonalDiscountedProduct(500001, At(Day(5)), At(Day(10)));
    ASSERT_TRUE(product);
    EXPECT_EQ(product->Promotions.Count(), 1);
    EXPECT_EQ(product->Promotions.At(510021).Price, 7);
    // Registered on day 1, the offers ended on days 4 and 8, so there is no entry at all.
    EXPECT_FALSE(DiscountedProduct::TryGetPersonalDiscountedProduct(500001, At(Day(1)), At(Day(10))));
}

TEST_F(DiscountedProductTest, APromotionShownFromTheCommonTableIsFoundBesideAPersonalEntry) {
    LoadPromotions(
        Promotion(510030, "Welcome", true, "2020-01-01T00:00:00", "2020-01-08T00:00:00", Product(1, 500001, 5)) + "," +
        Promotion(510031, "Sale", false, "2024-05-01T00:00:00", "2024-06-01T00:00:00", Product(1, 500001, 8)));
    DiscountedProduct::LoadPersonalTable(At(Day(10)), At(Day(8)));
    const auto shown = DiscountedProduct::FindCurrentPromotion(500001, Day(10));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Promotion->Id, 510030);
    // The product has a personal entry with only 510030 in it, so a search by promotion id must go
    // on to the common table to find 510031.
    const auto [code, sale] = DiscountedProduct::FindPromotion(500001, 510031, At(Day(8)), At(Day(10)));
    EXPECT_EQ(code, ResultCode::Ok);
    EXPECT_EQ(sale->Price, 8);
    EXPECT_EQ(DiscountedProduct::FindPromotion(500001, 510030, At(Day(8)), At(Day(10))).second->Price, 5);
    EXPECT_EQ(DiscountedProduct::FindPromotion(500001, 519999, At(Day(8)), At(Day(10))).first,
              ResultCode::DiscountPromotionNotExist);
    // The promotion exists but does not offer this product, which gets a different code from an
    // unknown promotion id.
    EXPECT_EQ(DiscountedProduct::FindPromotion(500002, 510031, At(Day(8)), At(Day(10))).first,
              ResultCode::DiscountPromotionProductNotExist);
}

TEST_F(DiscountedProductTest, WithoutLoadNothingIsFoundAndTheReportIsEmpty) {
    EXPECT_FALSE(DiscountedProduct::TryGetDiscountedProduct(500001, At(Day(1)), At(Day(2))));
    EXPECT_FALSE(DiscountedProduct::FindCurrentPromotion(500001, Day(2)));
    EXPECT_EQ(DiscountedProduct::Debug_Report(), "Common: , Personal: ");
    // A promotion table that never loaded builds empty tables.
    DiscountedProduct::Load(Day(2));
    DiscountedProduct::LoadPersonalTable(At(Day(2)), At(Day(1)));
    EXPECT_EQ(DiscountedProduct::Debug_Report(), "Common: , Personal: ");
}

TEST_F(DiscountedProductTest, ReportListsEntriesAndTheirPromotions) {
    LoadPromotions(Promotion(510040, "A", false, "2024-05-01T00:00:00", "2024-05-10T08:30:00",
                             Product(1, 500001, 1) + "," + Product(2, 500002, 2)) +
                   "," +
                   Promotion(510041, "B", false, "2024-05-02T00:00:00", "2024-05-11T00:00:00", Product(1, 500001, 3)));
    DiscountedProduct::Load(Day(5));
    // A plus sign joins the promotions of one product and a comma separates products. B, which
    // begins and ends later, is listed before A although its row comes second.
    EXPECT_EQ(DiscountedProduct::Debug_Report(),
              "Common: 500001:B[05/02/2024 00:00:00->05/11/2024 00:00:00]+A[05/01/2024 00:00:00->05/10/2024 08:30:00],"
              "500002:A[05/01/2024 00:00:00->05/10/2024 08:30:00], Personal: ");
}

TEST_F(DiscountedProductTest, AnEndlessRegisterTimeOfferDoesNotBreakTheLogin) {
    LoadPromotions(
        Promotion(510050, "Forever", true, "0001-01-01T00:00:00", "9999-12-31T00:00:00", Product(1, 500001, 1)));
    // Adding the row's length of nearly ten thousand years to a registration in 2024 goes past the
    // largest DateTime, so the end has to be held at MaxValue instead of throwing.
    ASSERT_NO_THROW(DiscountedProduct::LoadPersonalTable(At(Day(10)), At(Day(7))));
    EXPECT_EQ(DiscountedProduct::FindCurrentPromotion(500001, Day(10))->Promotion->End, DateTime::MaxValue);
}

}  // namespace
}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
