/*
 * Keeps material properties in one map per value type, so the same name can hold a float, a colour
 * and an offset at once, with two templates doing the writes and the value reads.
 */
#include "platform/ui/material.h"

namespace qel::platform::ui {

namespace {

template <class Map, class Value>
void Put(Map& map, std::string_view name, Value value) {
    // The maps order by std::less<>, so find takes the string_view as it is; a std::string is
    // built only when the name is new.
    auto found = map.find(name);
    if (found != map.end())
        found->second = value;
    else
        map.emplace(std::string(name), value);
}

template <class Map, class Value>
Value Read(const Map& map, std::string_view name, Value fallback) {
    // Uses find, not operator[], so reading a missing name doesn't insert it and make HasFloat or
    // HasColor true.
    auto found = map.find(name);
    return found != map.end() ? found->second : fallback;
}

}  // namespace

void Material::SetFloat(std::string_view name, float value) {
    Put(_floats, name, value);
}
float Material::GetFloat(std::string_view name) const {
    return Read(_floats, name, 0.0f);
}
bool Material::HasFloat(std::string_view name) const {
    return _floats.find(name) != _floats.end();
}
void Material::SetColor(std::string_view name, Color value) {
    Put(_colors, name, value);
}
Color Material::GetColor(std::string_view name) const {
    return Read(_colors, name, Color::Clear());
}
bool Material::HasColor(std::string_view name) const {
    return _colors.find(name) != _colors.end();
}
void Material::SetTextureOffset(std::string_view name, Vec2 value) {
    Put(_offsets, name, value);
}
Vec2 Material::GetTextureOffset(std::string_view name) const {
    return Read(_offsets, name, Vec2{});
}

}  // namespace qel::platform::ui
