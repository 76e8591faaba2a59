// One stage event played in the real front end in tmux: `qel --event-demo`.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tmux_session.h"

namespace qel::testing {
namespace {

namespace fs = std::filesystem;

TEST(EventDemoTest, AChoiceGreysWhatCannotBeTakenAndAFightPlaysToTheNextButton) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const fs::path binary = fs::path(QEL_BINARY_DIR) / "bin" / "qel";
    ASSERT_TRUE(fs::exists(binary)) << binary << " is missing: build the qel_exe target first";
    const fs::path home = fs::temp_directory_path() / ("qel-e2e-event-" + std::to_string(getpid()));
    fs::create_directories(home);
    {
        const std::vector<std::string> environment = {"XDG_STATE_HOME=" + home.string(),
                                                      "XDG_DATA_HOME=" + home.string(), "LANG=C.UTF-8"};
        const std::string script = "ulimit -c 0; \"$0\" --event-demo; echo \"exit $?\"; exec sleep 600";
        TmuxSession session(80, 24, {"sh", "-c", script, binary.string()}, environment);
        ASSERT_TRUE(session.Started());
        // Space shows the paragraph at once; then the choice, its price and the gold it lacks.
        ASSERT_FALSE(session.WaitFor("[StageEvent/forest_gate]").empty()) << session.Capture();
        session.SendKeys("Space");
        std::string screen = session.WaitFor("돌아서 숲으로 간다 ( 체력 -5 )");
        ASSERT_FALSE(screen.empty()) << session.Capture();
        EXPECT_NE(screen.find("통행료를 요구한다."), std::string::npos) << screen;
        EXPECT_NE(screen.find("통행료를 낸다"), std::string::npos) << screen;
        // The paid way is greyed (20 gold of 30): the fight is the second of the buttons that can be pressed.
        const size_t fight = screen.find("문지기와 싸운다");
        ASSERT_NE(fight, std::string::npos) << screen;
        const size_t bracket = screen.rfind('[', fight);
        ASSERT_NE(bracket, std::string::npos);
        session.SendKeys(screen.substr(bracket + 1, 1));
        screen = session.WaitFor("석문이 천천히 열린다.", 400);
        ASSERT_FALSE(screen.empty()) << session.Capture();
        EXPECT_NE(screen.find("+ 공격력"), std::string::npos) << screen;
        ASSERT_FALSE(session.WaitFor("다음").empty()) << session.Capture();
        session.SendKeys("Enter");
        ASSERT_FALSE(session.WaitForAbsence("[Enter] 다음").empty()) << session.Capture();
        session.SendKeys("q");
        ASSERT_FALSE(session.WaitFor("Quit?").empty()) << session.Capture();
        session.SendKeys("y");
        EXPECT_FALSE(session.WaitFor("exit 0").empty()) << session.Capture();
    }
    fs::remove_all(home);
}

}  // namespace
}  // namespace qel::testing
