/*
 * Turns node activation, enabling and destruction into lifecycle hook calls. Those paths all end
 * in Refresh, which compares the wanted state with _running and fires OnEnable or OnDisable only
 * when they differ. Hooks run through Invoke, so an exception goes to the scene instead of the
 * caller.
 */
#include "platform/ui/component.h"

#include "platform/ui/node.h"
#include "platform/ui/scene.h"

namespace qel::platform::ui {

namespace {

template <class F>
void Invoke(Component& component, const char* hook, F&& body) {
    try {
        body();
    } catch (...) {
        component.GetScene().ReportHookError(component.GetNode().Path() + " " + hook);
    }
}

}  // namespace

Component::~Component() {
    if (_node != nullptr) _node->_scene->Unregister(*this);
}

Scene& Component::GetScene() const noexcept {
    return *_node->_scene;
}

void Component::Describe(std::string&) const {}

void Component::Attach(Node& node) {
    _node = &node;
    SetTasksSuspended(!node.ActiveInHierarchy());
    node._scene->Register(*this);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before the first activation only the flag changes; NodeActivated reads it later through
    // Refresh.
    if (_node->ActiveInHierarchy() && _created) {
        Scene::WalkGuard guard(GetScene());
        Refresh();
    }
}

void Component::Refresh() {
    const bool running = _enabled && !_destroyed && _node->ActiveInHierarchy();
    if (running == _running) return;
    // Stored before the hook runs, so a hook that calls SetEnabled is compared with the current
    // state.
    _running = running;
    if (running)
        Invoke(*this, "OnEnable", [this] { OnEnable(); });
    else
        Invoke(*this, "OnDisable", [this] { OnDisable(); });
}

void Component::NodeActivated() {
    if (_destroyed) return;
    SetTasksSuspended(false);
    if (!_created) {
        _created = true;
        Invoke(*this, "OnCreate", [this] { OnCreate(); });
    }
    Refresh();
}

void Component::NodeDeactivated() {
    Refresh();
    // Read after OnDisable has run, so a change that hook made to the node counts.
    SetTasksSuspended(!_node->ActiveInHierarchy());
}

void Component::RunStart() {
    _started = true;
    Invoke(*this, "OnStart", [this] { OnStart(); });
}

void Component::RunUpdate() {
    Invoke(*this, "OnUpdate", [this] { OnUpdate(); });
}

void Component::RunDestroy() {
    if (_destroyed) return;
    // Set before Refresh, which then sees the component as not running and calls OnDisable ahead
    // of OnDestroy.
    _destroyed = true;
    Refresh();
    SetTasksSuspended(true);
    if (_created) Invoke(*this, "OnDestroy", [this] { OnDestroy(); });
}

void Component::Destroy() {
    if (_destroyPending || _destroyed) return;
    _destroyPending = true;
    GetScene().QueueDestroy(*this);
}

}  // namespace qel::platform::ui
