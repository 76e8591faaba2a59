#pragma once

// The UI world of one frame loop: its root nodes in draw order, the per-frame updates of
// its components, deferred destroys, and its tweens. The game has one (Scene::Current());
// tests make their own and make it current with a Scope.
//
// Phases used on the loop: Update (component OnStart/OnUpdate), Tweens (value animation),
// Destroy (deferred destroys of nodes and components).

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/task/frame_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"

namespace qel::platform::ui {

class TweenRunner;

// Where the pointer is, for hit tests of rich-text links: a text node and the index of the
// visible character (code point) under the pointer. Set by the front end or the driver.
struct PointerOver {
    WeakRef<Node> node;
    size_t character = 0;
};

class Scene {
  public:
    explicit Scene(FrameLoop& loop = FrameLoop::Current());
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene a Scope made current, else the process's own, made on first use on the
    // frame loop current then (so code that makes its own loop makes its own scene too).
    static Scene& Current();

    class Scope {
      public:
        explicit Scope(Scene& scene) noexcept;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Scene* _previous;
    };

    FrameLoop& Loop() const noexcept { return *_loop; }
    TweenRunner& Tweens() noexcept { return *_tweens; }
    const TweenRunner& Tweens() const noexcept { return *_tweens; }

    // Root nodes in draw order.
    const std::vector<Node*>& Roots() const noexcept { return _roots; }
    // A node by its full path from a root ("Screen/Panel/Ok"; see Node::Find for "[i]").
    Node* Find(std::string_view path) const;
    size_t NodeCount() const noexcept { return _nodeCount; }

    // Visits every node active in the hierarchy in draw order (parents before children,
    // earlier siblings first) with its depth (0 for a root). Must not change the tree;
    // a visitor returning false skips the node's children.
    template <class Visitor>
    void WalkActive(Visitor&& visit) const {
        for (Node* root : _roots) WalkActive(*root, 0, visit);
    }

    // This frame's steps, taken from the loop: game time (scaled) and real time.
    double DeltaTime() const noexcept { return _loop->DeltaTime(); }
    double RealDeltaTime() const noexcept { return _loop->RealDeltaTime(); }

    PointerOver& Pointer() noexcept { return _pointer; }

    // This frame's back key and pointer press (input.h); cleared when the frame ends.
    FrameInput& Input() noexcept { return _input; }
    const FrameInput& Input() const noexcept { return _input; }

    // Reports the exception being handled, thrown by a hook or listener at where, to the
    // loop's error sink. Call only from a catch block.
    void ReportHookError(std::string_view where) noexcept;

    // True while hooks, listeners, updates or tweens of this scene run.
    bool IsWalking() const noexcept { return _walkDepth > 0; }

    // Destroys every root now (a screen change). Falls back to deferred destroys while the
    // scene is being walked.
    void Clear();

    // Runs the Destroy phase's work now: tests that build trees without ticking use it.
    void FlushDestroys();

    // Where templates build their subtrees: an inactive node outside the roots.
    Node& Staging();

    // Marks a walk of the tree (hooks, listeners, updates) for its lifetime.
    class WalkGuard {
      public:
        explicit WalkGuard(Scene& scene) noexcept : _scene(scene) { ++_scene._walkDepth; }
        ~WalkGuard() { --_scene._walkDepth; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;

      private:
        Scene& _scene;
    };

  private:
    friend class Node;
    friend class Component;

    template <class Visitor>
    static void WalkActive(Node& node, int depth, Visitor& visit) {
        if (!node.ActiveInHierarchy()) return;
        if (!visit(node, depth)) return;
        for (Node* child : node.Children()) WalkActive(*child, depth + 1, visit);
    }

    void RunUpdate();
    void RunDestroys();
    void Register(Component& component);
    void Unregister(Component& component) noexcept;
    void QueueDestroy(Node& node);
    void QueueDestroy(Component& component);
    void AddRoot(Node& node);
    void RemoveRoot(Node& node) noexcept;

    FrameLoop* _loop;
    std::unique_ptr<TweenRunner> _tweens;
    std::vector<Node*> _roots;
    Node* _staging = nullptr;
    std::vector<Component*> _updatables;
    size_t _freeUpdatableSlots = 0;
    std::vector<WeakRef<Node>> _pendingNodes;
    std::vector<WeakRef<Component>> _pendingComponents;
    PointerOver _pointer;
    FrameInput _input;
    size_t _nodeCount = 0;
    int _walkDepth = 0;
    bool _clearing = false;
    Subscription _updateSubscription;
    Subscription _tweenSubscription;
    Subscription _destroySubscription;
    Subscription _inputSubscription;
};

// -1 when a draws below b, 1 when above, 0 for the same node. A descendant draws above its
// ancestors; nodes of different roots compare by the roots' order.
int CompareDrawOrder(const Node& a, const Node& b);

}  // namespace qel::platform::ui
