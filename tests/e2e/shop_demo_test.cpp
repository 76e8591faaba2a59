// A gem pack bought through the shop in the real terminal front end at 80x24, against the game server
// that scripts/play starts, opened from `qel --ui-demo` through the start-up and the scenario
// selection's gem button.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tmux_session.h"

namespace qel::testing {
namespace {

namespace fs = std::filesystem;

TEST(ShopDemoTest, AGemPackIsBoughtThroughTheShopByKeys) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const fs::path build(QEL_BINARY_DIR);
    const fs::path script = fs::path(QEL_SOURCE_DIR) / "scripts" / "play";
    ASSERT_TRUE(fs::exists(build / "bin" / "qel") && fs::exists(build / "bin" / "qel-server"));
    const fs::path home = fs::temp_directory_path() / ("qel-e2e-shop-" + std::to_string(getpid()));
    fs::create_directories(home);
    const std::vector<std::string> environment = {
        "XDG_STATE_HOME=" + (home / "state").string(), "XDG_DATA_HOME=" + (home / "data").string(),
        "LANG=ko_KR.UTF-8", "QEL_PLAY_BUILD=" + build.string(), "QEL_PATHS_LOG="};
    const std::vector<std::string> command = {"sh", "-c", "\"$0\" --ui-demo; echo \"exit $?\"; exec sleep 600",
                                              script.string()};
    {
        TmuxSession ui(80, 24, command, environment);
        ASSERT_TRUE(ui.Started());
        ASSERT_FALSE(ui.WaitFor("상점 Shop", 600).empty()) << ui.Capture();
        ui.SendKeys("5");
        ASSERT_FALSE(ui.WaitFor("화면을 누르면 시작합니다", 600).empty()) << ui.Capture();
        ui.SendKeys("Space");
        // A new account starts with the scenario selection, whose gem button opens the shop.
        std::string screen = ui.WaitFor("[g] 보석 구매", 300);
        ASSERT_FALSE(screen.empty()) << ui.Capture();

        // The shop opens with the store's prices once the server agreed.
        ui.SendKeys("g");
        screen = ui.WaitFor("보석 한 줌", 300);
        ASSERT_FALSE(screen.empty()) << ui.Capture();
        EXPECT_NE(screen.find("오늘 남은 개수 : 5"), std::string::npos) << screen;
        EXPECT_NE(screen.find("모험가 꾸러미"), std::string::npos) << screen;

        // Signed in through the platform, the player is not warned about an unlinked account: the
        // store's own question comes at once, the product and its price.
        ui.SendKeys("1");
        screen = ui.WaitFor("qel.gem.100", 300);
        ASSERT_FALSE(screen.empty()) << ui.Capture();
        EXPECT_EQ(screen.find("계정연동 없이"), std::string::npos) << screen;
        EXPECT_NE(screen.find("[1] 예"), std::string::npos) << screen;
        ui.SendKeys("1");
        screen = ui.WaitFor("보석 한 줌 구매를 완료했습니다.", 300);
        ASSERT_FALSE(screen.empty()) << ui.Capture();
        EXPECT_NE(screen.find("구매 성공"), std::string::npos) << screen;
        ui.SendKeys("Enter");
        ASSERT_FALSE(ui.WaitForAbsence("구매를 완료했습니다.", 300).empty()) << ui.Capture();

        // Back at the selection, its top bar counts the gems the server granted: 100 more.
        ui.SendKeys("Escape");
        screen = ui.WaitForAbsence("보석 한 줌", 300);
        ASSERT_FALSE(screen.empty()) << ui.Capture();
        EXPECT_NE(screen.find(" 200 "), std::string::npos) << screen;
        ui.SendKeys("q");
        ASSERT_FALSE(ui.WaitFor("Quit?", 300).empty()) << ui.Capture();
        ui.SendKeys("y");
        EXPECT_FALSE(ui.WaitFor("exit 0", 300).empty()) << ui.Capture();
    }
    fs::remove_all(home);
}

}  // namespace
}  // namespace qel::testing
