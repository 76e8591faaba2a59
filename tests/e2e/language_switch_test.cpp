// Switching the language from Korean to English in the settings dialog during a run: the open
// dialog, the top bar's table texts and the event already on screen change at once, and the
// choice is what the next start of the game reads, after a quit asked in the new language.

#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"

namespace qel::testing {
namespace {

constexpr const char* kSettingsKey = "Qel:Localhost:Settings";

// The title, a touch, the first scenario, the knight, the first fate card: the first event with
// its choices, in Korean.
std::string PlayToFirstEvent(TmuxSession& screen) {
    if (screen.WaitFor("화면을 누르면 시작합니다", 600).empty()) return {};
    screen.SendKeys("Space");
    if (!StartRun(screen)) return {};
    if (screen.WaitFor("운명 카드").empty()) return {};
    screen.SendKeys("1");
    return screen.WaitFor("[1] 늙은 광부의 충고를 듣는다");
}

TEST(LanguageSwitchTest, KoreanToEnglishChangesWhatIsOnScreenAndOutlivesARestart) {
    if (auto reason = GameHarness::Unavailable()) GTEST_SKIP() << *reason;
    GameHarness game;
    TmuxSession& screen = game.Launch();
    const std::string korean = PlayToFirstEvent(screen);
    ASSERT_FALSE(korean.empty()) << screen.Capture();
    EXPECT_TRUE(Shows(korean, "보석 100")) << korean;
    EXPECT_TRUE(Shows(korean, "떠돌이 기사")) << korean;

    screen.SendKeys("o");
    ASSERT_FALSE(screen.WaitFor("[l] 현재 언어 한국어").empty()) << screen.Capture();
    screen.SendKeys("l");
    const std::string question = screen.WaitFor("다음 언어로 변경하시겠습니까?");
    ASSERT_FALSE(question.empty()) << screen.Capture();
    EXPECT_TRUE(Shows(question, "English")) << question;
    screen.SendKeys("y");

    // The dialog that stays open redraws in the new language.
    const std::string dialog = screen.WaitFor("[l] Language English");
    ASSERT_FALSE(dialog.empty()) << screen.Capture();
    for (const char* text : {"Settings", "[1] Music Off", "[x] Give Up"}) {
        EXPECT_TRUE(Shows(dialog, text)) << text << "\n" << dialog;
    }
    EXPECT_FALSE(Shows(dialog, "설정 ─")) << dialog;
    EXPECT_NE(game.StoredSetting(kSettingsKey).find(R"("_languageCode":"English")"), std::string::npos)
        << game.StoredSetting(kSettingsKey);

    // Behind it: table texts (the character, the gem caption) and the event's paragraphs and
    // choices, including the reasons of the greyed ones.
    screen.SendKeys("Escape");
    const std::string event = screen.WaitFor("[1] Listen to the old miner's advice");
    ASSERT_FALSE(event.empty()) << screen.Capture();
    for (const char* text : {"Gems 100", "Wandering Knight", "It is the third night since the Great Lamp",
                             "+ Gold", "Needs 3 runs played", "[4] Light the lantern without a word"}) {
        EXPECT_TRUE(Shows(event, text)) << text << "\n" << event;
    }
    for (const char* text : {"떠돌이 기사", "마을 광장", "늙은 광부", "골드"}) {
        EXPECT_FALSE(Shows(event, text)) << text << "\n" << event;
    }

    // The choice keeps working in the new language: the event goes on.
    screen.SendKeys("1");
    const std::string next = screen.WaitFor("If you hear the floor booming");
    ASSERT_FALSE(next.empty()) << screen.Capture();

    // q asks in English, saves the run and quits; the next start reads English from the first
    // screen on, and the saved run comes back in English at its event.
    screen.SendKeys("q");
    ASSERT_FALSE(screen.WaitFor("Quit?").empty()) << screen.Capture();
    screen.SendKeys("y");
    ASSERT_FALSE(screen.WaitFor("exit 0", 300).empty()) << screen.Capture();
    TmuxSession& again = game.Launch();
    const std::string title = again.WaitFor("Touch the screen to start", 600);
    ASSERT_FALSE(title.empty()) << again.Capture();
    EXPECT_FALSE(Shows(title, "화면을 누르면")) << title;
    again.SendKeys("Space");
    const std::string resumed = again.WaitFor("Wandering Knight", 600);
    ASSERT_FALSE(resumed.empty()) << again.Capture();
    EXPECT_TRUE(Shows(resumed, "Gems 100")) << resumed;
    EXPECT_FALSE(Shows(resumed, "떠돌이 기사")) << resumed;
    EXPECT_NE(game.StoredSetting(kSettingsKey).find(R"("_languageCode":"English")"), std::string::npos);
    ASSERT_FALSE(PlayUntil(again, "Listen to the old miner's advice").empty()) << again.Capture();
}

}  // namespace
}  // namespace qel::testing
