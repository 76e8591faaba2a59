/*
 * Computes easing curves and maps them to and from their names. Evaluate settles both ends itself
 * and picks a formula only for the range between them. EaseName and ParseEase search one shared
 * table, so a name given by the first is accepted by the second.
 */
#include "platform/ui/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace qel::platform::ui {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, each shifted to its own low point. They meet at 1: at t = 1/d
// the first gives 1, and the second gives 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct Named {
    Ease ease;
    std::string_view name;
};

// A curve left out of this table would be named "Linear" and could not be parsed; the array size
// has to grow with it.
constexpr std::array<Named, 12> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::OutCirc, "OutCirc"},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
    // Makes both ends exact and limits input outside the range. OutExpo's formula alone would
    // reach only about 0.999 at t = 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::OutBack: {
            float u = t - 1;
            // Passes 1 before settling: t = 0.5 gives u = -0.5 and a result of about 1.088.
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2 * t;
                // Dips below 0 first: t = 0.25 gives u = 0.5 and about -0.1.
                return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    for (const auto& named : kNames)
        if (named.ease == ease) return named.name;
    return "Linear";
}

std::optional<Ease> ParseEase(std::string_view name) {
    // The match is exact, so "outquad" finds nothing.
    for (const auto& named : kNames)
        if (named.name == name) return named.ease;
    return std::nullopt;
}

}  // namespace qel::platform::ui
