#pragma once

// Pieces the information and reward dialogs' layouts share.

#include "platform/ui/button.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/ui_dialog.h"

namespace qel::dialogs_detail {

// "[Enter] 닫기": closes the dialog with its own result.
inline platform::ui::Button& AddCloseButton(const platform::ui::TemplateBuilder& parent, UiDialog& dialog) {
    platform::ui::Button& close = LocalisedButton(parent, "Close", "닫기", U"\r");
    platform::ui::WeakRef<UiDialog> self(&dialog);
    close.AddPersistentClickListener([self] {
        if (UiDialog* d = self.Get()) d->Close();
    });
    return close;
}

}  // namespace qel::dialogs_detail
