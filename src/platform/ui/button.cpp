/*
 * Keeps a button's click listeners in one list, where a flag marks those that bulk removal spares,
 * and runs them on a click. InvokeClick does not look at the interactable flag.
 */
#include "platform/ui/button.h"

#include "platform/ui/node.h"
#include "platform/ui/scene.h"

namespace qel::platform::ui {

ListenerId Button::AddClickListener(std::function<void()> listener) {
    return _listeners.Add(std::move(listener));
}

ListenerId Button::AddPersistentClickListener(std::function<void()> listener) {
    return _listeners.Add(std::move(listener), kPersistent);
}

bool Button::RemoveClickListener(ListenerId id) {
    return _listeners.Remove(id);
}

void Button::RemoveAllClickListeners() {
    _listeners.RemoveUnless(kPersistent);
}

void Button::InvokeClick() {
    Scene& scene = GetScene();
    Scene::WalkGuard guard(scene);
    // Built before the listeners run, so the error text does not depend on what they do to the
    // node.
    std::string where = GetNode().Path() + " click listener";
    _listeners.Invoke([&] { scene.ReportHookError(where); });
}

void Button::Describe(std::string& out) const {
    out += _interactable ? " button" : " button=off";
}

}  // namespace qel::platform::ui
