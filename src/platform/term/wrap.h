#pragma once

// Styled text broken into lines that fit a width in terminal columns.

#include <string>
#include <vector>

#include "platform/term/screen.h"

namespace qel::platform::term {

struct Span {
    std::string text;  // UTF-8
    Style style;
    bool operator==(const Span&) const = default;
};

using StyledLine = std::vector<Span>;

int LineWidth(const StyledLine& line);

// Breaks at '\n', else after the last space that still fits (the spaces at the break are
// dropped), else between ideographs or kana, else inside the word (a word wider than the
// line). Widths are in columns, so a wide character counts two and never straddles the
// edge. A width below 1 counts as 1. Neighbouring pieces of one style join into one span.
std::vector<StyledLine> Wrap(const std::vector<Span>& spans, int width);

// Writes a line at (x, y), clipped at clipRight; returns the columns written.
int PutLine(Screen& screen, int x, int y, const StyledLine& line, int clipRight);

}  // namespace qel::platform::term
