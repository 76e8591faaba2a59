#pragma once

// The look both message boxes share: a panel with a title, a message and the yes, no and
// ok buttons in one row. Labels are source texts that follow the language.

#include "platform/ui/button.h"
#include "platform/ui/node.h"
#include "platform/ui/text.h"

namespace qel {

struct BoxParts {
    platform::ui::Text* title = nullptr;
    platform::ui::Text* message = nullptr;
    platform::ui::Button* yes = nullptr;
    platform::ui::Button* no = nullptr;
    platform::ui::Button* ok = nullptr;
};

// Builds the box on root, leaving root a hidden panel.
BoxParts BuildBoxLayout(platform::ui::Node& root);

}  // namespace qel
