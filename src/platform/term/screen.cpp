/*
 * Keeps a grid of styled cells stored row by row and draws text, fills and boxes into it with
 * clipping. A wide character takes two cells, the left one with width 2 and the right one with
 * width 0. Writers call Split before overwriting, so that neither half is left standing alone.
 * RowText and Text read the grid back as UTF-8 and skip the right halves.
 */
#include "platform/term/screen.h"

#include <algorithm>

#include "base/utf16.h"
#include "platform/term/char_width.h"

namespace qel::platform::term {

// Old contents are dropped, and a negative size counts as 0.
void Screen::Resize(int width, int height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _cells.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Cell{});
}

// Blanks the other half of a wide character that covers this cell. The cell keeps its old
// character with width 1, so the caller has to overwrite it straight away.
void Screen::Split(int x, int y) {
    Cell& cell = _cells[Index(x, y)];
    if (cell.width == 0 && x > 0) {
        _cells[Index(x - 1, y)] = Cell{U' ', _cells[Index(x - 1, y)].style, 1};
    } else if (cell.width == 2 && x + 1 < _width) {
        _cells[Index(x + 1, y)] = Cell{U' ', cell.style, 1};
    }
    cell.width = 1;
}

int Screen::PutChar(int x, int y, char32_t c, Style style, int clipRight) {
    int right = clipRight < 0 ? _width : std::min(clipRight, _width);
    if (c == U'\t') c = U' ';
    int width = CharWidth(c);
    // Characters without width are dropped and do not join the cell before them.
    if (width == 0) return 0;
    // The width is reported even when nothing is drawn, so that a caller's x advances as usual.
    if (y < 0 || y >= _height) return width;
    if (x < 0 || x + width > right) {
        // Whatever part of it is on screen shows as blank.
        for (int i = std::max(x, 0); i < std::min(x + width, right); ++i) {
            Split(i, y);
            _cells[Index(i, y)] = Cell{U' ', style, 1};
        }
        return width;
    }
    Split(x, y);
    if (width == 2) Split(x + 1, y);
    _cells[Index(x, y)] = Cell{c, style, static_cast<uint8_t>(width)};
    if (width == 2) _cells[Index(x + 1, y)] = Cell{U' ', style, 0};
    return width;
}

int Screen::Put(int x, int y, std::string_view utf8, Style style, int clipRight) {
    int start = x;
    int right = clipRight < 0 ? _width : std::min(clipRight, _width);
    for (char32_t c : CodePoints(utf8)) {
        if (x >= right) break;
        x += PutChar(x, y, c, style, right);
    }
    // A wide character at column 9 with right at 10 is drawn as one blank and moves x to 11; the
    // minimum keeps the cell past the edge out of the count.
    return std::min(x, right) - start;
}

void Screen::Fill(CellRect rect, char32_t c, Style style) {
    int x0 = std::max(rect.x, 0);
    int y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.Right(), _width);
    int y1 = std::min(rect.Bottom(), _height);
    if (x0 >= x1 || y0 >= y1) return;
    if (CharWidth(c) != 1) {
        // The step of at least 1 keeps the loop moving when c has no width.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1;) x += std::max(PutChar(x, y, c, style, x1), 1);
        return;
    }
    // Only wide characters across the rect's edges need splitting; the inside is overwritten whole.
    Cell fill{c, style, 1};
    for (int y = y0; y < y1; ++y) {
        Split(x0, y);
        Split(x1 - 1, y);
        std::fill(_cells.begin() + static_cast<std::ptrdiff_t>(Index(x0, y)),
                  _cells.begin() + static_cast<std::ptrdiff_t>(Index(x1 - 1, y)) + 1, fill);
    }
}

void Screen::Box(CellRect rect, Style style) {
    // A box needs two rows and two columns for its corners; anything smaller draws nothing.
    if (rect.width < 2 || rect.height < 2) return;
    int right = rect.Right() - 1;
    int bottom = rect.Bottom() - 1;
    for (int x = rect.x + 1; x < right; ++x) {
        PutChar(x, rect.y, BoxChars::Horizontal, style);
        PutChar(x, bottom, BoxChars::Horizontal, style);
    }
    for (int y = rect.y + 1; y < bottom; ++y) {
        PutChar(rect.x, y, BoxChars::Vertical, style);
        PutChar(right, y, BoxChars::Vertical, style);
    }
    PutChar(rect.x, rect.y, BoxChars::TopLeft, style);
    PutChar(right, rect.y, BoxChars::TopRight, style);
    PutChar(rect.x, bottom, BoxChars::BottomLeft, style);
    PutChar(right, bottom, BoxChars::BottomRight, style);
}

void Screen::AddAttrs(CellRect rect, uint16_t attrs, bool dropColors) {
    int x0 = std::max(rect.x, 0);
    int y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.Right(), _width);
    int y1 = std::min(rect.Bottom(), _height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Style& style = _cells[Index(x, y)].style;
            style.attrs |= attrs;
            if (dropColors) style.fg = style.bg = kDefaultColor;
        }
    }
}

std::string Screen::RowText(int y) const {
    std::string row;
    for (int x = 0; x < _width; ++x) {
        const Cell& cell = At(x, y);
        if (cell.width == 0) continue;
        if (cell.style.attrs & Attr::Hidden) {
            // Hidden text reads as blanks of the same width, two for a wide character, so later
            // columns keep their place.
            row.append(cell.width, ' ');
        } else {
            AppendUtf8(row, cell.ch);
        }
    }
    return row;
}

std::string Screen::Text() const {
    std::string text;
    for (int y = 0; y < _height; ++y) {
        std::string row = RowText(y);
        // On a row of blanks alone the search gives npos, and adding 1 wraps it to 0, so the whole
        // row is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        text += row;
        if (y + 1 < _height) text += '\n';
    }
    return text;
}

}  // namespace qel::platform::term
