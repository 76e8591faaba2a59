#pragma once

// A camera record: what a canvas is drawn through. The terminal ignores it; the dialog
// framework registers it.

#include "platform/ui/component.h"

namespace qel::platform::ui {

class Camera : public Component {};

}  // namespace qel::platform::ui
