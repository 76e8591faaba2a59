#pragma once

// What draws: a colour (its alpha included) and an optional material. Text and Image are
// graphics.

#include <memory>

#include "platform/ui/component.h"
#include "platform/ui/geometry.h"
#include "platform/ui/material.h"

namespace qel::platform::ui {

class Graphic : public Component {
  public:
    Color GetColor() const noexcept { return _color; }
    void SetColor(Color color) noexcept { _color = color; }
    float Alpha() const noexcept { return _color.a; }
    void SetAlpha(float alpha) noexcept { _color.a = alpha; }

    // None: the default material.
    const std::shared_ptr<Material>& GetMaterial() const noexcept { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) noexcept { _material = std::move(material); }

  private:
    Color _color = Color::White();
    std::shared_ptr<Material> _material;
};

}  // namespace qel::platform::ui
