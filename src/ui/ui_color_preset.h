#pragma once

// Applies a colour preset to the text on its node, or to the image when there is no
// text: when created, and whenever the preset is set.

#include <memory>

#include "platform/ui/component.h"
#include "ui/color_preset.h"

namespace qel {

class UiColorPreset : public platform::ui::Component {
  public:
    UiColorPreset() = default;
    explicit UiColorPreset(std::shared_ptr<const ColorPreset> preset) : Preset(std::move(preset)) {}

    std::shared_ptr<const ColorPreset> Preset;

    void SetColorPreset(std::shared_ptr<const ColorPreset> preset);
    void ApplyPreset();

  protected:
    void OnCreate() override { ApplyPreset(); }
};

}  // namespace qel
