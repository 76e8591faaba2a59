#pragma once

// A material: a name and named float, colour and texture-offset properties. Graphics share
// materials through shared_ptr; Copy() makes an independent one (a picture that needs its own
// property values copies the shared one first).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/geometry.h"

namespace qel::platform::ui {

class Material {
  public:
    explicit Material(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const noexcept { return _name; }
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    // Reading a property that was never set gives 0 (a float), clear black (a colour) or
    // (0, 0) (an offset), as a shader's unset uniform does.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vec2 value);
    Vec2 GetTextureOffset(std::string_view name) const;

    const std::map<std::string, float, std::less<>>& Floats() const noexcept { return _floats; }
    const std::map<std::string, Color, std::less<>>& Colors() const noexcept { return _colors; }

  private:
    std::string _name;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, Vec2, std::less<>> _offsets;
};

}  // namespace qel::platform::ui
