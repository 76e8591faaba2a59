/*
 * Loads tab-separated key and text lines into a map keyed by the key's hash, then looks texts up
 * and formats them. A load replaces the whole table. Str and FormatWith share the same fallbacks
 * for a missing key: a marked text for "@" keys, then the key without its tilde suffix, then the
 * key itself.
 */
#include "core/translation_table.h"

#include <utility>

#include "base/errors.h"
#include "base/utf16.h"
#include "core/djb2_hash.h"

namespace qel {
namespace {

// Empty fields are kept, so a line with two tabs always gives three fields. The views point into
// the caller's text.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// The key less a final tilde and one character, when that is what it ends with; counted in
// UTF-16 code units, as the source texts were.
std::optional<std::string> WithoutTildeSuffix(std::string_view key) {
    if (key.find('~') == std::string_view::npos) return std::nullopt;
    const std::u16string units = ToUtf16(key);
    // "Fire~2" gives "Fire", while "~2" is left whole because nothing would remain. A character
    // outside the basic plane takes two units, so a tilde before it does not count.
    if (units.size() <= 2 || units[units.size() - 2] != u'~') return std::nullopt;
    return ToUtf8(std::u16string_view(units).substr(0, units.size() - 2));
}

// A missing "@" key shows as "?@Key?".
std::string MissingEnumText(std::string_view key) {
    std::string text;
    text.reserve(key.size() + 2);
    text.push_back('?');
    text.append(key);
    text.push_back('?');
    return text;
}

}  // namespace

int32_t TranslationTable::GetKeyHash(std::string_view key) {
    return static_cast<int32_t>(Djb2Hash::GetPositiveHash(key));
}

// Only a backslash followed by n is converted; other backslashes stay, so two backslashes and an n
// give one backslash and a line break.
std::string TranslationTable::UnescapeString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The type name comes before its namespace: "Grade", "Game.Data" and "Rare" give
// "@Grade.Game.Data.Rare", or "@Grade.Rare" without a namespace.
std::string TranslationTable::EnumKey(std::string_view typeName, std::string_view ns, std::string_view memberName) {
    std::string key = "@";
    key += typeName;
    key += '.';
    if (!ns.empty()) {
        key += ns;
        key += '.';
    }
    key += memberName;
    return key;
}

void TranslationTable::LoadTableFromText(std::string_view text) {
    Map table;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        const std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Steps over one character, so "\r\n" leaves an empty line between the two, which is
        // skipped below.
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (line.empty()) continue;

        const auto fields = SplitFields(line);
        if (fields.size() < 2) continue;
        const std::string key = UnescapeString(fields[0]);
        std::string value = UnescapeString(fields[1]);
        // An empty text is dropped so that lookups fall back to the key; "ignore" in the third
        // field stores it as deliberately empty.
        if (value.empty() && !(fields.size() >= 3 && fields[2] == "ignore")) continue;

        const int32_t hash = GetKeyHash(key);
        // Only the hash is kept, so different keys with equal hashes are also refused as
        // duplicates.
        if (!table.emplace(hash, SanitizeUtf8(value)).second) {
            throw DuplicateKeyError("An item with the same key has already been added. Key: " + std::to_string(hash));
        }
    }
    // Replaced only after every line has loaded, so a duplicate leaves the previous table in
    // place.
    _table = std::move(table);
}

// The pointer refers into the table and must not be kept across a load.
const std::string* TranslationTable::Find(std::string_view key) const {
    const auto it = _table.find(GetKeyHash(key));
    return it == _table.end() ? nullptr : &it->second;
}

std::string TranslationTable::Str(std::string_view key) const {
    if (const std::string* text = Find(key)) return *text;
    if (key.starts_with('@')) return MissingEnumText(key);
    if (auto shortened = WithoutTildeSuffix(key)) return std::move(*shortened);
    return std::string(key);
}

std::string TranslationTable::FormatWith(std::string_view key, std::span<const FormatArg> args, bool tolerant) const {
    std::string format;
    if (const std::string* text = Find(key)) {
        format = *text;
    } else if (key.starts_with('@')) {
        // Returned without formatting, so the arguments are ignored; the other fallbacks are used
        // as format strings.
        return MissingEnumText(key);
    } else if (auto shortened = WithoutTildeSuffix(key)) {
        format = std::move(*shortened);
    } else {
        format = std::string(key);
    }
    return tolerant ? TryFormatArgs(format, args) : FormatArgs(format, args);
}

}  // namespace qel
