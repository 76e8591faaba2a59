/*
 * Collects enabled panels by walking the active nodes in draw order, so the last one collected is
 * the topmost.
 */
#include "platform/ui/panel.h"

#include "platform/ui/scene.h"

namespace qel::platform::ui {

void Panel::Describe(std::string& out) const {
    out += " panel";
}

std::vector<Panel*> ShownPanels(const Scene& scene) {
    std::vector<Panel*> panels;
    scene.WalkActive([&](Node& node, int) {
        for (size_t i = 0; i < node.ComponentCount(); ++i)
            if (auto* panel = dynamic_cast<Panel*>(&node.ComponentAt(i)); panel && panel->Enabled())
                panels.push_back(panel);
        // Keeps the walk going into the node's children, so panels nested inside other panels are
        // found too.
        return true;
    });
    return panels;
}

Panel* TopmostPanel(const Scene& scene) {
    std::vector<Panel*> panels = ShownPanels(scene);
    return panels.empty() ? nullptr : panels.back();
}

}  // namespace qel::platform::ui
