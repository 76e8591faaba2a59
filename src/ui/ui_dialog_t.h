#pragma once

// The typed dialog base: a dialog class T derives from UiDialogT<T> and is prepared from
// its object template (see ui_dialog.h for the calling order).
//
//   class SimpleDialog : public UiDialogT<SimpleDialog> {};
//   auto handle = SimpleDialog::PrepareModal(ObjectTemplate<SimpleDialog>("Tutorial"));

#include <memory>

#include "platform/ui/object_template.h"
#include "ui/ui_dialog.h"
#include "ui/ui_dialog_manager.h"

namespace qel {

template <class T>
class UiDialogT : public UiDialog {
  public:
    using HandleEx = UiDialogHandleEx<T>;

    static std::shared_ptr<HandleEx> Prepare(const platform::ui::ObjectTemplate<T>& dialogTemplate,
                                             UiDialogManager& manager = UiDialogManager::Current()) {
        return manager.Prepare(dialogTemplate, /*isModal=*/false);
    }
    static std::shared_ptr<HandleEx> PrepareModal(const platform::ui::ObjectTemplate<T>& dialogTemplate,
                                                  UiDialogManager& manager = UiDialogManager::Current()) {
        return manager.Prepare(dialogTemplate, /*isModal=*/true);
    }
};

}  // namespace qel
