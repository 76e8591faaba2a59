// The game's terminal front end, run for real in tmux: `qel --ui-demo`.

#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tmux_session.h"

namespace qel::testing {
namespace {

namespace fs = std::filesystem;

// After the demo ends, the shell says how it ended and whether the terminal is back in
// its normal (line-by-line, echoing) mode, then waits so the pane can be read. The shell
// outlives a Ctrl-C meant for the game (a trap, unlike ignoring it, is not inherited).
const char* kScript =
    "ulimit -c 0; trap : INT; \"$0\" --ui-demo; echo \"exit $?\"; "
    "if stty -a | grep -q -e '-icanon'; then echo 'tty raw'; else echo 'tty cooked'; fi; exec sleep 600";

class UiDemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        _binary = fs::path(QEL_BINARY_DIR) / "bin" / "qel";
        ASSERT_TRUE(fs::exists(_binary)) << _binary << " is missing: build the qel_exe target first";
        _home = fs::temp_directory_path() / ("qel-e2e-ui-" + std::to_string(getpid()));
        fs::create_directories(_home);
    }
    void TearDown() override {
        if (!_home.empty()) fs::remove_all(_home);
    }

    std::unique_ptr<TmuxSession> Start(int width, int height, const std::string& term = {}) {
        std::vector<std::string> environment = {"XDG_STATE_HOME=" + _home.string(), "XDG_DATA_HOME=" + _home.string(),
                                                "LANG=C.UTF-8"};
        std::vector<std::string> command = {"sh", "-c", kScript, _binary.string()};
        if (!term.empty()) command.insert(command.begin(), {"env", "TERM=" + term});
        auto session = std::make_unique<TmuxSession>(width, height, command, environment);
        EXPECT_TRUE(session->Started());
        return session;
    }

    static std::vector<std::string> Rows(const std::string& screen) {
        std::vector<std::string> rows;
        std::istringstream in(screen);
        for (std::string row; std::getline(in, row);) rows.push_back(row);
        return rows;
    }
    static int Columns(const std::string& row) {
        int columns = 0;
        for (unsigned char c : row) {
            if ((c & 0xC0) == 0x80) continue;
            // Hangul syllables (three-byte UTF-8 from EA to ED) are two columns wide.
            columns += (c >= 0xEA && c <= 0xED) ? 2 : 1;
        }
        return columns;
    }

    static bool HasColours(const std::string& screen) {
        static const std::regex colour("\x1b\\[(3[0-7]|9[0-7]|38;)");
        return std::regex_search(screen, colour);
    }

    fs::path _binary;
    fs::path _home;
};

