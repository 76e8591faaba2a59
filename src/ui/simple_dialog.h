#pragma once

// A managed dialog with no behaviour of its own: its template holds the whole window (the
// tutorial window is one).

#include "ui/ui_dialog_t.h"

namespace qel {

class SimpleDialog : public UiDialogT<SimpleDialog> {};

}  // namespace qel
