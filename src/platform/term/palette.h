#pragma once

// Colours of the tree in the colours a terminal has.

#include "platform/term/screen.h"

namespace qel::platform::term {

// The terminal colour number nearest to rgb among the first colorCount colours of the
// xterm palette (8, 16 or 256), or -1 (the terminal's default) for kDefaultColor or a
// terminal without colours.
int NearestColor(TermColor rgb, int colorCount);

}  // namespace qel::platform::term
