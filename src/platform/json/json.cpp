#include "platform/json/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/utf16.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qel::platform::json {
namespace {

// Malformed text; Parse turns it into JsonSerializationError.
struct SyntaxError {
    std::string message;
};

// A reader of strict JSON with comments that builds the document in one pass. It accepts exactly
// what the library's own reader accepts (RFC 8259, "//" and "/* */" comments wherever white space may
// stand, a leading byte-order mark, a repeated member keeping the last value in the first one's place,
// integers out of the 64-bit ranges read as doubles), except that ill-formed UTF-8 in a string reads as
// U+FFFD instead of failing, and builds the same values, several times faster:
// it looks at each byte once, copies runs of plain characters whole and gathers an object's members
// before it makes the object, so that no member is moved twice.
class Reader {
  public:
    // One member and one element list per depth, made up front: a list is never moved while a
    // container of its depth is open.
    explicit Reader(std::string_view text)
        : _begin(text.data()), _p(text.data()), _end(text.data() + text.size()), _members(MaxDepth), _elements(MaxDepth) {}

    Json ReadDocument() {
        SkipMark();
        SkipSpace();
        Json value = ReadValue();
        SkipEnd();
        return value;
    }

    // A document that is an array, element by element; false, with nothing read, for any other.
    bool ReadArrayElements(const std::function<void(Json&&, size_t)>& element) {
        SkipMark();
        SkipSpace();
        if (_p == _end || *_p != '[') return false;
        Enter();
        ++_p;
        SkipSpace();
        if (_p < _end && *_p == ']') {
            ++_p;
        } else {
            for (size_t index = 0;; ++index) {
                Json value = ReadValue();
                element(std::move(value), index);
                Release(value);
                SkipSpace();
                if (_p < _end && *_p == ',') {
                    ++_p;
                    SkipSpace();
                    continue;
                }
                if (_p < _end && *_p == ']') {
                    ++_p;
                    break;
                }
                Fail("expected ',' or ']' after an element");
            }
        }
        --_depth;
        SkipEnd();
        return true;
    }

  private:
    // Frees a value's children bottom up. The library frees a container by moving all its
    // descendants onto a stack it allocates first, which costs more than reading a row did; this
    // reader's values are never deeper than MaxDepth, so plain recursion is safe.
    static void Release(Json& value) noexcept {
        if (value.is_object()) {
            auto& members = value.get_ref<Json::object_t&>();
            for (auto& member : members) Release(member.second);
            members.clear();
        } else if (value.is_array()) {
            auto& elements = value.get_ref<Json::array_t&>();
            for (auto& element : elements) Release(element);
            elements.clear();
        }
    }

    void SkipMark() {
        if (_end - _p >= 1 && static_cast<unsigned char>(*_p) == 0xEF) {
            if (_end - _p < 3 || static_cast<unsigned char>(_p[1]) != 0xBB || static_cast<unsigned char>(_p[2]) != 0xBF)
                Fail("invalid BOM; must be 0xEF 0xBB 0xBF if given");
            _p += 3;
        }
    }

    void SkipEnd() {
        SkipSpace();
        if (_p != _end) Fail("unexpected content after the value");
    }

    // After an item of an object or array: true past a ',' (another item follows), false past
    // the closer.
    bool NextItem(char close, std::string_view fault) {
        SkipSpace();
        if (_p < _end && *_p == ',') {
            ++_p;
            SkipSpace();
            return true;
        }
        if (_p < _end && *_p == close) {
            ++_p;
            return false;
        }
        Fail(fault);
    }

    [[noreturn]] void Fail(std::string_view what) const {
        int line = 1;
        const char* lineStart = _begin;
        for (const char* q = _begin; q < _p && q < _end; ++q) {
            if (*q == '\n') {
                ++line;
                lineStart = q + 1;
            }
        }
        throw SyntaxError{"syntax error at line " + std::to_string(line) + ", column " +
                          std::to_string(_p - lineStart + 1) + ": " + std::string(what)};
    }

    void SkipSpace() {
        while (_p < _end) {
            const char c = *_p;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++_p;
            } else if (c == '/') {
                SkipComment();
            } else {
                return;
            }
        }
    }

    void SkipComment() {
        if (_end - _p < 2) Fail("invalid comment; expecting '/' or '*' after '/'");
        if (_p[1] == '/') {
            _p += 2;
            while (_p < _end && *_p != '\n' && *_p != '\r') ++_p;
        } else if (_p[1] == '*') {
            const char* close = nullptr;
            for (const char* q = _p + 2; q + 1 < _end; ++q) {
                if (q[0] == '*' && q[1] == '/') {
                    close = q;
                    break;
                }
            }
            if (close == nullptr) {
                _p = _end;
                Fail("invalid comment; missing closing '*/'");
            }
            _p = close + 2;
        } else {
            Fail("invalid comment; expecting '/' or '*' after '/'");
        }
    }

    void Enter() {
        if (++_depth > MaxDepth) {
            throw JsonSerializationError("JSON: nesting deeper than " + std::to_string(MaxDepth) + " levels");
        }
    }

