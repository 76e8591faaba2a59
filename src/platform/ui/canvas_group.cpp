/*
 * Multiplies group opacities from a node up to its root, and prints a group's own alpha in tree
 * dumps.
 */
#include "platform/ui/canvas_group.h"

#include "platform/ui/node.h"
#include "platform/ui/tree_dump.h"

namespace qel::platform::ui {

void CanvasGroup::Describe(std::string& out) const {
    out += " group=";
    AppendFixed(out, _alpha);
}

float EffectiveGroupAlpha(const Node& node) {
    float alpha = 1;
    // An enabled 0.5 group inside another 0.5 group gives 0.25.
    for (const Node* n = &node; n != nullptr; n = n->Parent())
        for (size_t i = 0; i < n->ComponentCount(); ++i)
            if (auto* group = dynamic_cast<const CanvasGroup*>(&n->ComponentAt(i)); group && group->Enabled())
                alpha *= group->Alpha();
    return alpha;
}

}  // namespace qel::platform::ui
