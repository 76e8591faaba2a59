#pragma once

// A shared colour of the design data: opaque white unless set.

#include "platform/ui/geometry.h"

namespace qel {

class ColorPreset {
  public:
    ColorPreset() = default;
    explicit ColorPreset(platform::ui::Color color) : Color(color) {}

    platform::ui::Color Color = platform::ui::Color::White();
    platform::ui::Color Value() const noexcept { return Color; }

    bool operator==(const ColorPreset&) const = default;
};

}  // namespace qel
