/*
 * Builds small node trees under a HeadlessDriver and checks who receives a click, a back press or
 * a tap, and why a click is refused. The driver comes first in each test, since nodes made by
 * Node::Create are then found by path through it. Clicks are sent by path, and the result is read
 * from the returned ClickResult, from counters raised in listeners or from a journal of calls. One
 * test sets the scene's input flags by hand to see how long they last.
 */
#include "platform/ui/input.h"

#include <gtest/gtest.h>

#include "platform/ui/blocker.h"
#include "platform/ui/button.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/panel.h"

namespace qel::platform::ui {
namespace {

// Back, Modal and Dialog are siblings in that order, and a later sibling lies above an earlier
// one, so the blocker on Modal covers Back but not Dialog. Members are initialised in the order
// written, which is why ui has to stay ahead of the nodes.
struct Fixture {
    HeadlessDriver ui;
    Node& screen = Node::Create("Screen");
    Node& back = screen.AddChild("Back");
    Button& backButton = back.AddComponent<Button>();
    Node& modal = screen.AddChild("Modal");
    Node& dialog = screen.AddChild("Dialog");
    Button& ok = dialog.AddChild("Ok").AddComponent<Button>();

    Fixture() { modal.AddComponent<Blocker>(); }
};

TEST(InputTest, ABlockerStopsClicksBeneathItOnly) {
    Fixture f;
    int backClicks = 0;
    int okClicks = 0;
    f.backButton.AddClickListener([&] { ++backClicks; });
    f.ok.AddClickListener([&] { ++okClicks; });

    // The reason names both paths, the target and the node covering it.
    ClickResult refused = f.ui.Click("Screen/Back");
    EXPECT_FALSE(refused.clicked);
    EXPECT_EQ(refused.reason, "'Screen/Back' is covered by 'Screen/Modal'");
    EXPECT_TRUE(f.ui.Click("Screen/Dialog/Ok").clicked);
    EXPECT_EQ(okClicks, 1);

    // The block is lifted in two ways, by deactivating the node and by disabling only its Blocker.
    // The first is undone before the second is tried, so each is seen to work alone.
    f.modal.SetActive(false);
    EXPECT_TRUE(f.ui.Click("Screen/Back").clicked);
    f.modal.SetActive(true);
    f.modal.GetComponent<Blocker>()->SetEnabled(false);
    EXPECT_TRUE(f.ui.Click("Screen/Back").clicked);
    f.modal.GetComponent<Blocker>()->SetEnabled(true);
    f.modal.SetAsLastSibling();  // now above the dialog too
    EXPECT_FALSE(f.ui.Click("Screen/Dialog/Ok").clicked);
    // Only the two accepted clicks count: a refused click runs no listener, on Back or on Ok.
    EXPECT_EQ(backClicks, 2);
    EXPECT_EQ(okClicks, 1);
}

TEST(InputTest, RefusalsNameTheReason) {
    Fixture f;
    // With the modal inactive, no refusal below can come from the blocker.
    f.modal.SetActive(false);
    EXPECT_EQ(f.ui.Click("Screen/Nothing").reason, "no node at 'Screen/Nothing'");
    EXPECT_EQ(f.ui.Click("Screen/Dialog").reason, "'Screen/Dialog' has no button");
    // Each state is put back before the next one is set, so only one reason applies at a time.
    f.ok.SetInteractable(false);
    EXPECT_EQ(f.ui.Click("Screen/Dialog/Ok").reason, "'Screen/Dialog/Ok' is not interactable");
    f.ok.SetInteractable(true);
    f.ok.SetEnabled(false);
    EXPECT_EQ(f.ui.Click("Screen/Dialog/Ok").reason, "'Screen/Dialog/Ok' has its button disabled");
    f.ok.SetEnabled(true);
    f.dialog.SetActive(false);
    EXPECT_EQ(f.ui.Click("Screen/Dialog/Ok").reason, "'Screen/Dialog/Ok' is inactive");
    // Ok itself is still switched on; it counts as inactive because its parent Dialog is.
    EXPECT_EQ(CheckClick(f.ok).refusal, ClickRefusal::Inactive);
}

TEST(InputTest, ListenersRunInAddOrderOverASnapshot) {
    Fixture f;
    std::vector<std::string> calls;
    // Declared ahead of the listeners because the first one captures it by reference; the real id
    // is stored further down, before any click runs.
    ListenerId second = 0;
    f.ok.AddPersistentClickListener([&] { calls.push_back("template"); });
    f.ok.AddClickListener([&] {
        calls.push_back("first");
        f.ok.RemoveClickListener(second);                         // removed before its turn: skipped
        f.ok.AddClickListener([&] { calls.push_back("late"); });  // waits for the next click
    });
    second = f.ok.AddClickListener([&] { calls.push_back("second"); });
    f.ok.AddClickListener([&] { calls.push_back("third"); });

    f.ok.InvokeClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"template", "first", "third"}));

    // The persistent listener survives this, while "first", "third" and the "late" one added
    // during the click all go.
    f.ok.RemoveAllClickListeners();
    calls.clear();
    f.ok.InvokeClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"template"}));
}

