/*
 * Decides whether a button can be clicked and who receives back and tap input. Clicks go to one
 * given button after a chain of checks. Back and tap are offered to running receivers, the last
 * drawn first, until one takes the input. When a panel is live, only receivers in its subtree are
 * asked; otherwise the whole active scene is.
 */
#include "platform/ui/input.h"

#include <vector>

#include "platform/ui/blocker.h"
#include "platform/ui/button.h"
#include "platform/ui/node.h"
#include "platform/ui/panel.h"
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
    // Later matches replace earlier ones, so the last in the walk remains. A blocker never covers
    // its own node or anything below it, so buttons inside a blocking dialog are not covered by
    // that dialog.
    node.GetScene().WalkActive([&](const Node& candidate, int) {
        if (auto* blocker = candidate.GetComponent<Blocker>(); blocker != nullptr && blocker->Enabled())
            if (CompareDrawOrder(candidate, node) > 0 && !node.IsSelfOrDescendantOf(candidate)) covering = &candidate;
        return true;
    });
    return covering;
}

// The running components of the live layer that mix in R, in draw order.
template <class R>
std::vector<WeakRef<Component>> Receivers(const Scene& scene) {
    // Weak references, because a receiver called early may destroy one that is still waiting.
    std::vector<WeakRef<Component>> found;
    auto collect = [&](Node& node, int) {
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            Component& component = node.ComponentAt(i);
            // R is a mix-in unrelated to Component by type, so only a run-time cast can find it.
            if (component.IsActiveAndEnabled() && dynamic_cast<R*>(&component) != nullptr)
                found.emplace_back(component);
        }
        return true;
    };
    if (Node* live = LiveLayer(scene)) {
        // Depth first in draw order, as WalkActive does, from the live panel.
        auto walk = [&](auto& self, Node& node) -> void {
            if (!node.ActiveInHierarchy()) return;
            collect(node, 0);
            for (Node* child : node.Children()) self(self, *child);
        };
        walk(walk, *live);
    } else {
        scene.WalkActive(collect);
    }
    return found;
}

template <class R, class Call>
bool Route(Scene& scene, Call call) {
    // The list is fixed before any receiver runs; one added by a handler does not get this input.
    std::vector<WeakRef<Component>> receivers = Receivers<R>(scene);
    Scene::WalkGuard guard(scene);
    // The list is in draw order, so going backwards asks children before their parents and later
    // siblings before earlier ones.
    for (auto it = receivers.rbegin(); it != receivers.rend(); ++it) {
        Component* component = it->Get();
        // Checked again because an earlier receiver may have destroyed or disabled this one.
        if (component == nullptr || !component->IsActiveAndEnabled()) continue;
        try {
            if (call(*dynamic_cast<R*>(component))) return true;
        } catch (...) {
            scene.ReportHookError(component->GetNode().Path() + " input receiver");
            // A receiver that throws counts as having taken the input, so those behind it do not
            // act on it too.
            return true;
        }
    }
    return false;
}

}  // namespace

ClickCheck CheckClick(const Button& button) {
    const Node& node = button.GetNode();
    // The first failing check gives the reason: an inactive node with a disabled button is
    // reported as inactive. The search for blockers walks the scene, so it comes last.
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

Node* LiveLayer(const Scene& scene) {
    Panel* panel = TopmostPanel(scene);
    return panel != nullptr ? &panel->GetNode() : nullptr;
}

bool RouteBack(Scene& scene) {
    // Set before routing and whatever the outcome, so receivers can already read it.
    scene.Input().backPressed = true;
    return Route<BackReceiver>(scene, [](BackReceiver& receiver) { return receiver.OnBack(); });
}

bool RouteTap(Scene& scene) {
    scene.Input().pointerPressed = true;
    return Route<TapReceiver>(scene, [](TapReceiver& receiver) { return receiver.OnTap(); });
}

}  // namespace qel::platform::ui
