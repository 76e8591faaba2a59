#pragma once

// Rich text: UTF-8 with tags that style what they enclose.
//   <b>…</b> bold, <i>…</i> italic, <s>…</s> struck through, <size=N>…</size> (N a number,
//   optionally followed by "px" or "%"), <color=#RRGGBBAA>…</color> (also #RGB, #RGBA,
//   #RRGGBB and colour names such as red or grey), <link="id">…</link> (a tappable span).
// Tag names are case-insensitive and a value may be quoted. Anything that is not such a tag
// (an unknown name, a bad value, a "<" without ">") is shown as written. A closing tag
// closes the innermost open tag of its kind; one with nothing open is dropped.
//
// Characters are counted in code points of the visible text (tags excluded): that is what
// the typewriter reveals and what link hit tests index.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.h"

namespace qel::platform::ui {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    // Absolute size in points, or a percentage of the text's own size.
    std::optional<float> size;
    std::optional<float> sizePercent;
    std::optional<Color> color;
    // The id of the link this span belongs to; empty outside links.
    std::string link;

    bool operator==(const TextStyle&) const = default;
};

// A stretch of visible text with one style.
struct TextRun {
    std::string text;
    TextStyle style;
    size_t firstCharacter = 0;
    size_t characterCount = 0;

    bool operator==(const TextRun&) const = default;
};

struct TextLink {
    std::string id;
    size_t firstCharacter = 0;
    size_t characterCount = 0;

    bool operator==(const TextLink&) const = default;
};

struct ParsedText {
    std::vector<TextRun> runs;
    std::vector<TextLink> links;
    std::string plain;
    size_t characterCount = 0;

    // The runs cut after maxCharacters visible characters.
    std::vector<TextRun> RunsUpTo(size_t maxCharacters) const;
    // The plain text of the first maxCharacters characters.
    std::string PlainUpTo(size_t maxCharacters) const;
    // The link covering a character, or nullptr.
    const TextLink* LinkAt(size_t character) const;
};

// With richText false the source is one unstyled run.
ParsedText ParseRichText(std::string_view source, bool richText = true);

}  // namespace qel::platform::ui
