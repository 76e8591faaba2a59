/*
 * Maps a 24-bit colour to the nearest xterm palette number by squared channel distance.
 * NearestColor turns away the default colour and terminals with fewer than 8 colours, then
 * searches the first 8 or 16 basic colours or, from 256 colours up, the colour cube and the grey
 * ramp.
 */
#include "platform/term/palette.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace qel::platform::term {
namespace {

struct Channels {
    int r, g, b;
};

Channels Split(TermColor rgb) {
    return {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)};
}

int Distance(Channels a, Channels b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// The sixteen colours as xterm draws them.
constexpr std::array<Channels, 16> kBasic = {{{0, 0, 0},
                                              {205, 0, 0},
                                              {0, 205, 0},
                                              {205, 205, 0},
                                              {0, 0, 238},
                                              {205, 0, 205},
                                              {0, 205, 205},
                                              {229, 229, 229},
                                              {127, 127, 127},
                                              {255, 0, 0},
                                              {0, 255, 0},
                                              {255, 255, 0},
                                              {92, 92, 255},
                                              {255, 0, 255},
                                              {0, 255, 255},
                                              {255, 255, 255}}};

// The strict comparison keeps the lowest number on a tie. count may not exceed the 16 entries of
// kBasic.
int NearestBasic(Channels c, int count) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < count; ++i) {
        int d = Distance(c, kBasic[i]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// A value halfway between two levels takes the lower one: 115 is 20 away from both 95 and 135 and
// gives index 1.
int NearestCubeLevel(int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
    return best;
}

// For (128, 128, 128) the cube offers 135 in each channel, distance 147, while the ramp offers 128
// exactly, so the result is 232 + 12 = 244. On equal distances the cube wins.
int Nearest256(Channels c) {
    int ri = NearestCubeLevel(c.r), gi = NearestCubeLevel(c.g), bi = NearestCubeLevel(c.b);
    int cube = 16 + 36 * ri + 6 * gi + bi;
    int cubeDistance = Distance(c, {kCubeLevels[ri], kCubeLevels[gi], kCubeLevels[bi]});
    // The grey ramp 232..255 runs from 8 to 238 in steps of 10.
    int average = (c.r + c.g + c.b) / 3;
    // Adding 5 rounds to the nearest step; the cap of 23 holds averages above the ramp's end at
    // 238.
    int greyIndex = average < 8 ? 0 : std::min((average - 8 + 5) / 10, 23);
    int grey = 8 + 10 * greyIndex;
    int greyDistance = Distance(c, {grey, grey, grey});
    return greyDistance < cubeDistance ? 232 + greyIndex : cube;
}

}  // namespace

int NearestColor(TermColor rgb, int colorCount) {
    if (rgb == kDefaultColor || colorCount < 8) return -1;
    Channels c = Split(rgb);
    if (colorCount >= 256) return Nearest256(c);
    return NearestBasic(c, colorCount >= 16 ? 16 : 8);
}

}  // namespace qel::platform::term
