/*
 * Turns styled text into lines that fit a column width and writes them to a screen. Wrap flattens
 * the spans into glyphs, each remembering the span it came from, so a line can break anywhere
 * without regard to span borders. WrapParagraph then picks glyph ranges, and MakeLine builds
 * styled spans again from each range.
 */
#include "platform/term/wrap.h"

#include <algorithm>

#include "base/utf16.h"
#include "platform/term/char_width.h"

namespace qel::platform::term {
namespace {

struct Glyph {
    char32_t c;
    int width;
    // Index into the span vector that is passed along with the glyphs; it is valid only with that
    // same vector.
    size_t span;
};

void Append(StyledLine& line, const Glyph& glyph, const std::vector<Span>& spans) {
    const Style& style = spans[glyph.span].style;
    // Compares styles, not span indexes, so two input spans of equal style merge.
    if (line.empty() || line.back().style != style) line.push_back({"", style});
    AppendUtf8(line.back().text, glyph.c);
}

StyledLine MakeLine(const std::vector<Glyph>& glyphs, size_t from, size_t to, const std::vector<Span>& spans) {
    StyledLine line;
    for (size_t i = from; i < to; ++i) Append(line, glyphs[i], spans);
    return line;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Wraps one paragraph (no '\n' inside) into lines.
void WrapParagraph(const std::vector<Glyph>& glyphs, int width, const std::vector<Span>& spans,
                   std::vector<StyledLine>& lines) {
    // An empty paragraph still yields a line, which keeps blank lines: "a\n\nb" gives three.
    if (glyphs.empty()) {
        lines.emplace_back();
        return;
    }
    size_t start = 0;
    while (start < glyphs.size()) {
        // The longest run from start that fits.
        size_t end = start;
        int used = 0;
        while (end < glyphs.size() && used + glyphs[end].width <= width) used += glyphs[end++].width;
        // A zero-width start that cannot fit anything (a wide character in one column) still moves on.
        if (end == start) end = start + 1;
        // With width 8, "hello world" first fits up to "hello wo"; stepping back from "r" stops
        // after the space, so the line is "hello" and the next starts at "w".
        if (end < glyphs.size()) {
            size_t breakAt = end;
            if (!IsSpace(glyphs[end].c)) {
                size_t i = end;
                while (i > start && !IsSpace(glyphs[i - 1].c) && !CanBreakBetween(glyphs[i - 1].c, glyphs[i].c)) --i;
                // Reaching start means there is no break point, so the word is split at the width.
                if (i > start) breakAt = i;
            }
            end = breakAt;
        }
        size_t lineEnd = end;
        while (lineEnd > start && IsSpace(glyphs[lineEnd - 1].c)) --lineEnd;
        lines.push_back(MakeLine(glyphs, start, lineEnd, spans));
        start = end;
        while (start < glyphs.size() && IsSpace(glyphs[start].c)) ++start;
    }
}

}  // namespace

int LineWidth(const StyledLine& line) {
    int width = 0;
    for (const Span& span : line) width += TextWidth(span.text);
    return width;
}

std::vector<StyledLine> Wrap(const std::vector<Span>& spans, int width) {
    width = std::max(width, 1);
    std::vector<StyledLine> lines;
    std::vector<Glyph> paragraph;
    for (size_t s = 0; s < spans.size(); ++s) {
        for (char32_t c : CodePoints(spans[s].text)) {
            if (c == U'\n') {
                WrapParagraph(paragraph, width, spans, lines);
                paragraph.clear();
                continue;
            }
            if (c == U'\t') c = U' ';
            int w = CharWidth(c);
            if (w > 0) paragraph.push_back({c, w, s});
        }
    }
    // The text after the last newline, even when empty.
    WrapParagraph(paragraph, width, spans, lines);
    return lines;
}

int PutLine(Screen& screen, int x, int y, const StyledLine& line, int clipRight) {
    int start = x;
    for (const Span& span : line) {
        if (x >= clipRight) break;
        x += screen.Put(x, y, span.text, span.style, clipRight);
    }
    return x - start;
}

}  // namespace qel::platform::term
