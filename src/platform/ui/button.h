#pragma once

// A pressable button: an interactable flag and click listeners called in add order. A click
// from the player goes through RouteClick (input.h), which delivers it only when the button
// can be clicked; InvokeClick calls the listeners directly.

#include <functional>
#include <string>

#include "platform/ui/component.h"
#include "platform/ui/listener_list.h"

namespace qel::platform::ui {

class Button : public Component {
  public:
    // Enter, as a declared key.
    static constexpr char32_t kEnterKey = U'\r';

    bool Interactable() const noexcept { return _interactable; }
    void SetInteractable(bool interactable) noexcept { _interactable = interactable; }

    // The keys that press this button in the terminal, declared by its template: the first
    // one is shown ("[y]", "[Enter]"), each of them presses it (a yes button declares
    // U"y\r": y, and Enter too). Empty: the button gets a number in its panel.
    const std::u32string& Keys() const noexcept { return _keys; }
    void SetKeys(std::u32string keys) { _keys = std::move(keys); }

    ListenerId AddClickListener(std::function<void()> listener);
    // A listener bound by the button's template: RemoveAllClickListeners leaves it in place.
    ListenerId AddPersistentClickListener(std::function<void()> listener);
    bool RemoveClickListener(ListenerId id);
    // Removes the listeners added at run time; the template's stay.
    void RemoveAllClickListeners();
    size_t ClickListenerCount() const noexcept { return _listeners.Count(); }

    // Calls every listener now, in add order. A listener that throws is reported to the
    // loop's error sink and the others still run.
    void InvokeClick();

    void Describe(std::string& out) const override;

  private:
    static constexpr uint32_t kPersistent = 1;

    bool _interactable = true;
    std::u32string _keys;
    ListenerList<> _listeners;
};

}  // namespace qel::platform::ui