TEST_F(UiDemoTest, ShowsThePanelTypesTextAndOpensAndClosesTheModal) {
    auto ui = Start(80, 24);
    // A capture may fall between the rows of one frame, and the music may start a frame after the
    // panel: the screen is whole once its status line names the music too.
    std::string screen = ui->WaitUntil([](const std::string& s) {
        return s.find("[1] 상자 열기 Open") != std::string::npos && s.find("♪ bgm_demo") != std::string::npos;
    });
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    std::vector<std::string> rows = Rows(screen);
    ASSERT_EQ(rows.size(), 24u) << screen;
    EXPECT_EQ(Columns(rows[0]), 80) << rows[0];
    EXPECT_EQ(rows[0].rfind("┌", 0), 0u);
    EXPECT_NE(screen.find("Qel UI 데모"), std::string::npos);
    EXPECT_NE(screen.find("[2] 잠긴 문 Locked"), std::string::npos);
    EXPECT_NE(screen.find("[gauge] "), std::string::npos);
    EXPECT_NE(rows[23].find("♪ bgm_demo"), std::string::npos) << rows[23];
    EXPECT_NE(rows[23].find("q quit"), std::string::npos) << rows[23];
    EXPECT_TRUE(HasColours(ui->Capture(TmuxSession::Attributes::With)));

    // The story types out slowly; a tap shows the rest at once.
    EXPECT_EQ(screen.find("not so far from here."), std::string::npos) << screen;
    ui->SendKeys("Space");
    screen = ui->WaitFor("not so far from here.", 60);
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    EXPECT_NE(screen.find("옛날 옛적 깊은 숲 속에 붉은 용이 살았습니다."), std::string::npos) << screen;

    // The image fades out and comes back.
    // It is gone for a moment in each fade: a loaded machine may need several fades to see it.
    EXPECT_FALSE(ui->WaitForAbsence("[portrait_dragon]", 1000).empty());
    EXPECT_FALSE(ui->WaitFor("[portrait_dragon]").empty());

    // The locked button refuses and says why.
    ui->SendKeys("2");
    EXPECT_FALSE(ui->WaitFor("'Demo/Buttons/Locked' is not interactable").empty()) << ui->Capture();

    ui->SendKeys("1");
    screen = ui->WaitFor("상자를 열었습니다. The box is open.");
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    // Beneath the modal the buttons have no keys.
    EXPECT_NE(screen.find("[·] 상자 열기 Open"), std::string::npos) << screen;
    ui->SendKeys("Escape");
    screen = ui->WaitForAbsence("The box is open.");
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    EXPECT_NE(screen.find("[1] 상자 열기 Open"), std::string::npos) << screen;

    ui->SendKeys("?");
    EXPECT_FALSE(ui->WaitFor("Any key closes this help.").empty()) << ui->Capture();
    ui->SendKeys("x");
    EXPECT_FALSE(ui->WaitForAbsence("Any key closes this help.").empty()) << ui->Capture();

    ui->SendKeys("q");
    EXPECT_FALSE(ui->WaitFor("Quit?").empty()) << ui->Capture();
    ui->SendKeys("n");
    EXPECT_FALSE(ui->WaitForAbsence("Quit?").empty()) << ui->Capture();
    ui->SendKeys("q");
    EXPECT_FALSE(ui->WaitFor("Quit?").empty()) << ui->Capture();
    ui->SendKeys("y");
    screen = ui->WaitFor("tty cooked");
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    EXPECT_NE(screen.find("exit 0"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("┌"), std::string::npos) << screen;
}

TEST_F(UiDemoTest, AMessageBoxAsksAndTheAnswerComesBack) {
    auto ui = Start(80, 24);
    ASSERT_FALSE(ui->WaitFor("[3] 질문 Ask").empty()) << ui->Capture();

    ui->SendKeys("3");
    std::string screen = ui->WaitFor("[y] 예  [n] 아니요");
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    EXPECT_NE(screen.find("용과 싸우시겠습니까? Fight the dragon?"), std::string::npos) << screen;
    // Beneath the box nothing has a key.
    EXPECT_EQ(screen.find("[3] 질문 Ask"), std::string::npos) << screen;
    ui->SendKeys("y");
    screen = ui->WaitFor("답 Answer: 예 Yes");
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    EXPECT_EQ(screen.find("Fight the dragon?"), std::string::npos) << screen;

    // The back key closes the box without an answer; Enter says yes.
    ui->SendKeys("3");
    ASSERT_FALSE(ui->WaitFor("[y] 예  [n] 아니요").empty()) << ui->Capture();
    ui->SendKeys("Escape");
    ASSERT_FALSE(ui->WaitFor("답 Answer: 없음 None").empty()) << ui->Capture();
    ui->SendKeys("3");
    ASSERT_FALSE(ui->WaitFor("[y] 예  [n] 아니요").empty()) << ui->Capture();
    ui->SendKeys("Enter");
    ASSERT_FALSE(ui->WaitFor("답 Answer: 예 Yes").empty()) << ui->Capture();

    ui->SendKeys("q");
    ASSERT_FALSE(ui->WaitFor("Quit?").empty()) << ui->Capture();
    ui->SendKeys("y");
    EXPECT_FALSE(ui->WaitFor("exit 0").empty()) << ui->Capture();
}

TEST_F(UiDemoTest, FillsALargerTerminalAndFollowsAResize) {
    auto ui = Start(120, 40);
    std::string screen = ui->WaitUntil([](const std::string& s) {
        return s.find("[1] 상자 열기 Open") != std::string::npos && s.find("♪ bgm_demo") != std::string::npos;
    });
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    std::vector<std::string> rows = Rows(screen);
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(Columns(rows[0]), 120) << rows[0];
    EXPECT_NE(rows[39].find("♪ bgm_demo"), std::string::npos) << rows[39];

    ui->SendKeys("1");
    screen = ui->WaitFor("The box is open.");
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    // The modal is a box in the middle of the screen.
    rows = Rows(screen);
    int modalRow = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].find("The box is open.") != std::string::npos) modalRow = static_cast<int>(i);
    EXPECT_GT(modalRow, 12);
    EXPECT_LT(modalRow, 28);

    ui->Resize(90, 30);
    screen = ui->WaitUntil([](const std::string& screen) {
        std::vector<std::string> rows = Rows(screen);
        return rows.size() == 30 && Columns(rows[0]) == 90 && rows[29].find("♪ bgm_demo") != std::string::npos &&
               screen.find("The box is open.") != std::string::npos;
    });
    EXPECT_FALSE(screen.empty()) << ui->Capture();
}

TEST_F(UiDemoTest, WorksWithoutColoursAndStopsOnInterrupt) {
    auto ui = Start(80, 24, "vt100");
    std::string screen = ui->WaitFor("[1] 상자 열기 Open");
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    EXPECT_NE(screen.find("Qel UI 데모"), std::string::npos);
    EXPECT_FALSE(HasColours(ui->Capture(TmuxSession::Attributes::With)));

    // Ctrl-C asks the game to stop; it ends normally and puts the terminal back.
    ui->SendKeys("C-c");
    screen = ui->WaitFor("tty cooked");
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    EXPECT_NE(screen.find("exit 0"), std::string::npos) << screen;
}

TEST_F(UiDemoTest, PutsTheTerminalBackWhenItCrashes) {
    auto ui = Start(80, 24);
    ASSERT_FALSE(ui->WaitFor("[1] 상자 열기 Open").empty()) << ui->Capture();
    std::vector<int> children = ui->PaneChildren();
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(kill(children[0], SIGABRT), 0);

    std::string screen = ui->WaitFor("tty cooked");
    ASSERT_FALSE(screen.empty()) << ui->Capture();
    EXPECT_NE(screen.find("exit 134"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("┌"), std::string::npos) << screen;
}

}  // namespace
}  // namespace qel::testing
