#pragma once

// The look both message boxes share: a panel with a title, a message and the yes, no and
// ok buttons in one row. Labels are source texts that follow the language.

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"
#include "platform/ui/template_builder.h"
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

// The parts a box is bound to, and how it shows a text with its buttons.
struct BoxBinding {
    platform::ui::WeakRef<platform::ui::Text> _title;
    platform::ui::WeakRef<platform::ui::Text> _message;
    platform::ui::WeakRef<platform::ui::Node> _yesbtn;
    platform::ui::WeakRef<platform::ui::Node> _nobtn;
    platform::ui::WeakRef<platform::ui::Node> _okbtn;

    void SetTexts(const std::string& title, const std::string& message, bool yes, bool no, bool ok);
};

// Adds a Box to root, builds the look and binds the box to it: yes and ok answer ClickYes, no ClickNo.
template <class Box>
Box& AddBoundBox(platform::ui::Node& root) {
    auto& box = root.AddComponent<Box>();
    const BoxParts parts = BuildBoxLayout(root);
    box._title = parts.title;
    box._message = parts.message;
    box._yesbtn = &parts.yes->GetNode();
    box._nobtn = &parts.no->GetNode();
    box._okbtn = &parts.ok->GetNode();
    platform::ui::BindClick(*parts.yes, box, &Box::ClickYes);
    platform::ui::BindClick(*parts.no, box, &Box::ClickNo);
    platform::ui::BindClick(*parts.ok, box, &Box::ClickYes);
    return box;
}

}  // namespace qel
