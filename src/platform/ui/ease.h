#pragma once

// Easing curves of value animation, by name ("OutQuad").

#include <optional>
#include <string_view>

namespace qel::platform::ui {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    OutQuad,
    OutQuart,
    InQuart,
    OutQuint,
    OutExpo,
    OutBack,
    InOutBack,
    OutBounce,
    OutCirc,
};

// The curve at t in [0, 1]: 0 at 0 and 1 at 1; the back curves overshoot in between.
float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);
// The curve of a name as EaseName gives it; no value for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace qel::platform::ui
