/*
 * Limits the fill amount and writes an image's dump items, leaving out an empty sprite, a fill on
 * simple images and full alpha.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/tree_dump.h"

namespace qel::platform::ui {

void Image::SetFillAmount(float amount) noexcept {
    // NaN needs its own case because clamping would not remove it.
    _fillAmount = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Describe(std::string& out) const {
    out += " image";
    if (HasSprite()) {
        out += '=';
        out += _sprite;
    }
    if (_type == Type::Filled) {
        out += " fill=";
        AppendFixed(out, _fillAmount);
    }
    if (Alpha() != 1) {
        out += " alpha=";
        AppendFixed(out, Alpha());
    }
}

}  // namespace qel::platform::ui