TEST(InputTest, AClickHandlerMayCloseItsOwnDialog) {
    Fixture f;
    f.modal.SetActive(false);
    // f.dialog is a plain reference that dangles once the node is freed, so only the weak
    // reference may be asked afterwards.
    WeakRef<Node> dialog(f.dialog);
    f.ok.AddClickListener([&] {
        f.dialog.SetActive(false);
        f.dialog.DestroyImmediate();
    });
    // A second listener makes the button go on through its list after the first handler has asked
    // for the button's own node to be destroyed.
    f.ok.AddClickListener([&] {});
    EXPECT_TRUE(f.ui.Click("Screen/Dialog/Ok").clicked);
    EXPECT_FALSE(dialog);  // destroyed at the end of the click's frame
}

// Takes the routed keys and says so in a journal.
class Receiver : public Component, public BackReceiver, public TapReceiver {
  public:
    // The journal is held by reference and must live as long as keys are still being routed here.
    Receiver(std::vector<std::string>& journal, bool takes) : _journal(journal), _takes(takes) {}
    // The result says whether the key was taken; false lets the next receiver in line have it.
    bool OnBack() override {
        _journal.push_back("back " + GetNode().Name());
        return _takes;
    }
    bool OnTap() override {
        _journal.push_back("tap " + GetNode().Name());
        return _takes;
    }

  private:
    std::vector<std::string>& _journal;
    bool _takes;
};

TEST(InputTest, BackAndTapGoToTheTopmostPanelOnlyTopmostReceiverFirst) {
    HeadlessDriver ui;
    std::vector<std::string> journal;
    Node& screen = Node::Create("Screen");
    screen.AddComponent<Receiver>(journal, true);
    // With no panel in the scene, a receiver on a plain node gets the key.
    EXPECT_TRUE(ui.Back());
    EXPECT_EQ(journal, (std::vector<std::string>{"back Screen"}));

    Node& lower = Node::Create("Lower");
    lower.AddComponent<Panel>();
    lower.AddComponent<Receiver>(journal, true);
    Node& upper = Node::Create("Upper");
    upper.AddComponent<Panel>();
    upper.AddComponent<Receiver>(journal, false);
    upper.AddChild("Inner").AddComponent<Receiver>(journal, false);
    journal.clear();
    // Nothing in the live panel takes it; the panel beneath and the screen never see it.
    EXPECT_FALSE(ui.Back());
    EXPECT_FALSE(ui.Tap());
    EXPECT_EQ(journal, (std::vector<std::string>{"back Inner", "back Upper", "tap Inner", "tap Upper"}));

    // Lower is now the topmost live panel. It takes the tap, and Screen is not asked although its
    // receiver would take it too.
    upper.SetActive(false);
    journal.clear();
    EXPECT_TRUE(ui.Tap());
    EXPECT_EQ(journal, (std::vector<std::string>{"tap Lower"}));
}

TEST(InputTest, TheFramesInputLastsOneFrame) {
    HeadlessDriver ui;
    std::vector<std::pair<bool, bool>> seen;
    auto update = ui.Loop().OnPhase(Phase::Update, [&] {
        seen.emplace_back(ui.GetScene().Input().backPressed, ui.GetScene().Input().pointerPressed);
    });
    // Both flags are set before the first frame, so its Update sees them; they are cleared before
    // the second frame's Update.
    ui.GetScene().Input().backPressed = true;
    ui.GetScene().Input().pointerPressed = true;
    ui.StepFrames(2);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

}  // namespace
}  // namespace qel::platform::ui
