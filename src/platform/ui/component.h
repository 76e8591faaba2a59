#pragma once

// The base of every component on a node: the toolkit's own (Text, Image, Button, …) and
// the game's screen components.
//
// Lifecycle, each hook called on the main thread and never twice in a row:
//   OnCreate   once, when the node is active in the hierarchy for the first time (at once
//              when the component is added to such a node, else at the first activation;
//              a node built inactive by a template creates nothing until it is shown)
//   OnEnable   each time the component becomes enabled and its node active in the hierarchy
//   OnStart    once, in the Update phase of the first frame the component is enabled and
//              active, before its first OnUpdate
//   OnUpdate   every frame in the Update phase while enabled and active
//   OnDisable  each time it stops being enabled and active; also before OnDestroy
//   OnDestroy  once, when the component or its node is destroyed, if OnCreate ran
// A hook that throws is reported to the frame loop's error sink; the tree goes on.
//
// Tasks started on a component (it is a TaskOwner) end when its node is deactivated or
// destroyed; disabling the component alone leaves them running.

#include <string>

#include "platform/task/task_owner.h"
#include "platform/ui/object.h"

namespace qel::platform::ui {

class Node;
class Scene;

class Component : public Object, public TaskOwner {
  public:
    Component() noexcept = default;
    ~Component() override;

    // The node this component is on. Valid for the component's whole life.
    Node& GetNode() const noexcept { return *_node; }
    Scene& GetScene() const noexcept;

    bool Enabled() const noexcept { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its node active in the hierarchy: what "running" means for a component.
    bool IsActiveAndEnabled() const noexcept { return _running; }

    // Removes the component at the end of the frame (the Destroy phase).
    void Destroy();
    bool IsDestroyPending() const noexcept { return _destroyPending; }

    // Appends this component's part of a tree dump (" key=value" items, each starting with a
    // space); nothing by default. Texts, images, buttons and the other toolkit components
    // describe their visible state; game components may add theirs.
    virtual void Describe(std::string& out) const;

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Node;
    friend class Scene;

    void Attach(Node& node);
    void NodeActivated();
    void NodeDeactivated();
    void RunStart();
    void RunUpdate();
    void RunDestroy();
    void Refresh();

    Node* _node = nullptr;
    size_t _updateSlot = 0;
    bool _enabled = true;
    bool _created = false;
    bool _running = false;
    bool _started = false;
    bool _destroyPending = false;
    bool _destroyed = false;
};

}  // namespace qel::platform::ui
