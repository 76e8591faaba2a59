#pragma once

// Object templates: C++ builder functions registered by address ("MessageBox",
// "BattleView") in the asset loader's template registry. Instantiating one builds its
// subtree out of sight (under the scene's inactive staging node, so no component is
// created yet), then moves the root under the requested parent, where it keeps the active
// flag the builder left it with: a builder that deactivates its root gives an inactive
// instance that wakes when shown.
//
//   NodeTemplates::Register("MessageBox", [](Node& root) { root.AddComponent<MessageBox>(); … });
//   ObjectTemplate<MessageBox> box("MessageBox");
//   MessageBox& instance = box.Instantiate(&dialogRoot);

#include <functional>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "platform/assets/template_registry.h"
#include "platform/ui/node.h"

namespace qel::platform::ui {

// What a registry holds for a node template.
struct NodeTemplate {
    // Fills a fresh root node (named after the address's last part) with components and
    // children.
    std::function<void(Node& root)> build;
};

class NodeTemplates {
  public:
    using Builder = std::function<void(Node& root)>;

    // A second registration of an address replaces the first.
    static void Register(std::string address, Builder builder, TemplateRegistry& registry = TemplateRegistry::Shared());
    // Whether the address holds a node template.
    static bool Contains(std::string_view address, const TemplateRegistry& registry = TemplateRegistry::Shared());

    // Builds the template's root under parent (null: a root of the current scene).
    // KeyNotFoundError when the address holds no node template; a builder that throws
    // leaves nothing behind.
    static Node& Instantiate(std::string_view address, Node* parent,
                             const TemplateRegistry& registry = TemplateRegistry::Shared());
};

// A typed reference to a template in the shared registry: what a screen component keeps in
// a template field.
template <class T>
class ObjectTemplate {
  public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(std::string address) : _address(std::move(address)) {}

    const std::string& Address() const noexcept { return _address; }
    bool IsSet() const noexcept { return !_address.empty(); }
    bool IsRegistered() const { return IsSet() && NodeTemplates::Contains(_address); }

    // The root's component of type T. InvalidCastError (and nothing built) when the root
    // has none.
    T& Instantiate(Node* parent) const {
        Node& root = NodeTemplates::Instantiate(_address, parent);
        if (T* component = root.GetComponent<T>()) return *component;
        root.DestroyImmediate();
        throw InvalidCastError("ObjectTemplate: '" + _address + "' has no component of the requested type");
    }

  private:
    std::string _address;
};

}  // namespace qel::platform::ui
