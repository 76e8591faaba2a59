#pragma once

// What the terminal shows, as plain data: a grid of cells, each a character with its
// attributes and colours. The presenter paints a Screen, the terminal copies the cells
// that changed to curses. A wide character takes its cell and the continuation cell to
// its right; writing over either half blanks the other, so the grid never holds half a
// character.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel::platform::term {

// 0xRRGGBB, or kDefaultColor for the terminal's own foreground or background.
using TermColor = uint32_t;
inline constexpr TermColor kDefaultColor = 0xFFFFFFFFu;

constexpr TermColor Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return (static_cast<TermColor>(r) << 16) | (static_cast<TermColor>(g) << 8) | b;
}

namespace Attr {
inline constexpr uint16_t Bold = 1 << 0;
inline constexpr uint16_t Italic = 1 << 1;
inline constexpr uint16_t Underline = 1 << 2;
inline constexpr uint16_t Strike = 1 << 3;
inline constexpr uint16_t Dim = 1 << 4;
inline constexpr uint16_t Reverse = 1 << 5;
// Takes its columns but shows blanks: text the typewriter has not revealed yet.
inline constexpr uint16_t Hidden = 1 << 6;
}  // namespace Attr

struct Style {
    uint16_t attrs = 0;
    TermColor fg = kDefaultColor;
    TermColor bg = kDefaultColor;
    bool operator==(const Style&) const = default;

    Style With(uint16_t more) const { return {static_cast<uint16_t>(attrs | more), fg, bg}; }
};

struct Cell {
    char32_t ch = U' ';
    Style style;
    // 1, 2 for the left half of a wide character, 0 for its right half.
    uint8_t width = 1;
    bool operator==(const Cell&) const = default;
};

struct CellRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CellRect&) const = default;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
};

class Screen {
  public:
    Screen() = default;
    Screen(int width, int height) { Resize(width, height); }

    int Width() const noexcept { return _width; }
    int Height() const noexcept { return _height; }
    // Blank cells of the default style; the old content is dropped.
    void Resize(int width, int height);
    void Clear() { Fill({0, 0, _width, _height}, U' ', {}); }

    const Cell& At(int x, int y) const { return _cells[Index(x, y)]; }
    bool Contains(int x, int y) const noexcept { return x >= 0 && y >= 0 && x < _width && y < _height; }

    // Writes one character at (x, y) if it fits before clipRight (the screen's width when
    // negative) and returns the columns it took. Controls take none and are not written; a
    // wide character that does not fit is written as a blank.
    int PutChar(int x, int y, char32_t c, Style style, int clipRight = -1);
    // Writes UTF-8 text from (x, y), clipped at clipRight; returns the columns written.
    int Put(int x, int y, std::string_view utf8, Style style, int clipRight = -1);
    void Fill(CellRect rect, char32_t c, Style style);
    // A frame of line-drawing characters on the rect's edge.
    void Box(CellRect rect, Style style);
    // Adds attributes to every cell of rect; with dropColors the cells lose their colours.
    void AddAttrs(CellRect rect, uint16_t attrs, bool dropColors);

    // The row as UTF-8, hidden text as blanks and continuation cells skipped.
    std::string RowText(int y) const;
    // Every row joined by '\n' with trailing blanks trimmed: what tests compare.
    std::string Text() const;

    bool operator==(const Screen&) const = default;

  private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(_width) + x; }
    // Makes (x, y) safe to overwrite: a wide character it is part of is blanked.
    void Split(int x, int y);

    int _width = 0;
    int _height = 0;
    std::vector<Cell> _cells;
};

// Box-drawing characters. A terminal without them would show '+', '-' and '|' instead;
// curses takes care of that when it draws.
namespace BoxChars {
inline constexpr char32_t Horizontal = U'─';
inline constexpr char32_t Vertical = U'│';
inline constexpr char32_t TopLeft = U'┌';
inline constexpr char32_t TopRight = U'┐';
inline constexpr char32_t BottomLeft = U'└';
inline constexpr char32_t BottomRight = U'┘';
}  // namespace BoxChars

}  // namespace qel::platform::term
