#pragma once

// Text is UTF-8 everywhere, but the rules count, hash and index text in UTF-16
// code units, as the managed runtime did. Invalid UTF-8 decodes to U+FFFD once
// per maximal subpart (the Unicode recommended practice, which the runtime
// follows), so every count agrees with what it would have seen.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace qel {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Decodes the code point at pos and moves pos past it (pos < text.size()). An ill-formed
// sequence yields U+FFFD and consumes its maximal subpart: a lead byte and the continuation
// bytes that were valid after it, or one byte when the lead itself is invalid.
char32_t NextCodePoint(std::string_view text, size_t& pos);

// Appends the UTF-8 form; a surrogate or a value above U+10FFFF is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

std::u16string ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// The number of UTF-16 code units ToUtf16 would produce.
size_t Utf16Length(std::string_view text);
// Valid UTF-8, with U+FFFD where the input was ill-formed; valid input is returned unchanged.
std::string SanitizeUtf8(std::string_view text);
// The length of the longest prefix of text that is well-formed UTF-8 made of whole sequences.
size_t ValidUtf8Length(std::string_view text);
inline bool IsValidUtf8(std::string_view text) {
    return ValidUtf8Length(text) == text.size();
}
std::string_view StripUtf8Bom(std::string_view text);

// The code points of UTF-8 text, for range-for.
class CodePoints {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = char32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const char32_t*;
        using reference = char32_t;

        Iterator() = default;
        Iterator(std::string_view text, size_t pos) : _text(text), _pos(pos), _next(pos) { Decode(); }

        char32_t operator*() const { return _current; }
        // Byte offset of the current code point.
        size_t Offset() const { return _pos; }
        Iterator& operator++() {
            _pos = _next;
            Decode();
            return *this;
        }
        Iterator operator++(int) {
            Iterator copy = *this;
            ++*this;
            return copy;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._pos == b._pos; }

      private:
        void Decode() {
            if (_pos < _text.size()) _current = NextCodePoint(_text, _next);
        }
        std::string_view _text;
        size_t _pos = 0;
        size_t _next = 0;
        char32_t _current = 0;
    };

    explicit CodePoints(std::string_view text) : _text(text) {}
    Iterator begin() const { return Iterator(_text, 0); }
    Iterator end() const { return Iterator(_text, _text.size()); }

  private:
    std::string_view _text;
};

}  // namespace qel
