/*
 * Stores node builders in a template registry and runs them on demand. Instantiate looks the
 * builder up, lets it fill a new root under the scene's staging node and only then moves that root
 * to its parent.
 */
#include "platform/ui/object_template.h"

#include "platform/ui/scene.h"

namespace qel::platform::ui {

namespace {

// Takes the part after the last slash: "Menus/Box" gives "Box", and an address without a slash is
// used whole.
std::string RootName(std::string_view address) {
    size_t slash = address.rfind('/');
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

}  // namespace

void NodeTemplates::Register(std::string address, Builder builder, TemplateRegistry& registry) {
    if (address.empty()) throw ArgumentError("NodeTemplates: an address is required", "address");
    if (!builder) throw ArgumentNullError("builder");
    registry.RegisterTemplate<NodeTemplate>(std::move(address),
                                            [builder = std::move(builder)] { return NodeTemplate{builder}; });
}

bool NodeTemplates::Contains(std::string_view address, const TemplateRegistry& registry) {
    return registry.Builds<NodeTemplate>(address);
}

Node& NodeTemplates::Instantiate(std::string_view address, Node* parent, const TemplateRegistry& registry) {
    std::optional<NodeTemplate> found = registry.Instantiate<NodeTemplate>(address);
    if (!found || !found->build)
        throw KeyNotFoundError("NodeTemplates: no node template at '" + std::string(address) + "'");
    Scene& scene = parent != nullptr ? parent->GetScene() : Scene::Current();
    Node& root = Node::Create(RootName(address), &scene.Staging());
    try {
        found->build(root);
    } catch (...) {
        // Without this the half-built subtree would stay behind under the staging node.
        root.DestroyImmediate();
        throw;
    }
    root.SetParent(parent);
    return root;
}

}  // namespace qel::platform::ui
