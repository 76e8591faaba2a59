/*
 * Runs one table of colour, palette size and expected index through NearestColor, where -1 stands
 * for the terminal's own default colour.
 */
#include "platform/term/palette.h"

#include <gtest/gtest.h>

namespace qel::platform::term {
namespace {

TEST(PaletteTest, PicksTheNearestColourTheTerminalHas) {
    struct Case {
        TermColor rgb;
        int colors;
        int expected;
    };
    // In the 256-colour rows a cube index is 16 + 36r + 6g + b with levels 0 to 5, so (255, 204,
    // 0) gives 16 + 180 + 24 = 220.
    for (auto [rgb, colors, expected] : {
             Case{kDefaultColor, 256, -1},
             Case{Rgb(255, 0, 0), 0, -1},  // no colours at all
             Case{Rgb(255, 0, 0), 8, 1},
             Case{Rgb(255, 0, 0), 16, 9},
             Case{Rgb(255, 0, 0), 256, 196},
             Case{Rgb(0, 0, 0), 256, 16},
             Case{Rgb(255, 255, 255), 256, 231},
             Case{Rgb(128, 128, 128), 256, 244},  // the grey ramp beats the cube
             Case{Rgb(255, 204, 0), 256, 220},
             Case{Rgb(40, 40, 200), 8, 4},
         }) {
        EXPECT_EQ(NearestColor(rgb, colors), expected) << std::hex << rgb << " in " << std::dec << colors;
    }
}

}  // namespace
}  // namespace qel::platform::term
