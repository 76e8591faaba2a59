#pragma once

// An image graphic: a sprite key (empty: no picture), colour and material from Graphic, and
// for filled images a fill amount in [0, 1] (the part of the picture that shows; drawn as a
// bar by the terminal).

#include <string>

#include "platform/ui/graphic.h"

namespace qel::platform::ui {

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };

    Image() = default;
    explicit Image(std::string sprite, Type type = Type::Simple) : _sprite(std::move(sprite)), _type(type) {}

    const std::string& Sprite() const noexcept { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    bool HasSprite() const noexcept { return !_sprite.empty(); }

    Type GetType() const noexcept { return _type; }
    void SetType(Type type) noexcept { _type = type; }
    float FillAmount() const noexcept { return _fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount) noexcept;

    void Describe(std::string& out) const override;

  private:
    std::string _sprite;
    Type _type = Type::Simple;
    float _fillAmount = 1;
};

}  // namespace qel::platform::ui
