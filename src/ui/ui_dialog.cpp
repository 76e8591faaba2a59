/*
 * Gives dialogs and their handles one way to show and close, while the manager does the
 * bookkeeping. A call on a handle goes to the dialog and from there to the manager, which
 * invalidates the handle at the end of a close. Either side may vanish first: the handle holds its
 * dialog weakly, and the dialog tests its manager pointer before each use.
 */
#include "ui/ui_dialog.h"

#include "platform/task/awaitables.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/node.h"
#include "platform/ui/tween_shortcuts.h"
#include "ui/ui_dialog_manager.h"
#include "ui/ui_services.h"

namespace qel {

using platform::ui::Node;

UiDialog::UiDialog() : _manager(&UiDialogManager::Current()) {}

UiDialog::~UiDialog() {
    // A dialog that never came to life (prepared, never shown) has no OnDestroy.
    if (_manager != nullptr) _manager->Forget(*this);
}

std::shared_ptr<UiDialog::IResult> UiDialog::GetResult() {
    return nullptr;
}

void UiDialog::Close() {
    std::shared_ptr<IResult> result = GetResult();
    if (_manager == nullptr) return;
    _manager->Close(*this, std::move(result), [this] { OnHide(); });
}

void UiDialog::ActivateWithEffect() {
    if (_manager != nullptr) _manager->Show(*this);
    Node& node = GetNode();
    // Tested after the manager's Show, since an inactive ancestor can still keep the node hidden;
    // the opening tweens are then skipped.
    if (!NeedDecoratedActivation || !node.ActiveInHierarchy()) return;
    auto* group = node.GetComponentInChildren<platform::ui::CanvasGroup>();
    if (group == nullptr) return;
    platform::ui::FadeGroup(*group, 1, 0.3).From(0).SetEase(platform::ui::Ease::OutSine);
    platform::ui::MoveLocalY(node, 8, 0.3).From(0).SetEase(platform::ui::Ease::OutQuint);
}

// The dialog that receives the key need not be the one that closes: the manager picks the topmost.
bool UiDialog::OnBack() {
    return _manager != nullptr && _manager->CloseTopmostByBack();
}

void UiDialog::OnDestroy() {
    // The destructor calls Forget again; that second call finds nothing left to remove.
    if (_manager != nullptr) _manager->Forget(*this);
}

UiDialog::Handle::Handle(UiDialog* resource) : _resource(resource) {}

std::shared_ptr<UiDialog::Handle> UiDialog::Handle::Closed(std::shared_ptr<IResult> result) {
    auto handle = std::make_shared<Handle>(nullptr);
    handle->Invalidate(std::move(result));
    return handle;
}

UiDialog* UiDialog::Handle::Dialog() const {
    return _isValid ? _resource.Get() : nullptr;
}

void UiDialog::Handle::Invalidate(std::shared_ptr<IResult> result) {
    // Only the first call counts; a later one can neither replace the result nor revive the
    // handle.
    if (!_isValid) return;
    _isValid = false;
    _result = std::move(result);
}

void UiDialog::Handle::Show() {
    // The handle may go while the sound or the show runs a callback.
    auto self = shared_from_this();
    if (UiDialog* dialog = Dialog()) {
        if (dialog->Sfx) UiServices::PlaySfx(*dialog->Sfx);
        // Looked up again because the sound request may have closed or destroyed the dialog.
        if (UiDialog* still = Dialog()) still->ActivateWithEffect();
    }
    // Set only after the show has run; until then GetTopmost and PlaceBlocker pass over this
    // dialog.
    _isShown = true;
}

void UiDialog::Handle::Close() {
    if (UiDialog* dialog = Dialog()) dialog->Close();
}

bool UiDialog::Handle::IsHidden() const {
    UiDialog* dialog = Dialog();
    return dialog == nullptr || !dialog->GetNode().ActiveInHierarchy();
}

platform::Task<void> UiDialog::Handle::WaitForHidden() {
    // Keeps the handle while the caller waits on it.
    auto self = shared_from_this();
    while (!self->IsHidden()) co_await platform::NextFrame();
}

}  // namespace qel
