#pragma once

// The title screen's own message box, outside the dialog manager: one box, no pool, no
// blocker, no back key, no sound, no opening animation. Showing a box closes (and
// answers) the one on display first. The title screen registers its box as Instance.
//
//   auto handle = PoorMessageBox::Instance()->Show(title, message, MessageBox::Type::YesNo);
//   handle->OnClose = [](UiDialog*, std::shared_ptr<UiDialog::IResult> result) { … };

#include <memory>
#include <string>

#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "platform/ui/object.h"
#include "platform/ui/text.h"
#include "ui/message_box.h"

namespace qel {

class PoorMessageBox : public platform::ui::Component, public BoxBinding {
  public:
    class Handle {
      public:
        // Set by the caller; gets no dialog and the box's result (none without a button).
        UiDialog::OnCloseHandler OnClose;
        platform::ui::WeakRef<platform::ui::Node> Dialog;

        // Ends as soon as the box's object is gone or inactive.
        platform::Task<void> WaitForHidden() const;
    };

    ~PoorMessageBox() override;

    static PoorMessageBox* Instance() noexcept;
    static void SetInstance(PoorMessageBox* box) noexcept;

    // Builds a hidden box on root and binds it (the title screen's template uses this).
    static PoorMessageBox& Build(platform::ui::Node& root);

    std::shared_ptr<Handle> Show(const std::string& title, const std::string& message, MessageBox::Type type);
    void Close();
    void ClickYes();
    void ClickNo();
    const std::shared_ptr<MessageBox::Result>& GetResult() const noexcept { return _result; }

  private:
    void Init(const std::string& title, const std::string& message, bool yes, bool no, bool ok);

    std::shared_ptr<Handle> _handle;
    std::shared_ptr<MessageBox::Result> _result;
};

}  // namespace qel
