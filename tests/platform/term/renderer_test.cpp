/*
 * Builds small UI scenes, draws them with the renderer into an in-memory grid of cells, and
 * compares the grid with text pictures or single cells with expected styles. Keys go the other
 * way: a key handed to the renderer clicks buttons, scrolls, opens overlays or sets the scene's
 * input flags. The scene, the renderer and the screen are shared within a test, so a change to the
 * scene or a key press shows on the screen only after another render. The last row of the screen
 * is the status bar, and the rows above it hold the boxes.
 */
#include "platform/term/renderer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_sink.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/blocker.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "platform/ui/typewriter.h"
#include "term_fixture.h"

namespace qel::platform::term {
namespace {

using ui::Node;

// Nodes made with Node::Create are not passed to the renderer; it finds them through the scene of
// the driver held here, so the driver must exist before a test creates its first node.
class RendererTest : public testing::Utf8Test {
  protected:
    ui::HeadlessDriver ui;
    Renderer renderer;
    Screen screen{40, 12};

    // Redraws the current scene into the shared screen. Tests often ignore the returned text and
    // call this just to refresh the cells that Find and RowText read.
    std::string Render() {
        renderer.Render(ui.GetScene(), screen);
        return screen.Text();
    }
    // The screen without its status bar.
    std::string RenderArea() {
        // Text() joins the rows with newlines and puts none after the last, so cutting at the last
        // newline removes exactly the status bar row.
        std::string text = Render();
        return text.substr(0, text.rfind('\n'));
    }
    static ui::Text& AddText(Node& parent, std::string name, std::string text) {
        return ui::TemplateBuilder(parent).AddText(std::move(name), std::move(text));
    }
    static ui::Button& AddButton(Node& parent, std::string name, std::string label) {
        return ui::TemplateBuilder(parent).AddButton(std::move(name), std::move(label));
    }
    // The cell where the text first appears on the screen.
    const Cell* Find(std::string_view text) const {
        // Searches row by row from the top and takes the first match in a row, so a text that
        // occurs twice is found at its upper, then left, place. The result points into the
        // screen's own cells and shows whatever the next render writes there.
        for (int y = 0; y < screen.Height(); ++y) {
            std::string row = screen.RowText(y);
            size_t at = row.find(text);
            if (at == std::string::npos) continue;
            // The match is a byte offset, which is not a column in UTF-8 text. For "Title" in "│
            // 제목 Title" the prefix is 1 + 1 + 4 + 1 = 7 columns wide, and the loop below stops at
            // the cell in column 7.
            int x = TextWidth(row.substr(0, at));
            // RowText skips the right halves of wide characters; count them back.
            for (int column = 0, seen = 0; column < screen.Width(); ++column) {
                if (screen.At(column, y).width == 0) continue;
                if (seen == x) return &screen.At(column, y);
                seen += screen.At(column, y).width;
            }
        }
        // Null means the text is on no row, or is split over two by wrapping. The tests for hidden
        // text rely on this result.
        return nullptr;
    }
    void Press(char32_t c) { renderer.HandleKey(Key::Char(c), ui.GetScene()); }
};

TEST_F(RendererTest, DrawsTextsImagesBarsAndButtonsInABox) {
    Node& root = Node::Create("Screen");
    AddText(root, "Title", "<b>제목</b> Title");
    AddText(root, "Body", "This is a long line that wraps inside the box.");
    root.AddChild("Icon").AddComponent<ui::Image>("icon");
    root.AddChild("Background").AddComponent<ui::Image>();  // no sprite: nothing to show
    // A filled image becomes a bar: half of its 26 cells are solid, 13 of each kind, followed by
    // the percentage.
    root.AddChild("Hp").AddComponent<ui::Image>("hp", ui::Image::Type::Filled).SetFillAmount(0.5f);
    AddButton(root, "Ok", "확인");
    AddButton(root, "No", "취소").SetInteractable(false);

    EXPECT_EQ(RenderArea(),
              "┌──────────────────────────────────────┐\n"
              "│ 제목 Title                           │\n"
              "│ This is a long line that wraps       │\n"
              "│ inside the box.                      │\n"
              "│ [icon]                               │\n"
              "│ [hp] █████████████░░░░░░░░░░░░░ 50%  │\n"
              "│                                      │\n"
              "│ [1] 확인                             │\n"
              "│ [2] 취소                             │\n"
              "│                                      │\n"
              "└──────────────────────────────────────┘");
    // Find gives the first cell of the match, so each check here samples one cell. The bold tag
    // must end with its own word and not reach "Title" after it.
    EXPECT_EQ(Find("제목")->style.attrs, Attr::Bold);
    EXPECT_EQ(Find("Title")->style.attrs, 0);
    EXPECT_EQ(Find("[1]")->style.attrs, Attr::Bold);
    EXPECT_EQ(Find("확인")->style.attrs, 0);
    // The button that cannot be pressed keeps its key but is dimmed.
    EXPECT_EQ(Find("[2]")->style.attrs, Attr::Dim);
    EXPECT_EQ(Find("취소")->style.attrs, Attr::Dim);
}

TEST_F(RendererTest, RichTextBecomesAttributesAndColours) {
    Node& root = Node::Create("Screen");
    AddText(root, "Styled", "<i>it</i> <s>gone</s> <color=#FF0000FF>red</color> <link=\"a\">here</link>");
    AddText(root, "White", "white").SetColor(ui::Color::White());
    // An alpha of 0.3 cannot be drawn in a terminal, so it turns into Dim, while the colour
    // channels are scaled to bytes: 0.2 * 255 = 51 and 0.6 * 255 = 153.
    AddText(root, "Faint", "faint").SetColor({0.2f, 0.6f, 1, 0.3f});
    Node& ghost = root.AddChild("Ghost");
    // The group's zero alpha applies to the nodes below it, so the text is left out although its
    // own colour is opaque.
    ghost.AddComponent<ui::CanvasGroup>(0);
    AddText(ghost, "Text", "invisible");
    Render();

    EXPECT_EQ(Find("it")->style.attrs, Attr::Italic);
    EXPECT_EQ(Find("gone")->style.attrs, Attr::Strike);
    EXPECT_EQ(Find("red")->style.fg, Rgb(255, 0, 0));
    EXPECT_EQ(Find("here")->style.attrs, Attr::Underline);
    // White text takes the terminal's default foreground instead of an explicit RGB white.
    EXPECT_EQ(Find("white")->style.fg, kDefaultColor);
    EXPECT_EQ(Find("faint")->style, (Style{Attr::Dim, Rgb(51, 153, 255)}));
    EXPECT_EQ(Find("invisible"), nullptr);
}

TEST_F(RendererTest, TypewriterHiddenTextKeepsItsPlace) {
    Node& root = Node::Create("Screen");
    Node& story = root.AddChild("Story");
    story.AddComponent<ui::Text>();
    auto& typewriter = story.AddComponent<ui::Typewriter>();
    typewriter.SetTextHidden("첫째 줄은 길어서 다음 줄로 넘어갑니다 <b>bold</b> end");
    AddText(root, "After", "after");
    // Hidden text is still wrapped and still takes its two rows. If it took no space, "after"
    // would jump down when the text is revealed.
    std::string hidden = RenderArea();
    EXPECT_EQ(hidden.find("첫째"), std::string::npos);
    const Cell* after = Find("after");
    ASSERT_NE(after, nullptr);

    typewriter.ShowAll();
    Render();
    // Compares the addresses of cells, not their contents: the word must be at the same row and
    // column as before the reveal.
    EXPECT_EQ(Find("after"), after);
    // Borders and margins leave 36 of the 40 columns. The first five words take 26, and a space
    // plus the next word would make 37, so the break falls there.
    EXPECT_EQ(screen.RowText(1), "│ 첫째 줄은 길어서 다음 줄로           │");
    EXPECT_EQ(screen.RowText(2), "│ 넘어갑니다 bold end" + std::string(18, ' ') + "│");
    EXPECT_EQ(Find("bold")->style.attrs, Attr::Bold);
}

TEST_F(RendererTest, PanelsAreBoxesAndOnlyTheTopmostIsLive) {
    Node& screenRoot = Node::Create("Screen");
    AddButton(screenRoot, "Start", "시작");
    Node& dialog = Node::Create("Dialog");
    dialog.AddComponent<ui::Panel>();
    dialog.AddComponent<ui::Blocker>();
    AddText(dialog, "Message", "정말 나갈까요?");
    bool yes = false;
    AddButton(dialog, "Yes", "예").AddClickListener([&] { yes = true; });

    // Just the topmost box hands out keys. The covered button shows a dot in place of its number,
    // and numbering starts again at 1 inside the dialog.
    EXPECT_EQ(RenderArea(),
              "┌──────────────────────────────────────┐\n"
              "│ [·] 시작                             │\n"
              "│                                      │\n"
              "│    ┌────────────────────────────┐    │\n"
              "│    │ 정말 나갈까요?             │    │\n"
              "│    │                            │    │\n"
              "│    │ [1] 예                     │    │\n"
              "│    └────────────────────────────┘    │\n"
              "│                                      │\n"
              "│                                      │\n"
              "└──────────────────────────────────────┘");
    // Beneath the live box everything is dimmed and loses its colours.
    EXPECT_TRUE(screen.At(0, 0).style.attrs & Attr::Dim);
    EXPECT_TRUE(Find("시작")->style.attrs & Attr::Dim);
    EXPECT_FALSE(Find("정말")->style.attrs & Attr::Dim);

    // Both boxes have a first button, but the key goes to the one in the live dialog.
    Press(U'1');
    EXPECT_TRUE(yes);
    dialog.SetActive(false);
    // With the dialog inactive the screen below is the topmost box again, and this render gives
    // its button the number 1 back.
    Render();
    EXPECT_NE(Find("[1] 시작"), nullptr);
}

TEST_F(RendererTest, KeysPressButtonsAndSetTheFramesInput) {
    Node& root = Node::Create("Screen");
    std::vector<std::string> clicks;
    AddButton(root, "A", "a").AddClickListener([&] { clicks.push_back("a"); });
    AddButton(root, "Locked", "locked").SetInteractable(false);
    // Keys run 1 to 9 and then a, b, c. Button A is 1, Locked is 2, B0 to B6 are 3 to 9, and B7 is
    // a. The locked button uses up a key, which is why a reaches B7 and not B8.
    for (int i = 0; i < 10; ++i)
        AddButton(root, "B" + std::to_string(i), "b").AddClickListener([&, i] {
            clicks.push_back("b" + std::to_string(i));
        });
    // Twenty rows less the status bar and two borders leave 17, enough to show all twelve buttons
    // at once.
    screen.Resize(50, 20);
    Render();

    Press(U'1');
    Press(U'a');  // the tenth button
    Press(U'd');  // past the twelfth and last: nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b7"}));
    Press(U'x');
    EXPECT_EQ(renderer.Notice(), "");

    // A press on a locked button runs no click; it leaves a notice with the node's path, which the
    // status bar shows after the next render. The following key clears it.
    Press(U'2');
    EXPECT_EQ(renderer.Notice(), "'Screen/Locked' is not interactable");
    EXPECT_EQ(clicks.size(), 2u);
    Render();
    EXPECT_NE(screen.RowText(screen.Height() - 1).find("'Screen/Locked' is not interactable"), std::string::npos);
    Press(U' ');
    EXPECT_EQ(renderer.Notice(), "");

    // This refers to the scene's live input, so the later checks see changes made by HandleKey and
    // StepFrames. The flags stay set until a frame has run.
    ui::FrameInput& input = ui.GetScene().Input();
    EXPECT_TRUE(input.pointerPressed);
    renderer.HandleKey(Key{KeyCode::Escape}, ui.GetScene());
    EXPECT_TRUE(input.backPressed);
    ui.StepFrames(1);
    EXPECT_FALSE(input.backPressed);
    EXPECT_FALSE(input.pointerPressed);
}

TEST_F(RendererTest, ArrowsAndPagesScrollTheLiveScrollView) {
    Node& root = Node::Create("Screen");
    AddText(root, "Title", "목록");
    Node& list = root.AddChild("List");
    auto& scroll = list.AddComponent<ui::ScrollRect>();
    Node& content = list.AddChild("Content");
    scroll.SetContent(&content);
    for (int i = 1; i <= 12; ++i) AddText(content, "Item", "item " + std::to_string(i));
    // The list can scroll by 12 - 6 = 6 rows, so one row is a sixth of the normalized position,
    // where 1 is the top and 0 the bottom.
    screen.Resize(30, 10);  // 7 content rows: the title and 6 of 12 items

    Render();
    EXPECT_EQ(screen.RowText(2), "│ item 1                     │");
    // An arrow replaces the right border on the last list row while items remain below, and on the
    // first list row while items remain above.
    EXPECT_EQ(screen.RowText(7), "│ item 6                     ▼");

    renderer.HandleKey(Key{KeyCode::Down}, ui.GetScene());
    Render();
    EXPECT_EQ(scroll.VerticalNormalizedPosition(), 1 - 1.0f / 6);
    EXPECT_EQ(screen.RowText(2), "│ item 2                     ▲");

    // A page is five rows, one less than the six shown, so one item stays in view. From offset 1
    // the first key reaches the end at 6, and the second must stay there.
    renderer.HandleKey(Key{KeyCode::PageDown}, ui.GetScene());
    renderer.HandleKey(Key{KeyCode::PageDown}, ui.GetScene());
    Render();
    EXPECT_EQ(scroll.VerticalNormalizedPosition(), 0);
    EXPECT_EQ(screen.RowText(7), "│ item 12                    │");

    renderer.HandleKey(Key{KeyCode::PageUp}, ui.GetScene());
    Render();
    EXPECT_EQ(screen.RowText(2), "│ item 2                     ▲");
    // The title is outside the scroll view, so it keeps its row while the items move.
    EXPECT_EQ(screen.RowText(1), "│ 목록                       │");
}

TEST_F(RendererTest, HelpAndQuitOverlaysTakeTheNextKey) {
    Node& root = Node::Create("Screen");
    bool clicked = false;
    AddButton(root, "A", "a").AddClickListener([&] { clicked = true; });
    Render();

    // An open overlay takes the next key for itself, so the 1 below closes the help and must not
    // reach button A.
    Press(U'?');
    EXPECT_EQ(renderer.CurrentOverlay(), Renderer::Overlay::Help);
    EXPECT_NE(Render().find("Any key closes this help."), std::string::npos);
    Press(U'1');  // closes the help, presses nothing
    EXPECT_EQ(renderer.CurrentOverlay(), Renderer::Overlay::None);
    EXPECT_FALSE(clicked);

    Press(U'q');
    EXPECT_EQ(renderer.CurrentOverlay(), Renderer::Overlay::ConfirmQuit);
    EXPECT_NE(Render().find("Quit?"), std::string::npos);
    Press(U'n');
    EXPECT_FALSE(renderer.QuitRequested());
    // The n dismissed the question without quitting, so it has to be opened again before y can
    // confirm it.
    Press(U'q');
    Press(U'y');
    EXPECT_TRUE(renderer.QuitRequested());
}

TEST_F(RendererTest, StatusBarNamesTheMusicAndFitsTheHints) {
    AudioSink sink([] { return 0.0; });
    // The renderer is not handed the sink; the scope is what makes this sink the one it reports
    // on.
    AudioSink::Scope scope(sink);
    sink.Clips().Register("bgm_title", 60);
    Render();
    EXPECT_EQ(screen.RowText(11), " ♪ —           ? keys  q quit  Esc back ");
    {
        // The source lives in this inner block, so it is gone before the last render, where the
        // bar shows the dash again.
        AudioSource music("music", sink);
        music.SetClip("bgm_title");
        music.Play();
        Render();
        EXPECT_EQ(screen.RowText(11).find(" ♪ bgm_title  "), 0u);
        EXPECT_EQ(screen.At(0, 11).style.attrs, Attr::Reverse);
    }
    screen.Resize(20, 5);
    Render();
    // Twenty columns have no room for all the hints; the one for the key help is kept and the
    // others are dropped.
    EXPECT_EQ(screen.RowText(4), " ♪ —         ? keys ");
}

}  // namespace
}  // namespace qel::platform::term
