// scripts/play for real in tmux, on this build: the server starts, the title comes, a touch
// brings a new guest to the scenario selection over the main screen, q and y quit, and the
// server is gone.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tmux_session.h"

namespace qel::testing {
namespace {

namespace fs = std::filesystem;

bool ServerRunsOn(const fs::path& database) {
    // The server's command line names its database; nothing else does.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (line.find(database.string()) != std::string::npos && line.find("qel-server") != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(PlayTest, TheTitleLeadsToScenarioSelectionAndTheServerStopsWithTheGame) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const fs::path build(QEL_BINARY_DIR);
    const fs::path script = fs::path(QEL_SOURCE_DIR) / "scripts" / "play";
    ASSERT_TRUE(fs::exists(build / "bin" / "qel") && fs::exists(build / "bin" / "qel-server"));
    const fs::path home = fs::temp_directory_path() / ("qel-e2e-play-" + std::to_string(getpid()));
    fs::create_directories(home);
    const fs::path database = home / "data" / "qel" / "server" / "server.db";

    std::vector<std::string> environment = {"XDG_STATE_HOME=" + (home / "state").string(),
                                            "XDG_DATA_HOME=" + (home / "data").string(), "LANG=ko_KR.UTF-8",
                                            "QEL_PLAY_BUILD=" + build.string(), "QEL_PATHS_LOG="};
    std::vector<std::string> command = {"sh", "-c", "\"$0\"; echo \"exit $?\"; exec sleep 600", script.string()};
    {
        TmuxSession session(80, 24, command, environment);
        ASSERT_TRUE(session.Started());
        std::string screen = session.WaitFor("화면을 누르면 시작합니다", 600);
        ASSERT_NE(screen.find("Q E L"), std::string::npos) << screen;
        EXPECT_TRUE(ServerRunsOn(database));
        session.SendKeys("Space");
        screen = session.WaitFor("시나리오 선택", 300);
        EXPECT_NE(screen.find("보석 100"), std::string::npos) << screen;
        session.SendKeys("q");
        session.SendKeys("y");
        screen = session.WaitFor("exit 0", 300);
    }
    EXPECT_FALSE(ServerRunsOn(database)) << "the server stopped with the game";
    EXPECT_TRUE(fs::exists(database));
    fs::remove_all(home);
}

}  // namespace
}  // namespace qel::testing
