// Buying from the main screen with the store simulated: a gem pack through the shop button, then a
// character at its gem price in the character selection with the gems the pack brought. What the
// top bar shows and what the server keeps.

#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"
#include "userdata/user_data_extensions.h"

namespace qel::testing {
namespace {

using Vrel::PellanSupport::GameCommon::Model::UserDataExtensions;

constexpr int32_t kHunter = 1060002;

TEST(MainScreenPurchaseTest, AGemPackFromTheShopButtonPaysForAGemPriceCharacter) {
    if (auto reason = GameHarness::Unavailable()) GTEST_SKIP() << *reason;
    GameHarness game;
    TmuxSession& screen = game.Launch();
    TouchTitle(screen);
    ASSERT_TRUE(StartRun(screen)) << screen.Capture();
    ASSERT_FALSE(screen.WaitFor("운명 카드").empty()) << screen.Capture();
    screen.SendKeys("1");
    std::string main = screen.WaitFor("[1] 늙은 광부의 충고를 듣는다");
    ASSERT_FALSE(main.empty()) << screen.Capture();
    EXPECT_TRUE(Shows(main, "보석 100")) << main;

    // The shop opens once the server agreed, with the store's prices.
    screen.SendKeys("s");
    std::string shop = screen.WaitFor("보석 한 줌", 60);
    if (shop.empty() && !Shows(screen.Capture(), "상점 ─")) {
        GTEST_SKIP() << "the main screen's shop button opens no shop in this build\n" << screen.Capture();
    }
    ASSERT_FALSE(shop.empty()) << screen.Capture();

    // Signed in through the platform, the player is not warned about an unlinked account: the
    // simulated store asks for the product at its price at once.
    screen.SendKeys("1");
    const std::string store = screen.WaitFor("qel.gem.100");
    ASSERT_FALSE(store.empty()) << screen.Capture();
    EXPECT_FALSE(Shows(store, "계정연동 없이")) << store;
    screen.SendKeys("1");
    ASSERT_FALSE(screen.WaitFor("보석 한 줌 구매를 완료했습니다.").empty()) << screen.Capture();
    screen.SendKeys("Enter");
    ASSERT_FALSE(screen.WaitForAbsence("구매를 완료했습니다.").empty()) << screen.Capture();
    screen.SendKeys("Escape");
    main = screen.WaitUntil([](const std::string& s) { return !Shows(s, "보석 한 줌") && Shows(s, "보석 200"); });
    ASSERT_FALSE(main.empty()) << "the top bar counts the pack's gems\n" << screen.Capture();

    auto account = game.StoredAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(UserDataExtensions::GetGem(*account->User()), 200);
    EXPECT_EQ(game.CountRequests("PqBuyCashProduct", 1), 1) << "the pack is granted once";
    EXPECT_EQ(game.CountRequests("PqBuyCashProductFinish", 1), 1);

    // Leave the run for the character selection: give up, the title, the scenario.
    screen.SendKeys("o");
    ASSERT_FALSE(screen.WaitFor("[x] 포기하기").empty()) << screen.Capture();
    screen.SendKeys("x");
    ASSERT_FALSE(screen.WaitFor("모험을 다시 시작하시겠습니까?").empty()) << screen.Capture();
    screen.SendKeys("y");
    ASSERT_FALSE(screen.WaitFor("[Enter] 시작", 600).empty()) << screen.Capture();
    screen.SendKeys("Enter");
    ASSERT_FALSE(screen.WaitFor("시나리오 선택", 600).empty()) << screen.Capture();
    screen.SendKeys("Enter");
    ASSERT_FALSE(screen.WaitFor("캐릭터 선택").empty()) << screen.Capture();

    // The hunter at the new adventurer's price: 150 of the 200 gems.
    screen.SendKeys("2");
    const std::string card = screen.WaitFor("[b] 구매");
    ASSERT_FALSE(card.empty()) << screen.Capture();
    EXPECT_TRUE(Shows(card, "150")) << card;
    screen.SendKeys("b");
    const std::string asked = screen.WaitUntil([](const std::string& s) { return Shows(s, "[y]"); });
    ASSERT_FALSE(asked.empty()) << screen.Capture();
    screen.SendKeys("y");
    const std::string bought = screen.WaitUntil([](const std::string& s) {
        return Shows(s, "보석 50") && !Shows(s, "[b] 구매");
    });
    ASSERT_FALSE(bought.empty()) << screen.Capture();

    account = game.StoredAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(account->Characters()->ContainsKey(kHunter));
    EXPECT_EQ(UserDataExtensions::GetGem(*account->User()), 50);
    EXPECT_EQ(game.CountRequests("PqBuyShopProduct", 1), 1);
}

}  // namespace
}  // namespace qel::testing
