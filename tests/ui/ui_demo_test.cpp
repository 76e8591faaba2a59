/*
 * Plays the demo screen through the terminal, opening its notice and its question with number keys
 * and checking the text on screen while they are open and after they close.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "platform/term/terminal_driver.h"
#include "ui/message_box.h"
#include "ui/ui_demo.h"
#include "ui/ui_dialog_manager.h"

namespace qel::testing {
namespace {

TEST(UiDemoTest, TheNoticeIsPooledAndTheQuestionShowsItsAnswer) {
    platform::term::TerminalDriver term;
    UiDialogManager manager;
    UiDialogManager::Scope scope(manager);
    BuildUiDemo(term.Ui().GetScene());
    // Past the story's typing; the fading picture and the bar stand where 8 s put them.
    term.Ui().StepSeconds(8);
    ExpectGolden(term.ScreenText(), "ui_demo");

    // The pool check needs two rounds: the second opening must reuse the instance that Escape
    // freed, which leaves the count at 1.
    for (int round = 0; round < 2; ++round) {
        term.Press(U'1');
        term.Ui().StepSeconds(0.5);
        EXPECT_NE(term.ScreenText().find("The box is open."), std::string::npos);
        term.PressEscape();
        EXPECT_EQ(term.ScreenText().find("The box is open."), std::string::npos);
    }
    EXPECT_EQ(manager.PoolOf("SimpleDialog")->Count(), 1);

    term.Press(U'3');
    term.Ui().StepSeconds(0.5);
    ExpectGolden(term.ScreenText(), "ui_demo_question");
    term.Press(U'n');
    EXPECT_NE(term.ScreenText().find("답 Answer: 아니요 No"), std::string::npos);
    term.Press(U'3');
    term.Ui().StepSeconds(0.5);
    term.PressEnter();
    EXPECT_NE(term.ScreenText().find("답 Answer: 예 Yes"), std::string::npos);
    // The template is static state that outlives this test, so it is emptied here as the dialog
    // fixture does in TearDown.
    MessageBox::SetTemplate({});
}

}  // namespace
}  // namespace qel::testing
