#pragma once

// Texts built for the screens: a word with its Korean particle, and rich-text wrapping.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel::Vrel::Game {

class StringExtensions {
  public:
    StringExtensions() = delete;

    // The word followed by the particle its last character takes (subject, topic, direction, object).
    static std::string AppendJosaIGA(std::string_view word);
    static std::string AppendJosaEunNeun(std::string_view word);
    static std::string AppendJosaERO(std::string_view word);
    static std::string AppendJosaEulReul(std::string_view word);

    // Innermost first: <b>, <i>, <size=N> (only for size > 0), <color=#RRGGBBAA>.
    static std::string ToRichText(std::string_view text, bool bold, bool italic, int32_t size,
                                  std::optional<uint32_t> color);
};

}  // namespace qel::Vrel::Game
