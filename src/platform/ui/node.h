#pragma once

// A node of the retained UI tree: a name, a parent, ordered children (a later child draws
// above an earlier one), an active flag, a local position, scale and rect size, and
// components.
//
// Ownership: a node belongs to its parent, a root to its scene. Destroy() is deferred to
// the frame's Destroy phase; the node keeps working until then, and every WeakRef to it
// or its components reads as gone afterwards.
//
// The tree protects itself: hooks and listeners run while the tree is being walked may
// change it (activate, re-parent, destroy); walks go over snapshots of the children and
// re-check each node, and an immediate destroy asked for during a walk waits for the
// Destroy phase instead.
//
// Tasks started on a node (it is a TaskOwner) end when it stops being active in the
// hierarchy or is destroyed; a node that is not active refuses new tasks.

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/task/task_owner.h"
#include "platform/ui/component.h"
#include "platform/ui/geometry.h"
#include "platform/ui/object.h"

namespace qel::platform::ui {

class Scene;

// Whether a component search looks into inactive nodes.
enum class Search { ActiveOnly, IncludeInactive };

class Node final : public Object, public TaskOwner {
  public:
    // Where a re-parented node keeps its placement.
    enum class Placement { KeepLocal, KeepWorld };

    // A new active node under parent, or a new root of the current scene when parent is null.
    static Node& Create(std::string name, Node* parent = nullptr);
    // A new active root of the given scene.
    static Node& CreateRoot(std::string name, Scene& scene);
    Node& AddChild(std::string name) { return Create(std::move(name), this); }

    Scene& GetScene() const noexcept { return *_scene; }
    const std::string& Name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // --- hierarchy ---
    Node* Parent() const noexcept { return _parent; }
    // In draw order. Copy it before changing the tree while walking it.
    const std::vector<Node*>& Children() const noexcept { return _children; }
    size_t ChildCount() const noexcept { return _children.size(); }
    Node* Child(size_t index) const noexcept { return index < _children.size() ? _children[index] : nullptr; }
    // Position among the siblings (among the scene's roots for a root).
    size_t SiblingIndex() const noexcept;
    // Moves the node among its siblings; an index past the end makes it the last.
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Moves the node under parent as its last child (null: a root of its scene). Refused
    // (InvalidOperationError) when parent is the node itself, one of its descendants, or in
    // another scene.
    void SetParent(Node* parent, Placement placement = Placement::KeepLocal);
    // True for the node itself and for every node below it.
    bool IsSelfOrDescendantOf(const Node& ancestor) const noexcept;

    // "Root/Panel/Button": the names from the root down.
    std::string Path() const;
    // A descendant by a relative path of child names separated by "/"; "name[i]" takes the
    // i-th child of that name (from 0), so clones with one name can be told apart. Inactive
    // nodes are found too. nullptr when there is no such node.
    Node* Find(std::string_view path) const;

    // --- activity ---
    bool ActiveSelf() const noexcept { return _activeSelf; }
    bool ActiveInHierarchy() const noexcept { return _activeInHierarchy; }
    void SetActive(bool active);

    // --- placement (no rotation: world = parent world position + parent world scale x local) ---
    Vec3 LocalPosition() const noexcept { return _localPosition; }
    void SetLocalPosition(Vec3 position) noexcept { _localPosition = position; }
    Vec3 LocalScale() const noexcept { return _localScale; }
    void SetLocalScale(Vec3 scale) noexcept { _localScale = scale; }
    Vec2 Size() const noexcept { return _size; }
    void SetSize(Vec2 size) noexcept { _size = size; }
    Vec3 WorldPosition() const noexcept;
    void SetWorldPosition(Vec3 position) noexcept;
    Vec3 WorldScale() const noexcept;
    Vec3 TransformPoint(Vec3 local) const noexcept;
    Vec3 InverseTransformPoint(Vec3 world) const noexcept;
    // The rect in the node's own space (centred on its position).
    Rect LocalRect() const noexcept;
    Rect WorldRect() const noexcept;

    // --- components ---
    template <std::derived_from<Component> T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Adopt(std::move(component));
        return result;
    }
    // The first component of type T on this node (pending destroys included).
    template <class T>
    T* GetComponent() const noexcept {
        for (const auto& component : _components)
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : _components)
            if (auto* found = dynamic_cast<T*>(component.get())) result.push_back(found);
        return result;
    }
    // This node first, then its descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(Search search = Search::ActiveOnly) const {
        if (search == Search::ActiveOnly && !_activeInHierarchy) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (Node* child : _children)
            if (T* found = child->GetComponentInChildren<T>(search)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(Search search = Search::ActiveOnly) const {
        std::vector<T*> result;
        CollectInChildren(result, search);
        return result;
    }
    // This node first, then its ancestors upwards.
    template <class T>
    T* GetComponentInParent() const noexcept {
        for (const Node* node = this; node != nullptr; node = node->_parent)
            if (T* found = node->GetComponent<T>()) return found;
        return nullptr;
    }
    size_t ComponentCount() const noexcept { return _components.size(); }
    Component& ComponentAt(size_t index) const { return *_components.at(index); }

    // --- destruction ---
    // Destroys the node and its subtree in the Destroy phase of this frame (or the next
    // frame when called after that phase). Asking twice is harmless.
    void Destroy();
    bool IsDestroyPending() const noexcept { return _destroyPending; }
    // Destroys the node and its subtree now. While the tree is being walked (hooks,
    // listeners, updates, tweens) this falls back to Destroy().
    void DestroyImmediate();

    // Nodes alive in the process (every scene): what lifetime tests count.
    static size_t LiveCount() noexcept;

  private:
    friend class Scene;
    friend class Component;

    Node(std::string name, Scene& scene);
    // Only the tree frees nodes: use Destroy.
    ~Node() override;

    void Adopt(std::unique_ptr<Component> component);
    void Link(Node* parent);
    void Unlink();
    void RefreshActive();
    bool ShouldBeActive() const noexcept;
    void MarkDestroying() noexcept;
    void DestroyNow();
    void RemoveComponent(Component& component);
    template <class T>
    void CollectInChildren(std::vector<T*>& result, Search search) const {
        if (search == Search::ActiveOnly && !_activeInHierarchy) return;
        for (const auto& component : _components)
            if (auto* found = dynamic_cast<T*>(component.get())) result.push_back(found);
        for (Node* child : _children) child->CollectInChildren(result, search);
    }

    std::string _name;
    Scene* _scene;
    Node* _parent = nullptr;
    std::vector<Node*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vec3 _localPosition;
    Vec3 _localScale = Vec3::One();
    Vec2 _size;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
    bool _destroying = false;
    // The scene's staging node, where templates are built: inactive and not a root.
    bool _staging = false;
};

}  // namespace qel::platform::ui