    Json ReadValue() {
        if (_p == _end) Fail("unexpected end of input; expected a value");
        switch (*_p) {
            case '{':
                return ReadObject();
            case '[':
                return ReadArray();
            case '"': {
                std::string text;
                ReadString(text);
                return Json(std::move(text));
            }
            case 't':
                ReadLiteral("true");
                return Json(true);
            case 'f':
                ReadLiteral("false");
                return Json(false);
            case 'n':
                ReadLiteral("null");
                return Json(nullptr);
            default:
                return ReadNumber();
        }
    }

    void ReadLiteral(std::string_view word) {
        if (static_cast<size_t>(_end - _p) < word.size() || std::memcmp(_p, word.data(), word.size()) != 0)
            Fail("invalid literal");
        _p += word.size();
    }

    Json ReadObject() {
        Enter();
        ++_p;
        // Members gather in a list of this depth, reused from row to row, and move into the object
        // once its size is known.
        auto& members = _members[static_cast<size_t>(_depth - 1)];
        const size_t first = members.size();
        SkipSpace();
        if (_p < _end && *_p == '}') {
            ++_p;
        } else {
            for (;;) {
                if (_p == _end || *_p != '"') Fail("expected a member name");
                std::string key;
                ReadString(key);
                SkipSpace();
                if (_p == _end || *_p != ':') Fail("expected ':' after a member name");
                ++_p;
                SkipSpace();
                Json value = ReadValue();
                // A repeated name keeps its first place and takes the last value. Names rarely
                // repeat, so most comparisons end at the length or the first character.
                bool repeated = false;
                for (size_t i = first; i < members.size(); ++i) {
                    const std::string& name = members[i].first;
                    if (name.size() == key.size() && (key.empty() || name[0] == key[0]) && name == key) {
                        members[i].second = std::move(value);
                        repeated = true;
                        break;
                    }
                }
                if (!repeated) members.emplace_back(std::move(key), std::move(value));
                if (!NextItem('}', "expected ',' or '}' after a member")) break;
            }
        }
        Json object(Json::value_t::object);
        auto& target = object.get_ref<Json::object_t&>();
        target.reserve(members.size() - first);
        for (size_t i = first; i < members.size(); ++i) {
            target.Container::emplace_back(std::move(members[i].first), std::move(members[i].second));
        }
        members.resize(first);
        --_depth;
        return object;
    }

    Json ReadArray() {
        Enter();
        ++_p;
        // Elements gather in a list of this depth too, so the array is made at its size at once.
        auto& elements = _elements[static_cast<size_t>(_depth - 1)];
        const size_t first = elements.size();
        SkipSpace();
        if (_p < _end && *_p == ']') {
            ++_p;
        } else {
            for (;;) {
                elements.push_back(ReadValue());
                if (!NextItem(']', "expected ',' or ']' after an element")) break;
            }
        }
        Json array(Json::value_t::array);
        auto& target = array.get_ref<Json::array_t&>();
        target.reserve(elements.size() - first);
        for (size_t i = first; i < elements.size(); ++i) target.push_back(std::move(elements[i]));
        elements.resize(first);
        --_depth;
        return array;
    }

    // The length of the well-formed UTF-8 sequence at p (lead byte 0x80 or above), or 0.
    size_t SequenceLength(const unsigned char* p) const {
        const auto* end = reinterpret_cast<const unsigned char*>(_end);
        const unsigned lead = p[0];
        const auto continuation = [](unsigned byte) { return (byte & 0xC0) == 0x80; };
        if (lead >= 0xC2 && lead <= 0xDF) return end - p >= 2 && continuation(p[1]) ? 2 : 0;
        if (lead >= 0xE0 && lead <= 0xEF) {
            if (end - p < 3) return 0;
            const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
            const unsigned high = lead == 0xED ? 0x9F : 0xBF;
            return p[1] >= low && p[1] <= high && continuation(p[2]) ? 3 : 0;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            if (end - p < 4) return 0;
            const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
            const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
            return p[1] >= low && p[1] <= high && continuation(p[2]) && continuation(p[3]) ? 4 : 0;
        }
        return 0;
    }

