/*
 * Keeps the node tree's links, activity, placement and lifetime consistent while component hooks
 * may change the tree. Creating, re-parenting and switching a node all end in one refresh, which
 * compares the wanted activity with the current one and passes a change on to tasks, components
 * and then children. World placement is computed up the parent chain on each call. Destruction is
 * queued on the scene or run at once; it marks the subtree, unlinks it, deactivates it, runs the
 * destroy hooks and only then frees the memory.
 */
#include "platform/ui/node.h"

#include <algorithm>

#include "base/errors.h"
#include "platform/ui/detail/path.h"
#include "platform/ui/scene.h"

namespace qel::platform::ui {

namespace {

size_t liveNodes = 0;

// A zero scale can't be inverted; giving 0 keeps infinities and NaN out of local positions and
// scales.
float SafeDivide(float value, float by) {
    return by == 0 ? 0 : value / by;
}

}  // namespace

Node::Node(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {
    ++liveNodes;
    ++scene._nodeCount;
    // Matches _activeInHierarchy, which starts false; the first RefreshActive lifts the suspension
    // if the node becomes active.
    SetTasksSuspended(true);
}

Node::~Node() {
    StopAllTasks();
    for (Node* child : _children) {
        // Children are deleted directly, without Unlink, so that _children isn't changed while
        // this loop walks it.
        child->_parent = nullptr;
        delete child;
    }
    _children.clear();
    _components.clear();
    --_scene->_nodeCount;
    --liveNodes;
}

size_t Node::LiveCount() noexcept {
    return liveNodes;
}

Node& Node::Create(std::string name, Node* parent) {
    if (parent == nullptr) return CreateRoot(std::move(name), Scene::Current());
    if (parent->_destroying) throw InvalidOperationError("Node: cannot add a child to a node being destroyed");
    auto* node = new Node(std::move(name), *parent->_scene);
    node->Link(parent);
    // Must follow Link, since the wanted activity depends on the parent: a node created under an
    // inactive parent stays inactive and no refresh work runs.
    node->RefreshActive();
    return *node;
}

Node& Node::CreateRoot(std::string name, Scene& scene) {
    auto* node = new Node(std::move(name), scene);
    node->Link(nullptr);
    node->RefreshActive();
    return *node;
}

void Node::Link(Node* parent) {
    _parent = parent;
    if (parent != nullptr)
        parent->_children.push_back(this);
    else
        _scene->AddRoot(*this);
}

void Node::Unlink() {
    if (_parent != nullptr) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        _parent = nullptr;
    } else {
        _scene->RemoveRoot(*this);
    }
}

size_t Node::SiblingIndex() const noexcept {
    const auto& siblings = _parent != nullptr ? _parent->_children : _scene->_roots;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() ? 0 : static_cast<size_t>(found - siblings.begin());
}

void Node::SetSiblingIndex(size_t index) {
    if (_staging) return;
    auto& siblings = _parent != nullptr ? _parent->_children : _scene->_roots;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    if (found == siblings.end()) return;
    siblings.erase(found);
    // Clamped after the erase, so the index counts the siblings without this node: moving A to 2
    // in A, B, C leaves B, C and gives B, C, A.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(static_cast<size_t>(-1));
}

bool Node::IsSelfOrDescendantOf(const Node& ancestor) const noexcept {
    for (const Node* node = this; node != nullptr; node = node->_parent)
        if (node == &ancestor) return true;
    return false;
}

void Node::SetParent(Node* parent, Placement placement) {
    if (_staging || _destroying) return;
    if (parent == _parent) return;
    if (parent != nullptr) {
        if (parent->IsSelfOrDescendantOf(*this))
            throw InvalidOperationError("Node: '" + Path() + "' cannot become a child of itself or of its descendant");
        if (parent->_scene != _scene)
            throw InvalidOperationError("Node: '" + Path() + "' cannot move to a node of another scene");
        if (parent->_destroying) throw InvalidOperationError("Node: cannot move a node under a node being destroyed");
    }
    // Both world values come from the old parent chain, so they must be read before Unlink cuts
    // it.
    Vec3 worldPosition = WorldPosition();
    Vec3 worldScale = WorldScale();
    Unlink();
    Link(parent);
    if (placement == Placement::KeepWorld) {
        // Under a parent at x 4 with scale 2, a node at world x 10 with world scale 1 gets local x
        // 3 and local scale 0.5.
        Vec3 parentScale = parent != nullptr ? parent->WorldScale() : Vec3::One();
        _localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
        SetWorldPosition(worldPosition);
    }
    // Moving between two active parents changes no activity, so no activation hooks run.
    RefreshActive();
}

std::string Node::Path() const {
    std::vector<const Node*> chain;
    for (const Node* node = this; node != nullptr; node = node->_parent) chain.push_back(node);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->_name;
    }
    return path;
}

Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    if (path.empty()) return const_cast<Node*>(node);
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view name;
        size_t index = 0;
        if (!detail::MatchPathSegment(path.substr(start, end - start), name, index)) return nullptr;
        const Node* next = nullptr;
        for (Node* child : node->_children) {
            if (child->_name != name) continue;
            // index counts down over children of the same name: for "Row[1]" the first Row lowers
            // it to 0 and the second is taken. If the children run out first, next stays null and
            // the search fails.
            if (index == 0) {
                next = child;
                break;
            }
            --index;
        }
        if (next == nullptr) return nullptr;
        node = next;
        if (end == path.size()) return const_cast<Node*>(node);
        start = end + 1;
    }
}

bool Node::ShouldBeActive() const noexcept {
    if (_staging || _destroying) return false;
    return _activeSelf && (_parent != nullptr ? _parent->_activeInHierarchy : true);
}

