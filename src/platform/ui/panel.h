#pragma once

// Marks a node as a dialog panel: the terminal draws it as a box. Among the panels that
// show, the last in draw order is the live one and those beneath are dimmed. The dialog
// framework puts one on every dialog.

#include <string>
#include <vector>

#include "platform/ui/component.h"

namespace qel::platform::ui {

class Node;
class Scene;

class Panel : public Component {
  public:
    void Describe(std::string& out) const override;
};

// Marks a text as the title of the panel it is in: the terminal writes it into the top
// edge of the panel's box instead of among its lines.
class PanelTitle : public Component {};

// The enabled panels on nodes active in the hierarchy, in draw order.
std::vector<Panel*> ShownPanels(const Scene& scene);
// The last of them, or nullptr.
Panel* TopmostPanel(const Scene& scene);

}  // namespace qel::platform::ui
