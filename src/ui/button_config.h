#pragma once

// A button's sound: while enabled, a click raises the template's sound-effect request.

#include <optional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/component.h"
#include "platform/ui/listener_list.h"
#include "platform/ui/object.h"

namespace qel {

class ButtonConfig : public platform::ui::Component {
  public:
    std::optional<std::string> Sfx;

    platform::ui::Button* Button() const noexcept { return _button.Get(); }
    void RequestSfx() const;
    // "Panel/Buttons/Ok": the names from below the first ancestor holding a canvas.
    std::string Hierarchy() const;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::ui::WeakRef<platform::ui::Button> _button;
    std::optional<platform::ui::ListenerId> _listener;
};

}  // namespace qel
