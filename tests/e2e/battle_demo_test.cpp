// A battle played by keys in the real terminal front end at 80x24, started from `qel --ui-demo`.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tmux_session.h"

namespace qel::testing {
namespace {

namespace fs = std::filesystem;

const char* kScript = "ulimit -c 0; trap : INT; \"$0\" --ui-demo; echo \"exit $?\"; exec sleep 600";

TEST(BattleDemoTest, ABattleIsPlayedByKeysToItsEnd) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const fs::path binary = fs::path(QEL_BINARY_DIR) / "bin" / "qel";
    ASSERT_TRUE(fs::exists(binary)) << binary << " is missing: build the qel_exe target first";
    const fs::path home = fs::temp_directory_path() / ("qel-e2e-battle-" + std::to_string(getpid()));
    fs::create_directories(home);
    {
        TmuxSession ui(80, 24, {"sh", "-c", kScript, binary.string()},
                       {"XDG_STATE_HOME=" + home.string(), "XDG_DATA_HOME=" + home.string(), "LANG=C.UTF-8",
                        // Fixed dice: the poison below must land.
                        "QEL_PLAY_RANDOMSEED=1"});
        ASSERT_TRUE(ui.Started());
        ASSERT_FALSE(ui.WaitFor("[4] 전투 Battle").empty()) << ui.Capture();
        ui.SendKeys("4");
        std::string screen = ui.WaitFor("현재 턴 : 1");
        ASSERT_FALSE(screen.empty()) << ui.Capture();
        EXPECT_NE(screen.find("늪지 트롤"), std::string::npos) << screen;
        EXPECT_NE(screen.find("떠돌이 기사"), std::string::npos) << screen;

        // The back key does not end the fight.
        ui.SendKeys("Escape");
        EXPECT_FALSE(ui.WaitFor("[1] 베기").empty()) << ui.Capture();

        // Poison first, then slashes until the troll falls; a key is pressed when the knight's turn shows.
        ASSERT_FALSE(ui.WaitFor("▸ 차례").empty()) << ui.Capture();
        ui.SendKeys("3");
        EXPECT_FALSE(ui.WaitFor("독 ×3").empty()) << ui.Capture();
        for (int i = 0; i < 40; ++i) {
            screen = ui.WaitUntil(
                [](const std::string& s) {
                    return s.find("전투 결과") != std::string::npos || s.find("▸ 차례") != std::string::npos;
                },
                200);
            if (screen.find("전투 결과") != std::string::npos) break;
            ui.SendKeys("1");
            ui.WaitForAbsence("▸ 차례", 100);
        }
        screen = ui.WaitFor("전투 결과: 승리");
        ASSERT_FALSE(screen.empty()) << ui.Capture();
        EXPECT_NE(screen.find("[4] 전투 Battle"), std::string::npos) << screen;
        ui.SendKeys("q");
        ASSERT_FALSE(ui.WaitFor("Quit?").empty()) << ui.Capture();
        ui.SendKeys("y");
        EXPECT_FALSE(ui.WaitFor("exit 0").empty()) << ui.Capture();
    }
    fs::remove_all(home);
}

}  // namespace
}  // namespace qel::testing
