/*
 * Hands Escape to the dialog manager and leaves other keys unhandled.
 */
#include "ui/ui_manager.h"

namespace qel {

bool UiManager::HandleInput(KeyCode key) const {
    if (key != KeyCode::Escape) return false;
    return _uiDialogManager->CloseTopmostByBack();
}

}  // namespace qel
