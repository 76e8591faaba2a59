/*
 * Exercises the node tree: order and parenting, path and component lookup, activation hooks,
 * deferred destruction and the tasks tied to a node. Recorder components write each hook into a
 * shared log, and the tests change the tree, step frames and compare that log with the expected
 * order. The log is declared before the driver because the scene's end runs hooks that still write
 * to it. Destruction mostly takes effect at the end of a frame, so tests step one before they
 * check that something is gone, and then look only through weak references or counts.
 */
#include "platform/ui/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/task/awaitables.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/scene.h"

namespace qel::platform::ui {
namespace {

using Log = std::vector<std::string>;

// Writes every hook it gets into a shared log.
class Recorder : public Component {
  public:
    // The log is kept by reference, so that several recorders can write to one log and the order
    // between nodes shows.
    Recorder(Log& log, std::string tag) : _log(log), _tag(std::move(tag)) {}

    // Optional extra step for a test, run after the hook has written its entry, so the entry is
    // there even if the step throws or changes the tree. An unset one is skipped, since calling an
    // empty std::function throws. To catch the first enable it must be set while the node is still
    // inactive.
    std::function<void()> onEnable;
    std::function<void()> onDisable;

  protected:
    void OnCreate() override { _log.push_back(_tag + ".create"); }
    void OnEnable() override {
        _log.push_back(_tag + ".enable");
        if (onEnable) onEnable();
    }
    void OnStart() override { _log.push_back(_tag + ".start"); }
    void OnUpdate() override { _log.push_back(_tag + ".update"); }
    void OnDisable() override {
        _log.push_back(_tag + ".disable");
        if (onDisable) onDisable();
    }
    void OnDestroy() override { _log.push_back(_tag + ".destroy"); }

