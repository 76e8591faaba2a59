// Gem-price purchases of characters and scenarios against the real qel-server.
#include <gtest/gtest.h>

#include "app/store/buy_shop_product_process.h"
#include "core/nls.h"
#include "data/pellan_support/result_code.h"
#include "store_fixture.h"

namespace qel::testing {
namespace {

namespace Data = Vrel::PellanSupport::GameCommon::Data;
using Data::ResultCode;

constexpr int32_t kHunter = 502002;        // 300 gems
constexpr int32_t kWitch = 502003;        // 500 gems; its summer sale has ended
constexpr int32_t kMarshScenario = 503202; // 800 gems; 600 in the opening sale
constexpr int32_t kSummerSale = 510003;
constexpr int32_t kNewcomerSale = 510002;
constexpr int32_t kOpeningSale = 510001;

// A store world whose guest starts with the given number of gems, plus the purchase process under
// test. The prompts stand in for the player, and a question counts as accepted unless a test sets
// another answer.
struct GemWorld : StoreWorld {
    explicit GemWorld(int gems) : StoreWorld("", {}, 0, gems) {
        process = &platform::ui::Node::Create("Selection").AddComponent<BuyShopProductProcess>();
        process->SetPrompts(&prompts);
        process->SetNotEnoughGemHandler([this] { ++notEnough; });
        Enter();
    }
    // Logs in again so that the balance comes from the server and not from what the client
    // believes. Event and cash gems are added up, since a price may be taken from either. A failed
    // login gives -1, which matches no expected balance.
    int32_t ServerGems() {
        if (Login(guest) != 1 || !game->account) return -1;
        return game->account->User()->GemEvent() + game->account->User()->GemCash();
    }
    // The purchase's onComplete, or none when it never came.
    std::optional<bool> Buy(int32_t product, int32_t promotion) {
        // Stays empty until the callback runs, which keeps "never completed" apart from "completed
        // with false".
        std::optional<bool> done;
        process->Begin(product, promotion, game->account, [&](bool ok) { done = ok; });
        Pump([&] { return done.has_value(); }, 20);
        return done;
    }

    BuyShopProductProcess* process = nullptr;
    int notEnough = 0;
};

TEST(GemPurchase, PricesWithAndWithoutPromotionsAreAskedChargedAndGranted) {
    struct Case {
        std::string name;
        int32_t product;
        int32_t promotion;
        int32_t charged;
        std::string question;
        // When the card was shown; empty: now.
        std::string shownAt;
    };
    // Each case starts with 1000 gems, so 700, 850, 400 and 500 must be left. In the last one the
    // card is loaded as of July 2024, when the sale was known, but bought now: the question
    // changes and the regular 500 is charged.
    const std::vector<Case> cases = {
        {"a character", kHunter, 0, 300, "300보석으로 숲의 사냥꾼을 구매합니다.\n진행하시겠습니까?", ""},
        {"a character on sale for new accounts", kHunter, kNewcomerSale, 150,
         "150보석으로 숲의 사냥꾼을 구매합니다.\n진행하시겠습니까?", ""},
        {"a scenario on sale", kMarshScenario, kOpeningSale, 600,
         "600보석으로 안개 늪의 마녀를 구매합니다.\n진행하시겠습니까?", ""},
        {"an ended sale at the regular price", kWitch, kSummerSale, 500,
         "할인 기간이 종료된 상품입니다.\n500보석으로 구매하시겠습니까?", "2024-07-05T00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GemWorld world(1000);
        // The promotions the shop knew when it showed the card.
        Data::DiscountedProduct::Load(c.shownAt.empty() ? Clock::DateLineNow() : DateTime::ParseIsoString(c.shownAt));
        int refreshed = 0;
        // Counts the redraws and also checks the order: when the card is redrawn, no success box
        // may have been opened yet.
        world.process->OnRefreshState = [&] {
            ++refreshed;
            EXPECT_TRUE(world.prompts.oks.empty()) << "redrawn before the success box";
        };
        EXPECT_EQ(world.Buy(c.product, c.promotion), std::optional<bool>(true)) << (world.prompts.oks.empty() ? "" : world.prompts.oks[0]);
        ASSERT_EQ(world.prompts.questions.size(), 1u);
        EXPECT_EQ(world.prompts.questions[0], c.question);
        EXPECT_EQ(refreshed, 1);
        ASSERT_EQ(world.prompts.oks.size(), 1u);
        EXPECT_NE(world.prompts.oks[0].find("구매를 완료했습니다."), std::string::npos);
        EXPECT_EQ(world.ServerGems(), 1000 - c.charged);
        // The promotion table is shared by the whole process, so the present one is loaded again
        // before the next case or test.
        Data::DiscountedProduct::Load(Clock::DateLineNow());
    }
}

TEST(GemPurchase, RefusalsSendNothingAndCompleteWithFalse) {
    // The hunter costs 300 gems, so 100 are too few for every purchase tried below.
    GemWorld world(100);
    // Too few gems, found by the client's check.
    EXPECT_EQ(world.Buy(kHunter, 0), std::optional<bool>(false));
    EXPECT_EQ(world.notEnough, 1);
    // Declined at the question.
    world.prompts.answers = {false};
    world.process->SetNotEnoughGemHandler(nullptr);
    EXPECT_EQ(world.Buy(kHunter, 0), std::optional<bool>(false));
    EXPECT_EQ(world.notEnough, 1) << "asked first, so no check ran";
    // Not in the shop table: the box and at once.
    std::optional<bool> unknown;
    world.process->Begin(509999, 0, world.game->account, [&](bool ok) { unknown = ok; });
    // Nothing is pumped between Begin and this check, so the callback must have run inside Begin.
    EXPECT_EQ(unknown, std::optional<bool>(false));
    EXPECT_EQ(world.prompts.oks.back(), Nls::Str(ResultCode::PaymentInvalidProduct));
    // One purchase at a time.
    world.prompts.answers = {false};
    // The first purchase is still waiting at its question when the second begins. The second must
    // be turned away without disturbing it, and the first then ends by its own declined answer.
    std::optional<bool> first, second;
    world.process->Begin(kHunter, 0, world.game->account, [&](bool ok) { first = ok; });
    world.process->Begin(kHunter, 0, world.game->account, [&](bool ok) { second = ok; });
    EXPECT_EQ(second, std::optional<bool>(false)) << "refused at once";
    world.Pump([&] { return first.has_value(); });
    EXPECT_EQ(world.ServerGems(), 100) << "nothing was bought";
}

}  // namespace
}  // namespace qel::testing
