#include "platform/ui/input.h"

#include "platform/ui/blocker.h"
#include "platform/ui/button.h"
#include "platform/ui/node.h"
#include "platform/ui/scene.h"

namespace qel::platform::ui {

namespace {

ClickCheck Refuse(ClickRefusal refusal, const Node& node, std::string_view what) {
    std::string reason(1, '\'');
    reason += node.Path();
    reason += "' ";
    reason += what;
    return {refusal, std::move(reason)};
}

// The last blocker in draw order that covers node, or nullptr.
const Node* CoveringBlocker(const Node& node) {
    const Node* covering = nullptr;
    node.GetScene().WalkActive([&](const Node& candidate, int) {
        if (auto* blocker = candidate.GetComponent<Blocker>(); blocker != nullptr && blocker->Enabled())
            if (CompareDrawOrder(candidate, node) > 0 && !node.IsSelfOrDescendantOf(candidate)) covering = &candidate;
        return true;
    });
    return covering;
}

}  // namespace

ClickCheck CheckClick(const Button& button) {
    const Node& node = button.GetNode();
    if (!node.ActiveInHierarchy()) return Refuse(ClickRefusal::Inactive, node, "is inactive");
    if (!button.Enabled()) return Refuse(ClickRefusal::Disabled, node, "has its button disabled");
    if (!button.Interactable()) return Refuse(ClickRefusal::NotInteractable, node, "is not interactable");
    if (const Node* blocker = CoveringBlocker(node))
        return Refuse(ClickRefusal::Blocked, node, "is covered by '" + blocker->Path() + "'");
    return {};
}

ClickCheck RouteClick(Button& button) {
    ClickCheck check = CheckClick(button);
    if (check.Clickable()) button.InvokeClick();
    return check;
}

}  // namespace qel::platform::ui
