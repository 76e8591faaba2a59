// Rows of columns, declared keys, motion and the small-terminal notice, read from the
// terminal test driver's screen.

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/term/terminal_driver.h"
#include "platform/ui/button.h"
#include "platform/ui/panel.h"
#include "platform/ui/scene.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/tween_shortcuts.h"
#include "term_fixture.h"

namespace qel::platform::term {
namespace {

using ui::Node;
using ui::TemplateBuilder;

void ExpectGolden(const std::string& screen, const std::string& name) {
    // An empty string means that the screen matches. ADD_FAILURE records a mismatch without ending
    // the test, so a later size is still compared.
    std::string difference = CompareWithGolden(
        screen, std::filesystem::path(QEL_SOURCE_DIR) / "tests/platform/term/golden" / (name + ".txt"));
    if (!difference.empty()) ADD_FAILURE() << difference;
}

class LayoutTest : public testing::Utf8Test {
  protected:
    // The tests do not hand their nodes to the driver; what they build under Node::Create simply
    // appears on its screen. Each test gets a new fixture and with it a new driver.
    TerminalDriver term;

    // Three reward cards in a row of columns.
    void BuildCards() {
        TemplateBuilder screen(Node::Create("Rewards"));
        screen.AddText("Title", "<b>전리품을 하나 고르세요</b>");
        TemplateBuilder cards = screen.AddColumns("Cards", 30);
        const char* names[] = {"화염 베기", "늑대 이빨", "체력 +20"};
        const char* lines[] = {"적에게 공격력의 130% 피해, 화상 2 부여", "매 턴 10% 확률로 출혈 1", "능력치"};
        for (int i = 0; i < 3; ++i) {
            TemplateBuilder card = cards.AddColumn("Card" + std::to_string(i));
            card.AddImage("Icon", "icon_" + std::to_string(i));
            card.AddText("Name", names[i]);
            card.AddText("Text", lines[i]);
            card.AddButton("Pick", "고르기");
        }
        TemplateBuilder buttons = screen.AddRow("Buttons");
        // These two declare their own keys, while the Pick buttons above declare none and are
        // reached by number.
        buttons.AddButton("Refresh", "새로고침 (보석 10)", U"g");
        buttons.AddButton("Skip", "포기", U"x");
    }
};

// The nodes are built once and drawn at both widths, so the second picture also shows that a
// resize lays the same nodes out again.
TEST_F(LayoutTest, ARowOfColumnsStandsSideBySideWhenWideAndStacksWhenNarrow) {
    BuildCards();
    term.Resize(120, 24);
    ExpectGolden(term.ScreenText(), "cards_120");
    term.Resize(80, 24);
    ExpectGolden(term.ScreenText(), "cards_80");
}

TEST_F(LayoutTest, DeclaredKeysPressTheirButtonsAndNumbersStayPut) {
    std::vector<std::string> pressed;
    TemplateBuilder box(Node::Create("Box"));
    box.AsPanel();
    // The explicit return type keeps the reference; without it the lambda would return a Button by
    // value. The listener copies the name pointer because the parameter is gone when a click
    // comes, while pressed belongs to the test and is taken by reference.
    auto add = [&](const char* name, const char* label, std::u32string keys) -> ui::Button& {
        ui::Button& button = box.AddButton(name, label, std::move(keys));
        button.AddClickListener([&pressed, name] { pressed.emplace_back(name); });
        return button;
    };
    ui::Button& hidden = add("First", "첫째", U"");
    add("Second", "둘째", U"");
    // Two keys for one button: y and Enter both press it, hence Yes twice in the expected list.
    add("Yes", "예", {U'y', ui::Button::kEnterKey});
    add("Skip", "건너뛰기", U"s");
    // Hidden before the screen is first read, so the number has to come from the button's place
    // among its siblings and not from an earlier picture.
    hidden.GetNode().SetActive(false);

    std::string screen = term.ScreenText();
    // The hidden first button keeps its number: the second stays [2].
    EXPECT_NE(screen.find("[2] 둘째"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[y] 예"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[s] 건너뛰기"), std::string::npos) << screen;
    term.Press(U'2');
    term.Press(U'y');
    term.PressEnter();
    term.Press(U's');
    term.Press(U'1');  // belongs to the hidden button: nothing
    EXPECT_EQ(pressed, (std::vector<std::string>{"Second", "Yes", "Yes", "Skip"}));

    hidden.GetNode().SetActive(true);
    screen = term.ScreenText();
    EXPECT_NE(screen.find("[1] 첫째"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[2] 둘째"), std::string::npos) << screen;
}

TEST_F(LayoutTest, MovesShakesAndScalesShowWhileTheyRun) {
    TemplateBuilder screen(Node::Create("Battle"));
    TemplateBuilder fighters = screen.AddColumns("Fighters", 30);
    TemplateBuilder monster = fighters.AddColumn("Monster");
    ui::Text& name = monster.AddText("Name", "늪지 트롤");
    TemplateBuilder player = fighters.AddColumn("Player");
    ui::Text& knight = player.AddText("Name", "떠돌이 기사");
    term.Resize(120, 24);

    // Finds the cell where the text starts, or returns null. A match in a row is a byte offset,
    // which is no column in UTF-8, so the part before it is measured with TextWidth: behind one
    // Hangul syllable the offset is 3 but the column 2. The walk then adds up cell widths,
    // skipping cells of width 0, until it reaches that column.
    auto cellOf = [&](std::string_view text) -> const Cell* {
        // Called for its effect, not its text: the cells read below must show the current state.
        term.ScreenText();
        const Screen& s = term.GetScreen();
        for (int y = 0; y < s.Height(); ++y) {
            std::string row = s.RowText(y);
            size_t at = row.find(text);
            if (at == std::string::npos) continue;
            int column = TextWidth(row.substr(0, at));
            for (int x = 0, seen = 0; x < s.Width(); ++x) {
                if (s.At(x, y).width == 0) continue;
                if (seen == column) return &s.At(x, y);
                seen += s.At(x, y).width;
            }
        }
        return nullptr;
    };
    const Cell* rest = cellOf("늪지 트롤");
    ASSERT_NE(rest, nullptr);
    // A baseline: without it the later checks for Reverse and Bold could pass on a style the name
    // had all along.
    EXPECT_EQ(rest->style.attrs & (Attr::Reverse | Attr::Bold), 0);

    ui::Shake(name.GetNode(), 0.5, 5);
    term.Ui().StepFrames(1);
    const Cell* shaken = cellOf("늪지 트롤");
    EXPECT_NE(shaken->style.attrs & Attr::Reverse, 0);
    ui::MoveLocalX(knight.GetNode(), 10, 0.5);
    term.Ui().StepFrames(1);
    const Cell* moved = cellOf("떠돌이 기사");
    ASSERT_NE(moved, nullptr);
    // One second outlasts both half-second tweens, so the signs of motion must be gone afterwards.
    term.Ui().StepSeconds(1);
    EXPECT_EQ(cellOf("늪지 트롤")->style.attrs & Attr::Reverse, 0);
    const Cell* back = cellOf("떠돌이 기사");
    // The earlier pointer serves as a position here, not for its content. The difference counts
    // cells, which are columns as long as both lie in one row of the same screen, so no resize may
    // come between. During the move the name stood 2 columns further right than after it.
    EXPECT_EQ(moved - back, 2);
    ui::ScaleTo(name.GetNode(), 1.2f, 0.5);
    term.Ui().StepFrames(1);
    EXPECT_NE(cellOf("늪지 트롤")->style.attrs & Attr::Bold, 0);
}

TEST_F(LayoutTest, AListScrollsAndAPanelTitleSitsInTheTopEdge) {
    TemplateBuilder box(Node::Create("Log"));
    box.AsPanel();
    box.AddTitle("Title", "기록 Log");
    TemplateBuilder list = box.AddList("Lines");
    for (int i = 1; i <= 40; ++i) list.AddText("Line", "줄 " + std::to_string(i));
    std::string screen = term.ScreenText();
    EXPECT_NE(screen.find("┌ 기록 Log ─"), std::string::npos) << screen;
    EXPECT_NE(screen.find("│ 줄 1 "), std::string::npos) << screen;
    EXPECT_EQ(screen.find("줄 40"), std::string::npos) << screen;
    EXPECT_NE(screen.find("▼"), std::string::npos) << screen;
    // Two pages are enough to bring the last of the 40 lines into view; the arrow up then tells
    // that lines are hidden above.
    term.Press(Key{KeyCode::PageDown});
    term.Press(Key{KeyCode::PageDown});
    screen = term.ScreenText();
    EXPECT_NE(screen.find("줄 40"), std::string::npos) << screen;
    EXPECT_NE(screen.find("▲"), std::string::npos) << screen;
}

TEST_F(LayoutTest, ATooSmallTerminalSaysTheSizeItNeeds) {
    TemplateBuilder(Node::Create("Screen")).AddText("Title", "안녕");
    term.Resize(15, 4);
    // The notice replaces the screen's own text and is itself wrapped to 15 columns: "small:"
    // would stretch the first line to 19, while the last line fits with 14.
    EXPECT_EQ(term.ScreenText(), "Terminal too\nsmall: needs\n20x5, has 15x4\n");
}

}  // namespace
}  // namespace qel::platform::term
