#pragma once

// One language's translations: the 31-bit DJB2 hash of each Korean source text mapped to its
// translated text, read from tab-separated text:
//
//   key<TAB>translation[<TAB>marker]
//
// one entry per line (CR, LF or both end a line; empty lines are dropped). "\n" in the key or
// the translation stands for a line feed. A line with an empty translation is skipped unless
// its marker is "ignore", which makes the key translate to nothing.
//
// Lookups never fail: a missing text shows its source text, a missing "@" key (enumeration
// texts) shows as "?@Key?", and a key ending in "~" and one more character falls back to the
// text before the tilde, so one source text can carry several separately translated keys.

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "base/format.h"
#include "core/enum_names.h"

namespace qel {

// An enumeration whose values have translated texts: its members and its bare type name are
// declared beside it (core/enum_names.h).
template <class E>
concept TranslatableEnum = NamedEnum<E> && requires(E e) {
    { EnumTypeName(e) } -> std::convertible_to<std::string_view>;
};

class TranslationTable {
  public:
    using Map = std::unordered_map<int32_t, std::string>;

    // Replaces Table only when the whole text parsed. DuplicateKeyError when a key occurs twice
    // or two keys share a hash; the table is left as it was then.
    void LoadTableFromText(std::string_view text);

    const Map& Table() const { return _table; }

    std::string Str(std::string_view key) const;

    // The text of the key (or the fallback of Str) used as a composite format. FormatError
    // when it does not match the arguments.
    template <Formattable... A>
    std::string Format(std::string_view key, const A&... args) const {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        return FormatWith(key, list, /*tolerant=*/false);
    }
    // The same for texts that come from outside (translations, content): a format that does
    // not match its arguments is logged and shown unformatted.
    template <Formattable... A>
    std::string TryFormat(std::string_view key, const A&... args) const {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        return FormatWith(key, list, /*tolerant=*/true);
    }

    // "@" + type name + "." + member name; a value without a member gives an empty member name.
    template <TranslatableEnum E>
    std::string Str(E value) const {
        return Str(EnumKey(EnumTypeName(value), {}, EnumName(value).value_or(std::string_view())));
    }
    // "@" + type name + "." + ns + "." + member name.
    template <TranslatableEnum E>
    std::string Str(E value, std::string_view ns) const {
        return Str(EnumKey(EnumTypeName(value), ns, EnumName(value).value_or(std::string_view())));
    }
    // A number where a key or an enumeration value is meant never yields a text.
    template <typename T>
    requires std::is_arithmetic_v<T>
    void Str(T) const = delete;
    template <typename T>
    requires std::is_arithmetic_v<T>
    void Str(T, std::string_view) const = delete;

    static int32_t GetKeyHash(std::string_view key);
    static std::string UnescapeString(std::string_view text);
    static std::string EnumKey(std::string_view typeName, std::string_view ns, std::string_view memberName);

  private:
    const std::string* Find(std::string_view key) const;
    std::string FormatWith(std::string_view key, std::span<const FormatArg> args, bool tolerant) const;

    Map _table;
};

}  // namespace qel
