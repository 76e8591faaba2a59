#pragma once

// The standard modal message box: notices (Ok), questions (YesNo) and waits (NoButton).
// Callers translate the title and the message first.
//
//   auto box = MessageBox::Show(Nls::Str("알림"), Nls::Str("저장했습니다."), MessageBox::Type::Ok);
//   box->OnClose = [](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
//       if (MessageBox::IsPositive(result)) …
//   };
//
// In the terminal: yes shows as [y] and also answers to Enter, no as [n], ok as [Enter];
// Esc is the back key, which closes a box with buttons with None (read as no). A NoButton
// box shows no keys and only its caller closes it.

#include <memory>
#include <string>

#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "platform/ui/text.h"
#include "ui/message_box_layout.h"
#include "ui/ui_dialog_t.h"

namespace qel {

class MessageBox : public UiDialogT<MessageBox>, public BoxBinding {
  public:
    // Template address of the standard box.
    static constexpr const char* kTemplateAddress = "MessageBox";

    enum class Type { Ok = 0, YesNo = 1, NoButton = 2 };
    // Ok and Yes are one value.
    enum class ResultValue { No = -1, None = 0, Yes = 1, Ok = 1 };

    class Result : public UiDialog::IResult {
      public:
        explicit Result(MessageBox::ResultValue value) : ResultValue(value) {}
        MessageBox::ResultValue ResultValue;
    };

    // Stores the template every box is made from (the ready sequence does this).
    static void SetTemplate(platform::ui::ObjectTemplate<MessageBox> boxTemplate);
    static const platform::ui::ObjectTemplate<MessageBox>& Template();
    // Registers the standard box's template at kTemplateAddress.
    static void RegisterTemplate();

    // Prepares, initialises and shows a modal box. Without a template: a warning, nothing
    // shown, and a handle that is closed already (WaitForHidden ends at once, its result
    // is None).
    static std::shared_ptr<UiDialog::Handle> Show(const std::string& title, const std::string& message, Type type);

    // True when the result is a MessageBox::Result of 1 (yes or ok).
    static bool IsPositive(const std::shared_ptr<UiDialog::IResult>& result);
    // The value of a MessageBox::Result, None for anything else.
    static ResultValue ValueOf(const std::shared_ptr<UiDialog::IResult>& result);

    void Init(const std::string& title, const std::string& message, bool yes, bool no, bool ok);
    void ClickYes();
    void ClickNo();
    std::shared_ptr<UiDialog::IResult> GetResult() override;

  private:
    std::shared_ptr<Result> _result;
};

}  // namespace qel
