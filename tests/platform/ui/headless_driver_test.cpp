/*
 * Drives a UI scene without a display: tests build nodes, step frames by hand and read the result
 * from a text dump or from the nodes. Input helpers run a frame themselves, and code hooked to the
 * update phase sees the input during that frame. Further tests build nodes from registered
 * templates, swap whole screens through the asset loader, and check the positions set by layout
 * groups and scroll views. Templates go into a registry that is shared by default, so tests that
 * use it must remove their entries.
 */
#include "platform/ui/headless_driver.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "platform/ui/blocker.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/object_template.h"
#include "platform/ui/panel.h"
#include "platform/ui/particle.h"
#include "platform/ui/screen_host.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace qel::platform::ui {
namespace {

TEST(HeadlessDriverTest, DumpShowsTheVisibleTreeInDrawOrder) {
    HeadlessDriver ui;
    Node& screen = Node::Create("Screen");
    Node& back = screen.AddChild("Background");
    back.AddComponent<Image>("bg_forest");
    Node& dialog = screen.AddChild("Dialog");
    dialog.AddComponent<Panel>();
    dialog.AddComponent<CanvasGroup>(0.5f);
    // The dump leaves out the rich text tags and escapes line breaks and quotes, so each node
    // stays on one line.
    dialog.AddChild("Title").AddComponent<Text>("<b>알림</b>\n\"ok\"");
    Node& ok = dialog.AddChild("Ok");
    ok.AddComponent<Button>().SetInteractable(false);
    ok.AddChild("Label").AddComponent<Text>("확인");
    Image& bar = dialog.AddChild("Bar").AddComponent<Image>("hp", Image::Type::Filled);
    // Shown with two decimals, so 0.256 appears as 0.26.
    bar.SetFillAmount(0.256f);
    bar.SetAlpha(0.3f);
    dialog.AddChild("Glow").AddComponent<Particle>().Play();
    // An inactive node is missing from the dump altogether, while a node whose component is merely
    // disabled, like "Quiet" below, keeps its line with nothing after the name.
    dialog.AddChild("Hidden").SetActive(false);
    Text& off = dialog.AddChild("Quiet").AddComponent<Text>("not drawn");
    off.SetEnabled(false);
    screen.AddChild("Modal").AddComponent<Blocker>();
    ScrollRect& scroll = screen.AddChild("Scroll").AddComponent<ScrollRect>();
    scroll.SetVerticalNormalizedPosition(0.5f);

    EXPECT_EQ(ui.Dump(),
              "Screen\n"
              "  Background image=bg_forest\n"
              "  Dialog panel group=0.50\n"
              "    Title text=\"알림\\n\\\"ok\\\"\"\n"
              "    Ok button=off\n"
              "      Label text=\"확인\"\n"
              "    Bar image=hp fill=0.26 alpha=0.30\n"
              "    Glow particle=playing\n"
              "    Quiet\n"
              "  Modal blocker\n"
              "  Scroll scroll v=0.50\n");
    // Taking a dump must not change the scene, so two in a row are equal.
    EXPECT_EQ(ui.Dump(), ui.Dump());
}

TEST(HeadlessDriverTest, BackAndTapLastOneFrame) {
    HeadlessDriver ui;
    std::vector<std::pair<bool, bool>> seen;
    auto subscription = ui.Loop().OnPhase(Phase::Update, [&] {
        seen.emplace_back(ui.GetScene().Input().backPressed, ui.GetScene().Input().pointerPressed);
    });
    ui.Back();
    ui.Tap();
    ui.StepFrames(1);
    // Back and Tap each ran a frame of their own, so one explicit step makes three entries.
    // Neither flag carries over into the next frame.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}}));
}

TEST(HeadlessDriverTest, TapTextPointsAtACharacterForOneFrame) {
    HeadlessDriver ui;
    Text& text = Node::Create("Note").AddComponent<Text>("go <link=url>there</link>");
    std::string hit;
    auto subscription = ui.Loop().OnPhase(Phase::Update, [&] {
        PointerOver& pointer = ui.GetScene().Pointer();
        // The update phase runs on every frame, so frames without a press on a node are skipped.
        if (!ui.GetScene().Input().pointerPressed || !pointer.node) return;
        if (const TextLink* link = pointer.node->GetComponent<Text>()->LinkAt(pointer.character)) hit = link->id;
    });
    // The index counts shown characters, not tags: in "go there" index 4 is the h, which lies
    // inside the link.
    EXPECT_TRUE(ui.TapText("Note", 4));
    EXPECT_EQ(hit, "url");
    // The pointer is cleared once the frame is over. A path that finds no node gives false instead
    // of an error.
    EXPECT_FALSE(ui.GetScene().Pointer().node);
    EXPECT_FALSE(ui.TapText("Nowhere", 0));
    (void)text;
}

TEST(HeadlessDriverTest, StepSecondsRunsWholeFrames) {
    HeadlessDriver ui;
    // The default frame is a sixtieth of a second, so half a second is 30 frames. The 0.01 seconds
    // below are less than one frame but still run a whole one.
    ui.StepSeconds(0.5);
    EXPECT_EQ(ui.Loop().FrameCount(), 30u);
    ui.StepSeconds(0.01);
    EXPECT_EQ(ui.Loop().FrameCount(), 31u);
    EXPECT_TRUE(ui.StepUntil([&] { return ui.Loop().FrameCount() == 40; }));
}

// Counts its OnCreate calls, which shows when a component really comes to life.
class Box : public Component {
  public:
    int created = 0;

