/*
 * Turns tagged UTF-8 into styled runs, link spans and plain text in one pass. ParseRichText offers
 * each bracketed span to the Parser, and a refused span is read on as text, starting with its
 * opening bracket. The parser keeps open styles in counters and stacks and gathers text until a
 * style change flushes it into a run. Finish has to come last, because it flushes the tail and
 * closes links still open. The ParsedText queries cut or search the result by code point index and
 * rely on runs and links being ordered by their first character.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <array>

#include "base/parse.h"
#include "base/utf16.h"

namespace qel::platform::ui {

namespace {

// Longer "<…>" spans are text, not tags.
constexpr size_t kMaxTagLength = 256;

struct NamedColor {
    std::string_view name;
    std::string_view hex;
};

// Names must be lower case, since ParseColor lowers its input before comparing. The array size
// must match the entries: a spare element would have an empty name, which an empty value would
// then match.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", "#00FFFFFF"},    {"black", "#000000FF"},    {"blue", "#0000FFFF"},      {"brown", "#A52A2AFF"},
    {"cyan", "#00FFFFFF"},    {"darkblue", "#0000A0FF"}, {"fuchsia", "#FF00FFFF"},   {"green", "#008000FF"},
    {"grey", "#808080FF"},    {"gray", "#808080FF"},     {"lightblue", "#ADD8E6FF"}, {"lime", "#00FF00FF"},
    {"magenta", "#FF00FFFF"}, {"maroon", "#800000FF"},   {"navy", "#000080FF"},      {"olive", "#808000FF"},
    {"orange", "#FFA500FF"},  {"purple", "#800080FF"},   {"red", "#FF0000FF"},       {"silver", "#C0C0C0FF"},
    {"teal", "#008080FF"},    {"white", "#FFFFFFFF"},    {"yellow", "#FFFF00FF"},
}};

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through untouched.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Strips one pair of matching quotes. The size check keeps a lone quote, which is both first and
// last character, from counting as a pair.
std::string_view Unquote(std::string_view text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return text;
}

std::optional<Color> ParseColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') return Color::FromHex(value);
    std::string name = Lower(value);
    for (const auto& named : kNamedColors)
        if (named.name == name) return Color::FromHex(named.hex);
    return std::nullopt;
}

struct SizeValue {
    std::optional<float> size;
    std::optional<float> percent;
};

// Fills exactly one of the two fields: "120%" gives percent 120, while "24" and "24px" both give
// size 24. Signed values are refused, so the caller shows such a tag as text.
std::optional<SizeValue> ParseSize(std::string_view value) {
    if (value.empty() || value[0] == '+' || value[0] == '-') return std::nullopt;
    bool percent = false;
    if (value.back() == '%') {
        percent = true;
        value.remove_suffix(1);
    } else if (value.size() > 2 && value.substr(value.size() - 2) == "px") {
        value.remove_suffix(2);
    }
    auto number = TryParseDouble(value);
    // The negated comparison also refuses NaN, for which every ordering test is false.
    if (!number || !(*number >= 0) || *number > 1e6) return std::nullopt;
    SizeValue result;
    (percent ? result.percent : result.size) = static_cast<float>(*number);
    return result;
}

// The text in _pending always shares one style, which Flush reads from the counters and stacks.
// Any method that changes those must therefore flush first, or text already gathered would get the
// new style.
class Parser {
  public:
    explicit Parser(ParsedText& out) : _out(out) {}

    // Takes the text between the brackets. Values are checked before anything is flushed or
    // pushed, so a false result leaves the state untouched and the caller can show the tag as
    // written.
    bool ApplyTag(std::string_view tag) {
        if (tag.empty()) return false;
        if (tag[0] == '/') return Close(Lower(tag.substr(1)));
        size_t eq = tag.find('=');
        std::string name = Lower(tag.substr(0, eq));
        if (eq == std::string_view::npos) {
            if (name == "b") return Push(_bold);
            if (name == "i") return Push(_italic);
            if (name == "s") return Push(_strike);
            return false;
        }
        std::string_view value = Unquote(tag.substr(eq + 1));
        if (name == "color") {
            auto color = ParseColor(value);
            if (!color) return false;
            Flush();
            _colors.push_back(*color);
            return true;
        }
        if (name == "size") {
            auto size = ParseSize(value);
            if (!size) return false;
            Flush();
            _sizes.push_back(*size);
            return true;
        }
        if (name == "link") {
            if (value.empty()) return false;
            Flush();
            // The start is the number of visible characters so far; the length stays 0 until
            // CloseLink works it out.
            _links.push_back({std::string(value), _out.characterCount, 0});
            return true;
        }
        return false;
    }

    void AppendCodePoint(char32_t codePoint) {
        if (_pending.empty() && _pendingCount == 0) _pendingStart = _out.characterCount;
        // Remembers where the new bytes begin, so the character is encoded once and just those
        // bytes are copied to the plain text.
        size_t before = _pending.size();
        AppendUtf8(_pending, codePoint);
        _out.plain.append(_pending, before, std::string::npos);
        ++_pendingCount;
        ++_out.characterCount;
    }

    void Finish() {
        Flush();
        while (!_links.empty()) CloseLink();
        // Links are stored as they close, so a nested one lands before the one around it. LinkAt
        // needs them ordered by start to stop early.
        std::stable_sort(_out.links.begin(), _out.links.end(),
                         [](const TextLink& a, const TextLink& b) { return a.firstCharacter < b.firstCharacter; });
    }

  private:
    bool Push(int& counter) {
        Flush();
        ++counter;
        return true;
    }
    // A close with nothing open leaves the counter at 0 but still returns true, which keeps the
    // tag out of the visible text.
    bool Pop(int& counter) {
        Flush();
        if (counter > 0) --counter;
        return true;
    }

    bool Close(const std::string& name) {
        if (name == "b") return Pop(_bold);
        if (name == "i") return Pop(_italic);
        if (name == "s") return Pop(_strike);
        if (name == "color") {
            Flush();
            if (!_colors.empty()) _colors.pop_back();
            return true;
        }
        if (name == "size") {
            Flush();
            if (!_sizes.empty()) _sizes.pop_back();
            return true;
        }
        if (name == "link") {
            Flush();
            if (!_links.empty()) CloseLink();
            return true;
        }
        return false;
    }

    // Needs at least one open link. The length is what became visible since the opening: opened at
    // 3 and closed at 8 gives 5. A link around no visible text is dropped, as no character could
    // hit it.
    void CloseLink() {
        TextLink link = std::move(_links.back());
        _links.pop_back();
        link.characterCount = _out.characterCount - link.firstCharacter;
        if (link.characterCount > 0) _out.links.push_back(std::move(link));
    }

    // Counters let tags of one kind nest: after two opening b tags and one closing one, the count
    // is 1 and text is still bold. Sizes, colours and links do not combine; the innermost open one
    // applies.
    TextStyle Current() const {
        TextStyle style;
        style.bold = _bold > 0;
        style.italic = _italic > 0;
        style.strike = _strike > 0;
        if (!_sizes.empty()) {
            style.size = _sizes.back().size;
            style.sizePercent = _sizes.back().percent;
        }
        if (!_colors.empty()) style.color = _colors.back();
        if (!_links.empty()) style.link = _links.back().id;
        return style;
    }

    // Ends the run being collected; called before every style change.
    void Flush() {
        if (_pendingCount == 0) return;
        TextStyle style = Current();
        // Tags that enclose nothing would otherwise split a run. With an empty bold pair between
        // "ab" and "cd", the second flush finds the same style and extends the first run to 4
        // characters.
        if (!_out.runs.empty() && _out.runs.back().style == style) {
            _out.runs.back().text += _pending;
            _out.runs.back().characterCount += _pendingCount;
        } else {
            _out.runs.push_back({std::move(_pending), std::move(style), _pendingStart, _pendingCount});
        }
        // Needed after the move as well, because a moved-from string has unspecified content.
        _pending.clear();
        _pendingCount = 0;
    }

    ParsedText& _out;
    std::string _pending;
    size_t _pendingCount = 0;
    size_t _pendingStart = 0;
    int _bold = 0;
    int _italic = 0;
    int _strike = 0;
    std::vector<SizeValue> _sizes;
    std::vector<Color> _colors;
    std::vector<TextLink> _links;
};

// Byte offset of the first `count` code points of text.
size_t PrefixBytes(std::string_view text, size_t count) {
    size_t pos = 0;
    for (size_t i = 0; i < count && pos < text.size(); ++i) NextCodePoint(text, pos);
    return pos;
}

}  // namespace

ParsedText ParseRichText(std::string_view source, bool richText) {
    ParsedText out;
    Parser parser(out);
    size_t pos = 0;
    while (pos < source.size()) {
        if (richText && source[pos] == '<') {
            size_t close = source.find('>', pos + 1);
            // The difference counts the opening bracket, so the text inside a tag can be at most
            // 255 bytes.
            if (close != std::string_view::npos && close - pos <= kMaxTagLength) {
                std::string_view tag = source.substr(pos + 1, close - pos - 1);
                // A second opening bracket means the first was plain text. In "1 < 2" followed by
                // a bold tag, the first span reaches to the end of that tag; refusing it lets the
                // scan go on to the real one.
                if (tag.find('<') == std::string_view::npos && parser.ApplyTag(tag)) {
                    pos = close + 1;
                    continue;
                }
            }
        }
        parser.AppendCodePoint(NextCodePoint(source, pos));
    }
    parser.Finish();
    return out;
}

// With runs of 3 and 4 characters and a limit of 5, the first is copied whole and the second is
// cut to 2 characters. A limit of 0 gives no runs.
std::vector<TextRun> ParsedText::RunsUpTo(size_t maxCharacters) const {
    std::vector<TextRun> result;
    for (const TextRun& run : runs) {
        if (run.firstCharacter >= maxCharacters) break;
        if (run.firstCharacter + run.characterCount <= maxCharacters) {
            result.push_back(run);
            continue;
        }
        TextRun cut = run;
        cut.characterCount = maxCharacters - run.firstCharacter;
        // Strings are resized in bytes, so the character count is converted first; using it
        // directly could cut a multi-byte character in half.
        cut.text.resize(PrefixBytes(run.text, cut.characterCount));
        result.push_back(std::move(cut));
        break;
    }
    return result;
}

std::string ParsedText::PlainUpTo(size_t maxCharacters) const {
    if (maxCharacters >= characterCount) return plain;
    return plain.substr(0, PrefixBytes(plain, maxCharacters));
}

const TextLink* ParsedText::LinkAt(size_t character) const {
    const TextLink* found = nullptr;
    for (const TextLink& link : links) {
        // Every later link starts at or after this one, so none of them can cover the character
        // either.
        if (link.firstCharacter > character) break;
        if (character < link.firstCharacter + link.characterCount) found = &link;  // the innermost wins
    }
    return found;
}

}  // namespace qel::platform::ui