  private:
    Log& _log;
    std::string _tag;
};

// Turns node pointers into names, so that a failed comparison prints something readable.
std::vector<std::string> Names(const std::vector<Node*>& nodes) {
    std::vector<std::string> names;
    for (const Node* node : nodes) names.push_back(node->Name());
    return names;
}

TEST(NodeTest, ChildrenKeepOrderAndSiblingMovesReorderThem) {
    HeadlessDriver ui;
    Node& root = Node::Create("Root");
    Node& a = root.AddChild("A");
    Node& b = root.AddChild("B");
    Node& c = root.AddChild("C");
    EXPECT_EQ(Names(root.Children()), (std::vector<std::string>{"A", "B", "C"}));

    a.SetAsLastSibling();
    EXPECT_EQ(Names(root.Children()), (std::vector<std::string>{"B", "C", "A"}));
    // Moving C to the front shifts the others back: B, C, A becomes C, B, A.
    c.SetSiblingIndex(0);
    EXPECT_EQ(Names(root.Children()), (std::vector<std::string>{"C", "B", "A"}));
    // An index past the end is cut to the last place, so B lands at 2 among three children.
    b.SetSiblingIndex(99);
    EXPECT_EQ(Names(root.Children()), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(b.SiblingIndex(), 2u);
    // A positive result means the first node draws above the second: b is at index 2, c at 0.
    EXPECT_EQ(CompareDrawOrder(b, c), 1);
    EXPECT_EQ(CompareDrawOrder(root, c), -1);  // an ancestor draws below
}

TEST(NodeTest, ReparentingMovesAndRefusesCycles) {
    HeadlessDriver ui;
    Node& root = Node::Create("Root");
    Node& a = root.AddChild("A");
    Node& b = root.AddChild("B");
    Node& leaf = a.AddChild("Leaf");

    leaf.SetParent(&b);
    EXPECT_EQ(leaf.Parent(), &b);
    EXPECT_TRUE(a.Children().empty());
    EXPECT_EQ(leaf.Path(), "Root/B/Leaf");

    // Leaf now sits under b, so either call would make b its own ancestor. A refused call leaves
    // the tree as it was, with b still under root.
    EXPECT_THROW(b.SetParent(&leaf), InvalidOperationError);
    EXPECT_THROW(b.SetParent(&b), InvalidOperationError);
    EXPECT_EQ(b.Parent(), &root);

    // A null parent makes the node a root of the scene, placed after the existing roots.
    leaf.SetParent(nullptr);
    EXPECT_EQ(leaf.Parent(), nullptr);
    EXPECT_EQ(ui.GetScene().Roots().back(), &leaf);
}

TEST(NodeTest, ReparentingCanKeepWorldPlacement) {
    HeadlessDriver ui;
    Node& from = Node::Create("From");
    from.SetLocalPosition({10, 20, 0});
    Node& to = Node::Create("To");
    to.SetLocalPosition({-5, 0, 0});
    to.SetLocalScale({2, 2, 1});
    Node& item = from.AddChild("Item");
    item.SetLocalPosition({1, 1, 0});

    // Item's world position is (10+1, 20+1) = (11, 21). Under "to", which sits at (-5, 0) with
    // scale 2, that is ((11+5)/2, 21/2) = (8, 10.5), and the local scale becomes 1/2 to cancel the
    // parent's.
    item.SetParent(&to, Node::Placement::KeepWorld);
    EXPECT_EQ(item.WorldPosition(), (Vec3{11, 21, 0}));
    EXPECT_EQ(item.LocalPosition(), (Vec3{8, 10.5f, 0}));
    EXPECT_EQ(item.LocalScale(), (Vec3{0.5f, 0.5f, 1}));

    Node& other = from.AddChild("Other");
    other.SetLocalPosition({1, 1, 0});
    // The default placement keeps the local values instead, so the node moves in the world, here
    // to (-3, 2).
    other.SetParent(&to);
    EXPECT_EQ(other.LocalPosition(), (Vec3{1, 1, 0}));
}

TEST(NodeTest, FindWalksNamesAndTellsClonesApart) {
    HeadlessDriver ui;
    Node& root = Node::Create("Screen");
    Node& list = root.AddChild("List");
    list.AddChild("Item");
    Node& second = list.AddChild("Item");
    Node& label = second.AddChild("Label");
    second.SetActive(false);

    EXPECT_EQ(ui.Find("Screen/List/Item[1]/Label"), &label);  // inactive nodes are found
    // The number in brackets counts siblings of the same name from 0; with two items, [2] finds
    // nothing.
    EXPECT_EQ(ui.Find("Screen/List/Item[0]"), list.Child(0));
    EXPECT_EQ(ui.Find("Screen/List/Item[2]"), nullptr);
    // A trailing or doubled slash leaves an empty name in the path, which matches no node.
    EXPECT_EQ(ui.Find("Screen/List/"), nullptr);
    EXPECT_EQ(ui.Find("Screen//List"), nullptr);
    EXPECT_EQ(ui.Find("Nope"), nullptr);
    // Searching from a node starts at its children, so the path leaves out the node's own name,
    // while the driver's path begins with the root's.
    EXPECT_EQ(root.Find("List/Item[1]/Label"), &label);
}

TEST(NodeTest, ComponentLookupOnNodeChildrenAndAncestors) {
    Log log;  // outlives the scene, whose end runs hooks too
    HeadlessDriver ui;
    Node& root = Node::Create("Root");
    Node& middle = root.AddChild("Middle");
    Node& hidden = middle.AddChild("Hidden");
    Node& leaf = middle.AddChild("Leaf");
    auto& top = root.AddComponent<Recorder>(log, "top");
    auto& inHidden = hidden.AddComponent<Recorder>(log, "hidden");
    auto& inLeaf = leaf.AddComponent<Recorder>(log, "leaf");
    hidden.SetActive(false);

    // The upward search begins at the node itself: leaf finds its own component, while middle has
    // none and gets the one on root.
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &inLeaf);
    EXPECT_EQ(middle.GetComponentInParent<Recorder>(), &top);
    // Hidden comes before Leaf but is inactive, so the default search passes over it; only
    // IncludeInactive returns it.
    EXPECT_EQ(middle.GetComponentInChildren<Recorder>(), &inLeaf);
    EXPECT_EQ(middle.GetComponentInChildren<Recorder>(Search::IncludeInactive), &inHidden);
    // The starting node counts too: the two are "top" and "leaf", without "hidden".
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(middle.GetComponent<Recorder>(), nullptr);
}

TEST(NodeTest, HooksFollowActivation) {
    Log log;  // outlives the scene, whose end runs hooks too
    HeadlessDriver ui;
    Node& root = Node::Create("Root");
    // Deactivated before the components are added, since adding one to an active node would run
    // its create and enable hooks at once.
    root.SetActive(false);
    Node& child = root.AddChild("Child");
    root.AddComponent<Recorder>(log, "root");
    child.AddComponent<Recorder>(log, "child");
    EXPECT_TRUE(log.empty());  // nothing is created while inactive

    root.SetActive(true);
    // A parent gets both create and enable before its child gets either.
    EXPECT_EQ(log, (Log{"root.create", "root.enable", "child.create", "child.enable"}));
    log.clear();

    // In the first frame all starts come before the updates; the second frame has updates only.
    ui.StepFrames(2);
    EXPECT_EQ(log, (Log{"root.start", "child.start", "root.update", "child.update", "root.update", "child.update"}));
    log.clear();

    // The child was switched off on its own, so bringing root back does not wake it. Root is
    // enabled again but not created again.
    child.SetActive(false);
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(log, (Log{"child.disable", "root.disable", "root.enable"}));
    log.clear();

    // The component is already quiet because its node is inactive, so disabling it logs no second
    // disable.
    child.GetComponent<Recorder>()->SetEnabled(false);
    child.SetActive(true);
    EXPECT_TRUE(log.empty());  // a disabled component stays quiet
    ui.StepFrames(1);
    EXPECT_EQ(log, (Log{"root.update"}));
}

TEST(NodeTest, HookThatDeactivatesItsParentStopsTheActivation) {
    Log log;  // outlives the scene, whose end runs hooks too
    HeadlessDriver ui;
    Node& root = Node::Create("Root");
    root.SetActive(false);
    Node& a = root.AddChild("A");
    Node& b = root.AddChild("B");
    // Set while root is inactive, so the hook is in place before the first enable.
    a.AddComponent<Recorder>(log, "a").onEnable = [&] { root.SetActive(false); };
    b.AddComponent<Recorder>(log, "b");

    // The hook switches root off in the middle of the activation walk. Node a is disabled again at
    // once, and b is never reached, so it does not even get its create.
    root.SetActive(true);
    EXPECT_EQ(log, (Log{"a.create", "a.enable", "a.disable"}));
    EXPECT_FALSE(a.ActiveInHierarchy());
    EXPECT_FALSE(b.ActiveInHierarchy());
}

TEST(NodeTest, DestroyIsDeferredAndWeakReferencesReadGoneAfterwards) {
    Log log;  // outlives the scene, whose end runs hooks too
    HeadlessDriver ui;
    // The count is not tied to one scene, so the test compares with a starting value instead of
    // expecting zero.
    const size_t before = Node::LiveCount();
    Node& root = Node::Create("Root");
    Node& panel = root.AddChild("Panel");
    Node& label = panel.AddChild("Label");
    auto& recorder = label.AddComponent<Recorder>(log, "label");
    WeakRef<Node> panelRef(panel);
    WeakRef<Node> labelRef(label);
    WeakRef<Recorder> recorderRef(recorder);
    EXPECT_EQ(Node::LiveCount(), before + 3);

    panel.Destroy();
    // The repeated call changes nothing: the log further down holds one disable and one destroy.
    panel.Destroy();
    EXPECT_TRUE(panel.IsDestroyPending());
    EXPECT_EQ(panelRef.Get(), &panel);  // still there until the frame ends
    EXPECT_EQ(ui.Find("Root/Panel/Label"), &label);

    // Label still starts and updates in this frame, and is disabled and destroyed at its end along
    // with its panel. From here on panel, label and recorder are dangling references, and only the
    // weak ones may be read.
    ui.StepFrames(1);
    EXPECT_FALSE(panelRef);
    EXPECT_TRUE(panelRef.IsGone());
    EXPECT_FALSE(labelRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(ui.Find("Root/Panel"), nullptr);
    EXPECT_EQ(Node::LiveCount(), before + 1);
    EXPECT_EQ(log,
              (Log{"label.create", "label.enable", "label.start", "label.update", "label.disable", "label.destroy"}));

    // Outside a walk the node is freed at once; the count falls without another frame.
    root.DestroyImmediate();
    EXPECT_EQ(Node::LiveCount(), before);
}

TEST(NodeTest, DestroyDuringAWalkWaitsAndTheWalkGoesOn) {
    Log log;  // outlives the scene, whose end runs hooks too
    HeadlessDriver ui;
    Node& root = Node::Create("Root");
    Node& a = root.AddChild("A");
    Node& b = root.AddChild("B");
    auto& first = a.AddComponent<Recorder>(log, "a");
    b.AddComponent<Recorder>(log, "b");
    // Deactivating the root walks A then B; A's hook destroys B "immediately".
    first.onDisable = [&] { b.DestroyImmediate(); };
    // Drops the create and enable entries, so that only the effect of the deactivation is
    // compared.
    log.clear();

    // The walk still has B ahead of it when A's hook runs. Freeing B there would leave the walk on
    // a dead node, so B is only marked, gets its own disable, and is freed with the frame.
    root.SetActive(false);
    EXPECT_EQ(log, (Log{"a.disable", "b.disable"}));
    EXPECT_TRUE(b.IsDestroyPending());
    ui.StepFrames(1);
    EXPECT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(log.back(), "b.destroy");
}

TEST(NodeTest, ComponentDestroyRemovesOnlyThatComponent) {
    Log log;  // outlives the scene, whose end runs hooks too
    HeadlessDriver ui;
    Node& node = Node::Create("Node");
    auto& recorder = node.AddComponent<Recorder>(log, "r");
    WeakRef<Recorder> ref(recorder);
    // The component lives through one more frame, start and update included; its node stays and
    // remains usable.
    recorder.Destroy();
    ui.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(node.ComponentCount(), 0u);
    EXPECT_EQ(log, (Log{"r.create", "r.enable", "r.start", "r.update", "r.disable", "r.destroy"}));
}

TEST(NodeTest, ThrowingHookIsReportedAndTheTreeGoesOn) {
    Log log;
    std::vector<std::string> errors;
    HeadlessDriver ui;
    // The sink writes into errors by reference, which is why errors is declared before the driver
    // that owns the loop.
    ui.Loop().SetErrorSink([&](std::string_view message) { errors.emplace_back(message); });
    Node& root = Node::Create("Root");
    root.SetActive(false);
    root.AddChild("A").AddComponent<Recorder>(log, "a").onEnable = [] { throw InvalidOperationError("boom"); };
    root.AddChild("B").AddComponent<Recorder>(log, "b");

    // The exception does not leave SetActive. It goes to the error sink with the node's path and
    // the hook's name, and B is still activated.
    root.SetActive(true);
    EXPECT_EQ(log, (Log{"a.create", "a.enable", "b.create", "b.enable"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Root/A OnEnable"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("boom"), std::string::npos) << errors[0];
}

// Never returns by itself, so it ends only when the coroutine is destroyed. The guard's destructor
// then raises ended, which thus counts tasks torn down. Both counters are references and must
// outlive the task.
Task<void> CountFrames(int& frames, int& ended) {
    struct Guard {
        int& ended;
        ~Guard() { ++ended; }
    } guard{ended};
    for (;;) {
        co_await NextFrame();
        ++frames;
    }
}

TEST(NodeTest, TasksEndWhenTheNodeIsDeactivatedOrDestroyed) {
    Log log;  // outlives the scene, whose end runs hooks too
    std::vector<std::string> errors;
    HeadlessDriver ui;
    Node& root = Node::Create("Root");
    Node& child = root.AddChild("Child");
    auto& component = child.AddComponent<Recorder>(log, "c");
    int frames = 0;
    int ended = 0;
    // One task belongs to the node and one to its component; two tasks over two frames make four
    // counts.
    TaskHandle onNode = StartTask(child, CountFrames(frames, ended));
    TaskHandle onComponent = StartTask(component, CountFrames(frames, ended));
    ui.StepFrames(2);
    EXPECT_EQ(frames, 4);

    root.SetActive(false);  // the child goes inactive in the hierarchy
    // Both tasks stop inside SetActive itself, with no frame in between.
    EXPECT_FALSE(onNode.IsRunning());
    EXPECT_FALSE(onComponent.IsRunning());
    EXPECT_EQ(ended, 2);
    root.SetActive(true);
    ui.StepFrames(2);
    EXPECT_EQ(frames, 4);  // stopped tasks do not come back

    ui.Loop().SetErrorSink([&](std::string_view message) { errors.emplace_back(message); });
    child.SetActive(false);
    // Starting on an inactive node does not throw: the sink gets one error and the handle is not
    // running. The count of ended still rises, so the body had got as far as its guard.
    TaskHandle refused = StartTask(child, CountFrames(frames, ended));
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ended, 3);

    child.SetActive(true);
    // The handle is dropped, yet the task stays alive until its component's node is destroyed at
    // the end of the frame.
    StartTask(component, CountFrames(frames, ended));
    child.Destroy();
    ui.StepFrames(1);
    EXPECT_EQ(ended, 4);
}

TEST(NodeTest, SceneDestructionFreesEveryNode) {
    const size_t before = Node::LiveCount();
    {
        // The inner scope ends the driver, and the scene with it, before the last count is taken.
        // The log comes first so that it outlives the hooks run by that.
        Log log;
        HeadlessDriver ui;
        Node& root = Node::Create("Root");
        for (int i = 0; i < 10; ++i) root.AddChild("Child").AddComponent<Recorder>(log, "r");
        Node::Create("Other").Destroy();
        // Root, ten children and Other make 12; Other is marked for destruction but still counts
        // until a frame ends.
        EXPECT_EQ(Node::LiveCount(), before + 12);
    }
    EXPECT_EQ(Node::LiveCount(), before);
}

}  // namespace
}  // namespace qel::platform::ui