  protected:
    void OnCreate() override { ++created; }
};

TEST(ObjectTemplateTest, BuildsOutOfSightAndKeepsTheTemplatesActiveFlag) {
    HeadlessDriver ui;
    NodeTemplates::Register("Dialogs/Box", [](Node& root) {
        root.AddComponent<Box>();
        root.AddComponent<Panel>();
        root.AddChild("Title").AddComponent<Text>("box");
        // The builder's own choice to be inactive must survive: the instance arrives hidden, and
        // its components are not created until it is first shown.
        root.SetActive(false);
    });
    NodeTemplates::Register("Badge", [](Node& root) { root.AddComponent<Image>("badge"); });
    Node& canvas = Node::Create("Canvas");

    Box& box = ObjectTemplate<Box>("Dialogs/Box").Instantiate(&canvas);
    // The node is named after the last part of the address, "Dialogs/Box" giving "Box".
    EXPECT_EQ(box.GetNode().Name(), "Box");
    EXPECT_EQ(box.GetNode().Parent(), &canvas);
    EXPECT_FALSE(box.GetNode().ActiveSelf());
    EXPECT_EQ(box.created, 0);  // created when first shown
    box.GetNode().SetActive(true);
    EXPECT_EQ(box.created, 1);

    // Without a parent the instance becomes a root of the scene, placed after the existing ones.
    Image& badge = ObjectTemplate<Image>("Badge").Instantiate(nullptr);
    EXPECT_TRUE(badge.GetNode().ActiveInHierarchy());
    EXPECT_EQ(ui.GetScene().Roots().back(), &badge.GetNode());

    // The three failures below are a missing component, an unknown address and a builder that
    // throws halfway. Each must destroy what it had built, so the count of live nodes has to come
    // back to this value.
    const size_t before = Node::LiveCount();
    EXPECT_THROW(ObjectTemplate<Box>("Badge").Instantiate(&canvas), InvalidCastError);
    EXPECT_THROW(ObjectTemplate<Box>("Missing").Instantiate(&canvas), KeyNotFoundError);
    NodeTemplates::Register("Broken", [](Node& root) {
        root.AddChild("Part");
        throw InvalidOperationError("no");
    });
    EXPECT_THROW(NodeTemplates::Instantiate("Broken", &canvas), InvalidOperationError);
    EXPECT_EQ(Node::LiveCount(), before);
    EXPECT_EQ(canvas.ChildCount(), 1u);
    // These went into the shared registry, which outlives the test, so they are removed by hand.
    for (const char* address : {"Dialogs/Box", "Badge", "Broken"}) TemplateRegistry::Shared().Unregister(address);
}

TEST(ScreenHostTest, LoadingAScreenReplacesTheRootOfThePreviousOne) {
    HeadlessDriver ui;
    // A registry of its own keeps these screens out of the shared one. It is declared before the
    // loader that is given its address, so it is destroyed after it.
    TemplateRegistry templates;
    AssetLoader::Options options;
    options.templates = &templates;
    AssetLoader loader(options);
    ScreenHost host(loader, ui.GetScene());
    NodeTemplates::Register(
        "Screens/Title", [](Node& root) { root.AddChild("Logo"); }, templates);
    NodeTemplates::Register(
        "Screens/Main", [](Node& root) { root.AddChild("Board"); }, templates);
    host.RegisterScreen("title", "Screens/Title");
    host.RegisterScreen("main", "Screens/Main");
    Node& overlay = Node::Create("Overlay");  // not a screen: stays

    loader.LoadScreen("title");
    // The new root is looked for only after a frame has run, since LoadScreen alone is not
    // expected to finish the change.
    ui.StepFrames(1);
    ASSERT_NE(host.CurrentRoot(), nullptr);
    EXPECT_NE(ui.Find("Title/Logo"), nullptr);
    // Both screens consist of a root and one child, so an equal count after the switch shows that
    // the old screen is entirely gone and the overlay is still there.
    const size_t nodes = ui.GetScene().NodeCount();

    loader.LoadScreen("main");
    ui.StepFrames(1);
    EXPECT_EQ(ui.Find("Title"), nullptr);
    EXPECT_NE(ui.Find("Main/Board"), nullptr);
    EXPECT_EQ(ui.GetScene().NodeCount(), nodes);
    EXPECT_EQ(ui.GetScene().Roots().front(), &overlay);
}

TEST(LayoutGroupTest, RebuildLaysOutInnerGroupsFirst) {
    HeadlessDriver ui;
    Node& column = Node::Create("Column");
    column.SetSize({100, 0});
    auto& outer = column.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical);
    outer.SetSpacing(2);
    outer.SetPadding({0, 0, 1, 1});
    Node& header = column.AddChild("Header");
    header.SetSize({100, 10});
    Node& row = column.AddChild("Row");
    auto& inner = row.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical);
    for (int i = 0; i < 3; ++i) row.AddChild("Line").SetSize({100, 5});
    // An inactive child takes neither height nor spacing, so it does not appear in the sums below.
    column.AddChild("Gone").SetActive(false);

    // Gives the row a height of 15 first, so the next line can make that height stale.
    inner.Rebuild();
    row.Child(0)->SetSize({100, 20});  // the inner group is now out of date
    // Inner groups must go first. The row grows to 20 + 5 + 5 = 30 and the column to 44; had the
    // column gone first, it would have used the old 15 and come to 29.
    RebuildLayouts(column);
    EXPECT_EQ(row.Size().y, 30);
    EXPECT_EQ(column.Size().y, 1 + 10 + 2 + 30 + 1);
    // Positions are centres measured from the parent's centre, with y upwards. The top edge is at
    // 44 / 2 = 22, so the header lies at 22 - 1 - 5 = 16 and the row at -6.
    EXPECT_EQ(header.LocalPosition().y, 22 - 1 - 5);
    EXPECT_EQ(row.LocalPosition().y, 22 - 1 - 10 - 2 - 15);
    EXPECT_EQ(row.Child(2)->LocalPosition().y, 15 - 20 - 5 - 2.5f);

    // Only one axis: the vertical groups are left alone.
    row.Child(1)->SetSize({100, 50});
    RebuildLayouts(column, LayoutGroup::Axis::Horizontal);
    // The child's new height of 50 is not picked up, because the rebuild was asked for the
    // horizontal axis alone.
    EXPECT_EQ(row.Size().y, 30);
}

TEST(ScrollRectTest, PositionsPlaceTheContent) {
    HeadlessDriver ui;
    Node& view = Node::Create("View");
    view.SetSize({50, 100});
    auto& scroll = view.AddComponent<ScrollRect>();
    Node& content = view.AddChild("Content");
    content.SetSize({50, 300});
    scroll.SetContent(&content);

    scroll.SetVerticalNormalizedPosition(1);  // top edges meet
    // The centres are 50 - 150 = -100 apart when the tops meet. Scrolling to the bottom lifts the
    // content by the 300 - 100 = 200 that don't fit, to 100.
    EXPECT_EQ(content.LocalPosition().y, 50 - 150);
    scroll.SetVerticalNormalizedPosition(0);  // bottom edges meet
    EXPECT_EQ(content.LocalPosition().y, 50 - 150 + 200);
    // Values outside 0 to 1 are clamped, so 7 reads back as 1.
    scroll.SetVerticalNormalizedPosition(7);
    EXPECT_EQ(scroll.VerticalNormalizedPosition(), 1);
}

}  // namespace
}  // namespace qel::platform::ui
