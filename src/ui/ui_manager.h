#pragma once

// Routes the back key to the dialogs: the topmost shown dialog closes unless it refuses.
// The service hub holds one; it stands on the shared dialog manager.
//
// Dialogs also take the routed back key themselves (UiDialog::OnBack), so a screen under a
// dialog never sees it; a screen calls HandleInput when the key reaches it.

#include "ui/ui_dialog_manager.h"

namespace qel {

// The keys the UI manager is asked about; Escape is the platform's back key.
enum class KeyCode { None, Escape, Return, Space };

class UiManager {
  public:
    explicit UiManager(UiDialogManager& uiDialogManager = UiDialogManager::Current())
        : _uiDialogManager(&uiDialogManager) {}

    UiDialogManager& DialogManager() const noexcept { return *_uiDialogManager; }

    // Escape: closes the topmost shown dialog with its own result and gives true; false
    // when none is shown or it has RejectImplicitClose. Any other key: false.
    bool HandleInput(KeyCode key) const;

  private:
    UiDialogManager* _uiDialogManager;
};

}  // namespace qel
