/*
 * Drives message boxes as a player would and checks what the caller gets back. The usual path is
 * to show a box from the manager's pool, step half a second past the opening fade, press a key,
 * click a button or close the handle, and read the value from the close callback or the handle's
 * result. Closed boxes go back to the pool, so the looping tests close one before showing the
 * next. The last test uses no manager: its single box sits in the scene, and a new question
 * displaces the open one.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "platform/ui/scene.h"
#include "support/dialog_answerer.h"
#include "ui/poor_message_box.h"
#include "ui/simple_dialog.h"

namespace qel::testing {
namespace {

using platform::ui::Node;
using Value = MessageBox::ResultValue;

// The order is yes, no, ok, so {true, true, false} in the cases below means a question without an
// Ok button.
struct Visible {
    bool yes, no, ok;
    bool operator==(const Visible&) const = default;
};

Visible ButtonsOf(const MessageBox& box) {
    return {box._yesbtn->ActiveSelf(), box._nobtn->ActiveSelf(), box._okbtn->ActiveSelf()};
}

class MessageBoxTest : public DialogTest {
  protected:
    // Shows a box and answers it one way; the value its callback got (or nothing).
    std::optional<Value> Answer(MessageBox::Type type, const std::string& how) {
        auto handle = MessageBox::Show("알림", "질문입니다.", type);
        std::optional<Value> got;
        handle->OnClose = [&](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
            got = MessageBox::ValueOf(result);
        };
        // Keys go to what shows: past the opening fade.
        ui.StepSeconds(0.5);
        // Whole strings are compared, so "yes" goes to the button click and only "y" and "n" are
        // typed as keys.
        if (how == "y" || how == "n") term.Press(static_cast<char32_t>(how[0]));
        if (how == "enter") term.PressEnter();
        if (how == "esc") term.PressEscape();
        if (how == "handle") handle->Close();
        if (how == "yes") ui.Click("Screen/Dialogs/MessageBox/Buttons/Yes");
        if (how == "no") ui.Click("Screen/Dialogs/MessageBox/Buttons/No");
        if (how == "ok") ui.Click("Screen/Dialogs/MessageBox/Buttons/Ok");
        // Copied before the last Close, which can run the callback too: for a wait notice and
        // "esc", got is empty here and becomes None one line later, yet the caller must see that
        // the key did nothing.
        std::optional<Value> answered = got;
        handle->Close();  // leaves no box open for the next case
        return answered;
    }
};

TEST_F(MessageBoxTest, EachTypeShowsItsButtonsAndAnswersWithItsValue) {
    struct Case {
        MessageBox::Type type;
        Visible buttons;
        const char* how;
        std::optional<Value> answer;
    };
    const Case cases[] = {
        {MessageBox::Type::Ok, {false, false, true}, "ok", Value::Ok},
        {MessageBox::Type::Ok, {false, false, true}, "enter", Value::Ok},
        {MessageBox::Type::Ok, {false, false, true}, "esc", Value::None},
        {MessageBox::Type::YesNo, {true, true, false}, "yes", Value::Yes},
        {MessageBox::Type::YesNo, {true, true, false}, "no", Value::No},
        {MessageBox::Type::YesNo, {true, true, false}, "y", Value::Yes},
        {MessageBox::Type::YesNo, {true, true, false}, "enter", Value::Yes},
        {MessageBox::Type::YesNo, {true, true, false}, "n", Value::No},
        {MessageBox::Type::YesNo, {true, true, false}, "esc", Value::None},
        {MessageBox::Type::YesNo, {true, true, false}, "handle", Value::None},
        // A wait notice ignores the back key; only its caller closes it.
        {MessageBox::Type::NoButton, {false, false, false}, "esc", std::nullopt},
        {MessageBox::Type::NoButton, {false, false, false}, "handle", Value::None},
        // The pooled box after a wait notice takes the back key again.
        {MessageBox::Type::Ok, {false, false, true}, "esc", Value::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " on type " + std::to_string(static_cast<int>(c.type)));
        // Preparing and closing without showing reveals which instance lies free in the pool: the
        // first round creates it, later rounds find it again.
        auto peek = MessageBox::PrepareModal(MessageBox::Template());
        MessageBox* box = nullptr;
        peek->WithDialog([&](MessageBox* b) { box = b; });
        peek->Close();
        auto handle = MessageBox::Show("t", "m", c.type);
        // The pool gives the same instance back, set up anew.
        ASSERT_EQ(handle->Dialog(), box);
        EXPECT_EQ(ButtonsOf(*box), c.buttons);
        // Answer shows a box of its own. With this one still open the pool would need a second
        // instance, and the count of 1 after the loop would fail.
        handle->Close();
        EXPECT_EQ(Answer(c.type, c.how), c.answer);
        // Ok is the number 1, which the flow test below also records for Yes, so the button check
        // is what tells the two kinds of box apart.
        EXPECT_EQ(static_cast<int>(Value::Ok), 1);
    }
    EXPECT_EQ(manager.PoolOf("MessageBox")->Count(), 1);
}

TEST_F(MessageBoxTest, ShowWithoutATemplateGivesAClosedHandle) {
    MessageBox::SetTemplate({});
    auto handle = MessageBox::Show("알림", "템플릿 없음", MessageBox::Type::YesNo);
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handle->IsValid());
    EXPECT_TRUE(handle->IsHidden());
    EXPECT_EQ(MessageBox::ValueOf(handle->Result()), Value::None);
    handle->Close();  // nothing to close
    EXPECT_EQ(manager.GetTopmost(), nullptr);
    // No box was ever prepared under this manager, so the pool itself is absent rather than empty.
    EXPECT_EQ(manager.PoolOf("MessageBox"), nullptr);
}

TEST_F(MessageBoxTest, GoldenScreensAt80x24) {
    struct Case {
        const char* golden;
        MessageBox::Type type;
        const char* message;
    };
    const Case cases[] = {
        {"message_box_ok", MessageBox::Type::Ok, "저장했습니다."},
        {"message_box_yes_no", MessageBox::Type::YesNo, "서버와 연결할 수 없습니다.\n다시 시도하시겠습니까?"},
        {"message_box_no_button", MessageBox::Type::NoButton, "잠시만 기다려 주세요..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        auto handle = MessageBox::Show("알림", c.message, c.type);
        ui.StepSeconds(0.5);  // past the opening animation
        ExpectGolden(term.ScreenText(), c.golden);
        handle->Close();
    }
}

TEST_F(MessageBoxTest, APooledSimpleDialogShowsItsTemplate) {
    platform::ui::NodeTemplates::Register("Notice", [](Node& root) {
        platform::ui::TemplateBuilder notice(root);
        notice.Add<SimpleDialog>();
        notice.AsPanel().Hidden();
        notice.AddTitle("Title", "<b>안내</b>");
        notice.AddText("Body", "이 창은 Esc로 닫습니다.");
    });
    platform::ui::ObjectTemplate<SimpleDialog> notice("Notice");
    auto first = SimpleDialog::PrepareModal(notice);
    first->Show();
    ui.StepSeconds(0.5);
    ExpectGolden(term.ScreenText(), "simple_dialog");
    term.PressEscape();
    EXPECT_FALSE(first->IsValid());
    auto again = SimpleDialog::PrepareModal(notice);
    // Pools go by the dialog's class, not by the template name "Notice". Escape freed the first
    // instance, so the second preparation reuses it and the count stays 1.
    EXPECT_EQ(manager.PoolOf("SimpleDialog")->Count(), 1);
    again->Close();
}

TEST_F(MessageBoxTest, AScriptedAnswererAnswersAFlowBoxByBox) {
    DialogAnswerer answers(ui.Loop(), manager);
    answers.Then(Value::No).Then(Value::None).Then(Value::Yes);
    std::vector<int> got;
    // Asks until the player says yes.
    auto flow = [](std::vector<int>& results) -> platform::Task<void> {
        // The list is a parameter, not a capture: a coroutine's frame holds its parameters, while
        // captures stay in the lambda object.
        for (;;) {
            auto handle = MessageBox::Show("알림", "다시 시도하시겠습니까?", MessageBox::Type::YesNo);
            co_await handle->WaitForHidden();
            Value value = MessageBox::ValueOf(handle->Result());
            results.push_back(static_cast<int>(value));
            if (value == Value::Yes) co_return;
        }
    };
    Node& owner = Node::Create("Flow");
    platform::StartTask(owner, flow(got));
    ui.StepFrames(6);
    // No gives -1 and None gives 0, and the flow asks again after both; Yes gives 1 and ends it.
    EXPECT_EQ(got, (std::vector<int>{-1, 0, 1}));
    ASSERT_EQ(answers.Answered().size(), 3u);
    EXPECT_EQ(answers.Answered()[2].message, "다시 시도하시겠습니까?");
    EXPECT_EQ(answers.Open(), nullptr);
}

TEST(PoorMessageBoxTest, ANewBoxAnswersTheOneOnDisplayFirst) {
    platform::ui::HeadlessDriver ui;
    Node& root = Node::Create("Title");
    PoorMessageBox& box = PoorMessageBox::Build(root.AddChild("Box"));
    PoorMessageBox::SetInstance(&box);

    std::vector<std::string> journal;
    auto first = box.Show("알림", "첫 번째", MessageBox::Type::YesNo);
    first->OnClose = [&](UiDialog* dialog, std::shared_ptr<UiDialog::IResult> result) {
        journal.push_back(std::string("first dialog=") + (dialog ? "some" : "none") + " result=" +
                          (result ? std::to_string(static_cast<int>(MessageBox::ValueOf(result))) : "none"));
    };
    EXPECT_TRUE(box.GetNode().ActiveSelf());
    auto second = box.Show("알림", "두 번째", MessageBox::Type::Ok);
    second->OnClose = [&](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
        journal.push_back("second result=" + std::to_string(static_cast<int>(MessageBox::ValueOf(result))));
    };
    // No frame or input lies between the two Show calls, so the first callback ran inside the
    // second one. It got a null dialog and a null result, which differs from an answer of
    // Value::None: that would print as 0.
    EXPECT_EQ(journal, (std::vector<std::string>{"first dialog=none result=none"}));
    EXPECT_TRUE(box._okbtn->ActiveSelf());
    EXPECT_FALSE(box._yesbtn->ActiveSelf());
    // No back key here.
    EXPECT_FALSE(ui.Back());
    EXPECT_TRUE(ui.Click("Title/Box/Buttons/Ok").clicked);
    EXPECT_EQ(journal.back(), "second result=1");
    EXPECT_FALSE(box.GetNode().ActiveSelf());

    bool hidden = false;
    Node& owner = Node::Create("Waiter");
    auto third = box.Show("알림", "세 번째", MessageBox::Type::YesNo);
    auto wait = [](std::shared_ptr<PoorMessageBox::Handle> h, bool& done) -> platform::Task<void> {
        co_await h->WaitForHidden();
        done = true;
    };
    platform::StartTask(owner, wait(third, hidden));
    // The wait must still be pending after two frames with the box open; after the click, one more
    // frame is enough for it to resume.
    ui.StepFrames(2);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(ui.Click("Title/Box/Buttons/No").clicked);
    ui.StepFrames(1);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(MessageBox::ValueOf(box.GetResult()), Value::No);
    // The instance pointer is static while the box belongs to this test's scene, so it is cleared
    // before the scene ends.
    PoorMessageBox::SetInstance(nullptr);
}

}  // namespace
}  // namespace qel::testing
