#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/scene.h"
#include "ui/ui_manager.h"

namespace qel::testing {
namespace {

using platform::ui::Node;

bool DirectlyBeneath(const Node& blocker, const Node& dialog) {
    return blocker.ActiveSelf() && blocker.SiblingIndex() + 1 == dialog.SiblingIndex();
}

TEST_F(DialogTest, PrepareShowCloseAndReuseFollowThePool) {
    auto first = ProbeDialog::PrepareModal(probe);
    ProbeDialog* instance = nullptr;
    first->WithDialog([&](ProbeDialog* dialog) { instance = dialog; });
    ASSERT_NE(instance, nullptr);
    // Prepared only: in use, not shown, never the topmost; the back key finds nothing.
    EXPECT_TRUE(manager.IsInUse(*instance));
    EXPECT_FALSE(instance->GetNode().ActiveSelf());
    EXPECT_EQ(manager.GetTopmost(), nullptr);
    EXPECT_FALSE(UiManager(manager).HandleInput(KeyCode::Escape));

    std::vector<std::string> calls;
    first->OnClose = [&](UiDialog* dialog, std::shared_ptr<UiDialog::IResult> result) {
        auto* probeResult = dynamic_cast<ProbeResult*>(result.get());
        calls.push_back("close " + std::to_string(probeResult ? probeResult->value : -1) +
                        (dialog == instance ? " self" : " other"));
    };
    first->Show();
    EXPECT_TRUE(instance->GetNode().ActiveSelf());
    EXPECT_EQ(manager.GetTopmost(), instance);

    // A second preparation while the first is open makes a second instance.
    auto second = ProbeDialog::PrepareModal(probe);
    ASSERT_NE(second->Dialog(), instance);
    EXPECT_EQ(manager.PoolOf("ProbeDialog")->Count(), 2);

    instance->answer = 7;
    first->Close();
    first->Close();  // a second close does nothing
    EXPECT_EQ(calls, (std::vector<std::string>{"close 7 self"}));
    EXPECT_EQ(*instance->journal, (std::vector<std::string>{"hide"}));
    EXPECT_FALSE(first->IsValid());
    EXPECT_EQ(first->Dialog(), nullptr);
    EXPECT_FALSE(instance->GetNode().ActiveSelf());
    EXPECT_EQ(dynamic_cast<ProbeResult*>(first->Result().get())->value, 7);
    first->Show();  // only marks the handle
    EXPECT_FALSE(instance->GetNode().ActiveSelf());

    // The closed instance stays under the root and is taken again, before any newer one.
    second->Close();
    auto third = ProbeDialog::Prepare(probe);
    EXPECT_EQ(third->Dialog(), instance);
    EXPECT_EQ(instance->GetNode().Parent(), &Root());
    // The other class has a pool of its own.
    auto otherHandle = OtherDialog::Prepare(other);
    EXPECT_NE(otherHandle->Dialog(), nullptr);
    EXPECT_EQ(manager.PoolOf("OtherDialog")->Count(), 1);
    otherHandle->WithDialog([](OtherDialog* dialog) { EXPECT_NE(dialog, nullptr); });
    third->WithDialog([](ProbeDialog* dialog) { EXPECT_NE(dialog, nullptr); });
    UiDialogHandleEx<OtherDialog> wrongClass(third->Dialog());
    wrongClass.WithDialog([](OtherDialog* dialog) { EXPECT_EQ(dialog, nullptr); });
}

TEST_F(DialogTest, TheBlockerStaysDirectlyBeneathTheTopmostModalDialog) {
    auto a = ProbeDialog::PrepareModal(probe);
    a->Show();
    EXPECT_TRUE(DirectlyBeneath(Blocker(), NodeOf(a)));
    auto b = ProbeDialog::PrepareModal(probe);
    b->Show();
    EXPECT_TRUE(DirectlyBeneath(Blocker(), NodeOf(b)));

    // A non-modal dialog over the modal one draws above the blocker.
    auto c = OtherDialog::Prepare(other);
    c->Show();
    Node& cNode = NodeOf(c);
    EXPECT_GT(cNode.SiblingIndex(), Blocker().SiblingIndex());
    EXPECT_EQ(manager.GetTopmost(), c->Dialog());
    c->Close();
    EXPECT_TRUE(DirectlyBeneath(Blocker(), NodeOf(b)));

    // A non-modal dialog directly beneath A stays beneath the blocker once B closes.
    Node& aNode = NodeOf(a);
    auto d = OtherDialog::Prepare(other);
    d->Show();
    NodeOf(d).SetSiblingIndex(aNode.SiblingIndex());
    b->Close();
    EXPECT_TRUE(DirectlyBeneath(Blocker(), aNode));
    EXPECT_LT(NodeOf(d).SiblingIndex(), Blocker().SiblingIndex());

    a->Close();
    EXPECT_FALSE(Blocker().ActiveSelf());
    EXPECT_EQ(Blocker().SiblingIndex(), 0u);
    EXPECT_EQ(manager.GetTopmost(), d->Dialog());
}

TEST_F(DialogTest, TheBackKeyClosesTheTopmostDialogUnlessItRefuses) {
    EXPECT_FALSE(ui.Back());
    auto a = ProbeDialog::PrepareModal(probe);
    a->Show();
    auto b = ProbeDialog::PrepareModal(probe);
    b->WithDialog([](ProbeDialog* dialog) { dialog->RejectImplicitClose = true; });
    b->Show();

    // Routed to the topmost panel only: the refusing dialog keeps it, nothing beneath moves.
    EXPECT_FALSE(ui.Back());
    EXPECT_TRUE(a->IsValid());
    EXPECT_TRUE(b->IsValid());

    b->WithDialog([](ProbeDialog* dialog) { dialog->RejectImplicitClose = false; });
    EXPECT_TRUE(ui.Back());
    EXPECT_FALSE(b->IsValid());
    EXPECT_TRUE(a->IsValid());
    EXPECT_TRUE(UiManager(manager).HandleInput(KeyCode::Escape));
    EXPECT_FALSE(a->IsValid());
    EXPECT_FALSE(UiManager(manager).HandleInput(KeyCode::Escape));
    EXPECT_FALSE(UiManager(manager).HandleInput(KeyCode::Return));
}

TEST_F(DialogTest, CloseRunsCallbackThenHookThenEndsTheHandle) {
    auto handle = ProbeDialog::PrepareModal(probe);
    ProbeDialog* dialog = dynamic_cast<ProbeDialog*>(handle->Dialog());
    auto journal = dialog->journal;
    handle->OnClose = [&](UiDialog*, std::shared_ptr<UiDialog::IResult>) {
        journal->push_back(std::string("callback valid=") + (handle->IsValid() ? "1" : "0") +
                           " active=" + (dialog->GetNode().ActiveSelf() ? "1" : "0"));
        // A dialog opened from the callback shows above the closing one.
        auto next = OtherDialog::PrepareModal(other);
        next->Show();
        journal->push_back(std::string("next above=") +
                           (NodeOf(next).SiblingIndex() > dialog->GetNode().SiblingIndex() ? "1" : "0"));
    };
    dialog->onHide = [&] { journal->push_back(std::string("hook in use=") + (manager.IsInUse(*dialog) ? "1" : "0")); };
    handle->Show();
    dialog->Close();
    EXPECT_EQ(*journal,
              (std::vector<std::string>{"callback valid=1 active=1", "next above=1", "hide", "hook in use=1"}));
    EXPECT_FALSE(manager.IsInUse(*dialog));
    EXPECT_FALSE(dialog->GetNode().ActiveSelf());
    // The new modal dialog keeps the blocker.
    UiDialog* top = manager.GetTopmost();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(DirectlyBeneath(Blocker(), top->GetNode()));
}

TEST_F(DialogTest, ADestroyedDialogIsNeverReachedAgain) {
    auto a = ProbeDialog::PrepareModal(probe);
    a->Show();
    auto b = ProbeDialog::PrepareModal(probe);
    int callbacks = 0;
    b->OnClose = [&](UiDialog*, std::shared_ptr<UiDialog::IResult>) { ++callbacks; };
    b->Show();
    UiDialog* bDialog = b->Dialog();

    // A screen change under an open dialog.
    bDialog->GetNode().Destroy();
    ui.StepFrames(1);
    EXPECT_FALSE(b->IsValid());
    EXPECT_EQ(b->Dialog(), nullptr);
    EXPECT_EQ(manager.GetTopmost(), a->Dialog());
    b->Close();
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(manager.PoolOf("ProbeDialog")->Count(), 1);

    // A free pooled instance destroyed behind the manager's back is replaced.
    UiDialog* aDialog = a->Dialog();
    a->Close();
    aDialog->GetNode().DestroyImmediate();
    auto c = ProbeDialog::Prepare(probe);
    ASSERT_NE(c->Dialog(), nullptr);
    EXPECT_EQ(manager.PoolOf("ProbeDialog")->Count(), 1);

    // One on its way out (destroyed at the end of the frame) is not taken either.
    UiDialog* cDialog = c->Dialog();
    c->Close();
    cDialog->GetNode().Destroy();
    auto d = ProbeDialog::Prepare(probe);
    EXPECT_NE(d->Dialog(), cDialog);
    ui.StepFrames(1);
    EXPECT_TRUE(d->IsValid());
    EXPECT_EQ(manager.PoolOf("ProbeDialog")->Count(), 1);
}

TEST_F(DialogTest, AHideHookThatReplacesTheScreenLeavesTheCloseWhole) {
    auto handle = ProbeDialog::PrepareModal(probe);
    auto* dialog = dynamic_cast<ProbeDialog*>(handle->Dialog());
    std::shared_ptr<UiDialog::IResult> seen;
    handle->OnClose = [&](UiDialog*, std::shared_ptr<UiDialog::IResult> result) { seen = result; };
    dialog->onHide = [&] { ui.GetScene().Clear(); };
    handle->Show();
    platform::ui::WeakRef<UiDialog> alive(dialog);

    // Closed outside any frame: the destroys wait for the end of the close.
    dialog->Close();
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(handle->IsValid());
    ui.StepFrames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(manager.GetTopmost(), nullptr);
    EXPECT_EQ(manager.InUseCount(), 0u);
    // Nothing of the screen or its dialogs is left.
    EXPECT_TRUE(ui.GetScene().Roots().empty());
    EXPECT_EQ(manager.PoolOf("ProbeDialog")->Count(), 0);
}

TEST_F(DialogTest, ACallbackThatThrowsIsReportedAndTheCloseStillEnds) {
    std::vector<std::string> errors;
    ui.Loop().SetErrorSink([&](std::string_view message) { errors.emplace_back(message); });
    auto below = ProbeDialog::PrepareModal(probe);
    below->Show();
    auto handle = ProbeDialog::PrepareModal(probe);
    auto* dialog = dynamic_cast<ProbeDialog*>(handle->Dialog());
    handle->OnClose = [](UiDialog*, std::shared_ptr<UiDialog::IResult>) { throw std::runtime_error("callback broke"); };
    dialog->onHide = [] { throw std::runtime_error("hook broke"); };
    handle->Show();
    handle->Close();
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(handle->IsValid());
    EXPECT_FALSE(dialog->GetNode().ActiveSelf());
    EXPECT_TRUE(DirectlyBeneath(Blocker(), NodeOf(below)));

    // A callback that closes its own dialog again is not called a second time.
    int calls = 0;
    below->OnClose = [&](UiDialog*, std::shared_ptr<UiDialog::IResult>) {
        ++calls;
        below->Close();
    };
    below->Close();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Blocker().ActiveSelf());
}

TEST_F(DialogTest, WaitForHiddenEndsWhenTheDialogCloses) {
    auto handle = ProbeDialog::PrepareModal(probe);
    handle->Show();
    bool ended = false;
    Node& owner = Node::Create("Waiter");
    auto wait = [](std::shared_ptr<UiDialog::Handle> h, bool& done) -> platform::Task<void> {
        co_await h->WaitForHidden();
        done = true;
    };
    platform::StartTask(owner, wait(handle, ended));
    ui.StepFrames(3);
    EXPECT_FALSE(ended);
    handle->Close();
    ui.StepFrames(1);
    EXPECT_TRUE(ended);

    // A closed handle and an invalid one end at once.
    bool closedEnded = false;
    platform::StartTask(owner, wait(UiDialog::Handle::Closed(nullptr), closedEnded));
    EXPECT_TRUE(closedEnded);
}

TEST_F(DialogTest, ShowingPlaysTheSoundAndTheOpeningAnimationEachTime) {
    std::vector<std::string> sounds;
    UiServices::SetSfxPlayer([&](std::string_view sfx) { sounds.emplace_back(sfx); });
    auto handle = ProbeDialog::PrepareModal(probe);
    handle->WithDialog([](ProbeDialog* dialog) { dialog->Sfx = "SFX_Popup"; });
    handle->Show();
    Node& node = NodeOf(handle);
    auto* group = node.GetComponent<platform::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 0);
    ui.StepSeconds(0.35);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 8);

    auto other = OtherDialog::PrepareModal(this->other);
    other->Show();
    handle->Show();
    EXPECT_EQ(sounds, (std::vector<std::string>{"SFX_Popup", "SFX_Popup"}));
    EXPECT_EQ(manager.GetTopmost(), handle->Dialog());
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    // Without a group opacity nothing moves.
    EXPECT_FLOAT_EQ(NodeOf(other).LocalPosition().y, 0);
}

}  // namespace
}  // namespace qel::testing