    unsigned ReadHex4() {
        if (_end - _p < 4) Fail("invalid string: '\\u' must be followed by 4 hex digits");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *_p++;
            unsigned digit;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                Fail("invalid string: '\\u' must be followed by 4 hex digits");
            }
            value = value << 4 | digit;
        }
        return value;
    }

    // The first byte at or after p that is a quote, a backslash, a control character or not ASCII,
    // looking at whole blocks only; it stops earlier, at a byte of any kind, where less than a block
    // is left.
    const char* SkipPlain(const char* p) const {
#if defined(__SSE2__)
        while (_end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // Bytes of 0x80 and above are negative as signed bytes, so one compare finds them and
            // the control characters together.
            const __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
                             _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
            const int mask = _mm_movemask_epi8(special);
            if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
            p += 16;
        }
#else
        while (_end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            constexpr uint64_t Ones = 0x0101010101010101ULL;
            constexpr uint64_t Highs = 0x8080808080808080ULL;
            const uint64_t quote = word ^ (Ones * '"');
            const uint64_t backslash = word ^ (Ones * '\\');
            const uint64_t special = ((quote - Ones) & ~quote) | ((backslash - Ones) & ~backslash) |
                                     ((word - Ones * 0x20) & ~word) | word;
            if ((special & Highs) != 0) return p;
            p += 8;
        }
#endif
        return p;
    }

    void ReadString(std::string& out) {
        ++_p;  // the opening quote
        for (;;) {
            // A run of plain characters is copied whole; ASCII is checked a block at a time.
            const char* run = _p;
            const char* p = _p;
            while (p < _end) {
                p = SkipPlain(p);
                if (p == _end) break;
                const auto c = static_cast<unsigned char>(*p);
                if (c == '"' || c == '\\' || c < 0x20) break;
                if (c < 0x80) {
                    ++p;
                    continue;
                }
                // Text that is not ASCII mostly stays so for a while: its sequences are checked one
                // after the other before the next block.
                size_t length = SequenceLength(reinterpret_cast<const unsigned char*>(p));
                while (length != 0) {
                    p += length;
                    if (p == _end || static_cast<unsigned char>(*p) < 0x80) break;
                    length = SequenceLength(reinterpret_cast<const unsigned char*>(p));
                }
                if (length == 0) {
                    // Ill-formed UTF-8 reads as U+FFFD, one per maximal subpart, as everywhere else
                    // (a quote or backslash never belongs to a subpart, so the string still ends where
                    // it did).
                    out.append(run, static_cast<size_t>(p - run));
                    size_t at = static_cast<size_t>(p - _begin);
                    NextCodePoint(std::string_view(_begin, static_cast<size_t>(_end - _begin)), at);
                    AppendUtf8(out, ReplacementCharacter);
                    p = _begin + at;
                    run = p;
                }
            }
            _p = p;
            out.append(run, static_cast<size_t>(_p - run));
            if (_p == _end) Fail("invalid string: missing closing quote");
            const char c = *_p;
            if (c == '"') {
                ++_p;
                return;
            }
            if (c != '\\') Fail("invalid string: control character must be escaped");
            if (_end - _p < 2) {
                _p = _end;
                Fail("invalid string: missing closing quote");
            }
            const char escape = _p[1];
            _p += 2;
            switch (escape) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    char32_t code = ReadHex4();
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u')
                            Fail("invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
                        _p += 2;
                        const unsigned low = ReadHex4();
                        if (low < 0xDC00 || low > 0xDFFF)
                            Fail("invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        Fail("invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    Fail("invalid string: forbidden character after backslash");
            }
        }
    }

    Json ReadNumber() {
        const char* start = _p;
        bool negative = false;
        if (*_p == '-') {
            negative = true;
            ++_p;
        }
        const auto digit = [this] { return _p < _end && *_p >= '0' && *_p <= '9'; };
        if (!digit()) Fail("invalid literal");
        if (*_p == '0') {
            ++_p;
        } else {
            while (digit()) ++_p;
        }
        bool integer = true;
        if (_p < _end && *_p == '.') {
            integer = false;
            ++_p;
            if (!digit()) Fail("invalid number; expected digit after '.'");
            while (digit()) ++_p;
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            integer = false;
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
            if (!digit()) Fail("invalid number; expected digit after exponent sign");
            while (digit()) ++_p;
        }
        if (integer) {
            // Out of the 64-bit ranges an integer reads as a double, as the library reads it.
            if (negative) {
                int64_t value = 0;
                const auto [end, error] = std::from_chars(start, _p, value);
                if (error == std::errc() && end == _p) return Json(value);
            } else {
                uint64_t value = 0;
                const auto [end, error] = std::from_chars(start, _p, value);
                if (error == std::errc() && end == _p) return Json(value);
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(start, _p, value);
        if (error != std::errc() || end != _p) {
            // Beyond the double range, or too small to be normal: strtod says which.
            const std::string text(start, _p);
            value = std::strtod(text.c_str(), nullptr);
        }
        if (!std::isfinite(value)) {
            const std::string text(start, _p);
            _p = start;
            Fail("number overflow parsing '" + text + "'");
        }
        return Json(value);
    }

    const char* _begin;
    const char* _p;
    const char* _end;
    int _depth = 0;
    std::vector<std::vector<std::pair<std::string, Json>>> _members;
    std::vector<std::vector<Json>> _elements;
};

}  // namespace

Json Parse(std::string_view text) {
    try {
        return Reader(text).ReadDocument();
    } catch (const SyntaxError& error) {
        throw JsonSerializationError("JSON: " + error.message);
    }
}

bool ParseArrayElements(std::string_view text, const std::function<void(Json&&, size_t)>& element) {
    try {
        return Reader(text).ReadArrayElements(element);
    } catch (const SyntaxError& error) {
        throw JsonSerializationError("JSON: " + error.message);
    }
}

std::string Dump(const Json& value, Formatting formatting) {
    return value.dump(formatting == Formatting::Indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace qel::platform::json