void Node::SetActive(bool active) {
    if (_destroying || _activeSelf == active) return;
    // Under an inactive parent this only records the wish; the node turns active when the parent's
    // own refresh reaches it.
    _activeSelf = active;
    RefreshActive();
}

void Node::RefreshActive() {
    const bool active = ShouldBeActive();
    // An unchanged node ends the descent here, because its children's activity depends on this
    // flag and their own.
    if (active == _activeInHierarchy) return;
    Scene::WalkGuard guard(*_scene);
    // Set before the hooks run, so they see the new state and a nested refresh compares against
    // it.
    _activeInHierarchy = active;
    SetTasksSuspended(!active);
    // A hook may change this node's state again; the nested call then finishes the work
    // for the new state and this one stops.
    for (size_t i = 0; i < _components.size(); ++i) {
        if (_activeInHierarchy != active) return;
        Component& component = *_components[i];
        if (active)
            component.NodeActivated();
        else
            component.NodeDeactivated();
    }
    if (_children.empty()) return;
    std::vector<Node*> children = _children;
    // A hook may destroy or move a sibling during this loop. The weak reference reads as null for
    // a freed child, and the parent test below skips one that now belongs elsewhere.
    std::vector<WeakRef<Node>> alive(children.begin(), children.end());
    for (auto& child : alive) {
        if (_activeInHierarchy != active) return;
        Node* node = child.Get();
        if (node != nullptr && node->_parent == this) node->RefreshActive();
    }
}

Vec3 Node::WorldScale() const noexcept {
    if (_parent == nullptr) return _localScale;
    Vec3 parent = _parent->WorldScale();
    return {parent.x * _localScale.x, parent.y * _localScale.y, parent.z * _localScale.z};
}

Vec3 Node::WorldPosition() const noexcept {
    // Recurses to the root with nothing cached, so a change to an ancestor's position or scale
    // shows in the next call.
    return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Node::SetWorldPosition(Vec3 position) noexcept {
    _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(position) : position;
}

Vec3 Node::TransformPoint(Vec3 local) const noexcept {
    Vec3 origin = WorldPosition();
    Vec3 scale = WorldScale();
    return {origin.x + scale.x * local.x, origin.y + scale.y * local.y, origin.z + scale.z * local.z};
}

Vec3 Node::InverseTransformPoint(Vec3 world) const noexcept {
    Vec3 origin = WorldPosition();
    Vec3 scale = WorldScale();
    return {SafeDivide(world.x - origin.x, scale.x), SafeDivide(world.y - origin.y, scale.y),
            SafeDivide(world.z - origin.z, scale.z)};
}

Rect Node::LocalRect() const noexcept {
    return {-_size.x / 2, -_size.y / 2, _size.x / 2, _size.y / 2};
}

Rect Node::WorldRect() const noexcept {
    Rect local = LocalRect();
    Vec3 a = TransformPoint({local.xMin, local.yMin, 0});
    Vec3 b = TransformPoint({local.xMax, local.yMax, 0});
    // A negative scale swaps the corners: width 4 at x 0 with scale -1 gives a.x 2 and b.x -2, so
    // min and max restore the order.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void Node::Adopt(std::unique_ptr<Component> component) {
    if (_destroying) throw InvalidOperationError("Node: cannot add a component to a node being destroyed");
    Component& added = *component;
    _components.push_back(std::move(component));
    added.Attach(*this);
    // On an inactive node the activation hook is left to RefreshActive, which calls it when the
    // node turns active.
    if (_activeInHierarchy) {
        Scene::WalkGuard guard(*_scene);
        added.NodeActivated();
    }
}

void Node::RemoveComponent(Component& component) {
    {
        Scene::WalkGuard guard(*_scene);
        component.RunDestroy();
    }
    // Searched only after the destroy hook, which may have changed the list; the erase frees the
    // component, so the reference is dead afterwards.
    auto found = std::find_if(_components.begin(), _components.end(),
                              [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (found != _components.end()) _components.erase(found);
}

void Node::Destroy() {
    if (_destroying || _destroyPending || _staging) return;
    _destroyPending = true;
    _scene->QueueDestroy(*this);
}

void Node::DestroyImmediate() {
    if (_destroying || _staging) return;
    // DestroyNow ends by deleting the node, which a walk further up the call stack may still be
    // using.
    if (_scene->IsWalking()) {
        Destroy();
        return;
    }
    DestroyNow();
}

// Marks the whole subtree before any hook runs, so hooks can't add children or components to it,
// re-parent its nodes or activate them again.
void Node::MarkDestroying() noexcept {
    _destroying = true;
    for (Node* child : _children) child->MarkDestroying();
}

void Node::DestroyNow() {
    Scene& scene = *_scene;
    {
        Scene::WalkGuard guard(scene);
        MarkDestroying();
        Unlink();
        // Disables first (the subtree stops being active), then destroy hooks parent first.
        RefreshActive();
        std::vector<Node*> stack{this};
        while (!stack.empty()) {
            Node* node = stack.back();
            stack.pop_back();
            for (size_t i = 0; i < node->_components.size(); ++i) node->_components[i]->RunDestroy();
            // Pushed in reverse because the stack pops the last entry first: children B, C go on
            // as C, B, so B and its subtree are handled before C.
            for (auto it = node->_children.rbegin(); it != node->_children.rend(); ++it) stack.push_back(*it);
        }
    }
    // The destructor frees the whole subtree, so hooks for each node in it must have run by now,
    // and callers must not touch the node after this returns.
    delete this;
}

}  // namespace qel::platform::ui