namespace qel::testing {
namespace {

TEST_F(DialogTest, TheCanvasAndTheCameraRegisterWhileTheyLive) {
    EXPECT_EQ(manager.Canvas(), canvas);
    Node& cameraNode = Node::Create("UiCamera");
    auto& camera = cameraNode.AddComponent<platform::ui::Camera>();
    cameraNode.AddComponent<UiCameraConnecter>(&camera);
    EXPECT_EQ(manager.UiCamera(), &camera);

    // A screen that comes later draws through the camera.
    UiDialogCanvas& next = UiDialogCanvas::Build(nullptr, 50);
    EXPECT_EQ(manager.Canvas(), &next);
    ui.StepFrames(1);
    auto* drawn = next.GetNode().GetComponent<platform::ui::Canvas>();
    EXPECT_EQ(drawn->GetCamera(), &camera);
    EXPECT_FLOAT_EQ(drawn->PlaneDistance(), 50);

    next.GetNode().Destroy();
    cameraNode.Destroy();
    ui.StepFrames(1);
    EXPECT_EQ(manager.Canvas(), nullptr);
    EXPECT_EQ(manager.UiCamera(), nullptr);
    // Without a canvas a dialog is still made, as a root.
    auto handle = ProbeDialog::PrepareModal(probe);
    handle->Show();
    EXPECT_EQ(NodeOf(handle).Parent(), nullptr);
    handle->Close();
}

}  // namespace
}  // namespace qel::testing
