#pragma once

// The base of every managed dialog: a screen component on the root of the dialog's object
// template. Callers never make dialogs themselves; they follow one order:
//
//   auto handle = UiDialogT<MessageBox>::PrepareModal(boxTemplate);   // or Prepare
//   handle->WithDialog([&](MessageBox* box) { if (box) box->Init(…); });
//   handle->OnClose = [](UiDialog* dialog, std::shared_ptr<UiDialog::IResult> result) { … };
//   handle->Show();
//   co_await handle->WaitForHidden();                                   // in a task
//
// A dialog closes itself from its buttons (Close), a caller through its handle, the back
// key the topmost one (unless RejectImplicitClose). The close callback gets the result
// that GetResult gave before any close step ran; callers test its class before reading it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "platform/ui/input.h"
#include "platform/ui/object.h"

namespace qel {

class UiDialogManager;

class UiDialog : public platform::ui::Component, public platform::ui::BackReceiver {
  public:
    // What a dialog hands to its close callback; callers test the concrete class.
    class IResult {
      public:
        virtual ~IResult() = default;
    };
    using OnCloseHandler = std::function<void(UiDialog* dialog, std::shared_ptr<IResult> result)>;

    // What the manager keeps per open instance.
    class IManageable {
      public:
        virtual ~IManageable() = default;
        // The instance while the handle is valid, else null.
        virtual UiDialog* Dialog() const = 0;
        virtual const OnCloseHandler& CloseHandler() const = 0;
        virtual bool IsShown() const = 0;
        // Clears the valid flag for good and keeps the result the dialog closed with.
        virtual void Invalidate(std::shared_ptr<IResult> result) = 0;
    };

    class Handle;

    UiDialog();
    ~UiDialog() override;

    // The manager this dialog belongs to: the current one when it was made.
    UiDialogManager* Manager() const noexcept { return _manager; }
    void SetManager(UiDialogManager* manager) noexcept { _manager = manager; }

    // Set by the template.
    bool NeedDecoratedActivation = true;
    bool RejectImplicitClose = false;
    // A sound-effect request raised when the dialog is shown (UiServices::PlaySfx).
    std::optional<std::string> Sfx;

    // The result handed to the close callback; none by default.
    virtual std::shared_ptr<IResult> GetResult();
    // Run by the manager while closing, after the close callback.
    virtual void OnHide() {}

    // Closes this dialog with its own result.
    void Close();
    // Puts the dialog on top, shows it and plays the opening animation.
    void ActivateWithEffect();

    // The routed back key: closes the topmost dialog unless it refuses.
    bool OnBack() override;

  protected:
    void OnDestroy() override;

  private:
    UiDialogManager* _manager;
};

// One preparation of a dialog. Valid from its creation until the dialog closes (or is
// destroyed), and never valid again.
class UiDialog::Handle : public UiDialog::IManageable, public std::enable_shared_from_this<UiDialog::Handle> {
  public:
    explicit Handle(UiDialog* resource);
    // A handle that is closed already: no dialog, its result given.
    static std::shared_ptr<Handle> Closed(std::shared_ptr<IResult> result);

    // Set freely by the caller; called once when the dialog closes.
    OnCloseHandler OnClose;

    UiDialog* Dialog() const override;
    const OnCloseHandler& CloseHandler() const override { return OnClose; }
    bool IsShown() const override { return _isShown; }
    void Invalidate(std::shared_ptr<IResult> result) override;
    bool IsValid() const noexcept { return _isValid; }
    // The result the dialog closed with; none while it is open or when it was destroyed.
    const std::shared_ptr<IResult>& Result() const noexcept { return _result; }

    // Raises the dialog's sound and shows it on top; on an invalid handle it only marks
    // the handle shown.
    void Show();
    // Closes the dialog with its own result while the handle is valid; otherwise nothing.
    void Close();
    // Ends as soon as the handle is invalid, the dialog is gone or its object is inactive;
    // otherwise checks again every frame.
    platform::Task<void> WaitForHidden();
    bool IsHidden() const;

  private:
    platform::ui::WeakRef<UiDialog> _resource;
    std::shared_ptr<IResult> _result;
    bool _isValid = true;
    bool _isShown = false;
};

// A handle that knows the dialog's class.
template <class T>
class UiDialogHandleEx : public UiDialog::Handle {
  public:
    using Handle::Handle;

    // Runs action at once on the instance as a T; it gets null when the instance is not
    // a T (or the handle is no longer valid).
    void WithDialog(const std::function<void(T*)>& action) const {
        if (action) action(dynamic_cast<T*>(Dialog()));
    }
};

}  // namespace qel
