#pragma once

// Answers the message boxes a flow opens, from a script, as a player pressing a button
// would: at the end of every frame the topmost shown box takes the next answer (Yes and No
// press the buttons, None closes it as the back key does). Boxes shown when the script is
// used up stay open for the test to see.
//
//   DialogAnswerer answers(ui.Loop());
//   answers.Then(MessageBox::ResultValue::Yes).Then(MessageBox::ResultValue::None);
//   … run the flow …
//   EXPECT_EQ(answers.Answered()[0].message, "다시 시도하시겠습니까?");

#include <deque>
#include <string>
#include <vector>

#include "platform/task/frame_loop.h"
#include "ui/message_box.h"
#include "ui/ui_dialog_manager.h"

namespace qel::testing {

class DialogAnswerer {
  public:
    struct Answer {
        std::string title;
        std::string message;
        MessageBox::ResultValue value;
    };

    explicit DialogAnswerer(platform::FrameLoop& loop, UiDialogManager& manager = UiDialogManager::Current())
        : _manager(manager) {
        _subscription = loop.OnPhase(platform::Phase::EndOfFrame, [this] { AnswerTopmost(); });
    }

    DialogAnswerer& Then(MessageBox::ResultValue value) {
        _script.push_back(value);
        return *this;
    }
    const std::vector<Answer>& Answered() const noexcept { return _answered; }
    size_t Left() const noexcept { return _script.size(); }
    // The topmost shown box, answered or not; null when none shows.
    MessageBox* Open() const { return dynamic_cast<MessageBox*>(_manager.GetTopmost()); }

  private:
    void AnswerTopmost() {
        MessageBox* box = Open();
        if (box == nullptr || _script.empty()) return;
        MessageBox::ResultValue value = _script.front();
        _script.pop_front();
        _answered.push_back({box->_title ? box->_title->GetText() : std::string(),
                             box->_message ? box->_message->GetText() : std::string(), value});
        switch (value) {
            case MessageBox::ResultValue::Yes:
                box->ClickYes();
                break;
            case MessageBox::ResultValue::No:
                box->ClickNo();
                break;
            case MessageBox::ResultValue::None:
                box->Close();
                break;
        }
    }

    UiDialogManager& _manager;
    std::deque<MessageBox::ResultValue> _script;
    std::vector<Answer> _answered;
    platform::Subscription _subscription;
};

}  // namespace qel::testing
