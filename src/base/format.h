#pragma once

// .NET composite formatting in the invariant culture: "{index[,alignment][:format]}" items, "{{" and "}}"
// escapes, standard numeric specs (N, F, D, X, E, G, P, C, R with a precision) and custom numeric patterns
// ("#,##0.00", "###0", "0.0;(0.0);zero"). Grouping is "," and the decimal point "." on every machine.
//
// Numbers with a format specifier round half away from zero. A float is first taken to 7 significant digits and a
// double to 15 before the specifier applies; without one both give the shortest text that reads back the
// same value, with .NET's exponent form ("1E+20", "1E-05").
//
// Own types join by declaring `FormatValue(const T&)` beside the type (found by argument-dependent lookup);
// it returns anything formattable, so an enum can return its member name and a wrapper a number that then
// honours the specifier. Types with a `ToString()` member are formatted through it when no FormatValue exists.

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace qel {

class FormatArg;

namespace detail {

// Blocks lookup of FormatValue in enclosing namespaces, so only the one beside the type is found.
void FormatValue() = delete;

template <typename T>
concept HasFormatValue = requires(const T& value) {
    FormatValue(value);
};

template <typename T>
concept HasToStringMember = requires(const T& value) {
    value.ToString();
};

template <typename T>
decltype(auto) CallFormatValue(const T& value) {
    return FormatValue(value);
}

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
inline constexpr bool kIsCharacterType = std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
                                         std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

template <typename T>
constexpr bool IsFormattable() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, FormatArg> || std::is_same_v<U, std::nullptr_t> || std::is_same_v<U, bool> ||
                  std::is_same_v<U, char>) {
        return true;
    } else if constexpr (std::is_integral_v<U>) {
        return !kIsCharacterType<U>;
    } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
        return true;
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*> ||
                         std::is_convertible_v<const U&, std::string_view>) {
        return true;
    } else if constexpr (IsOptional<U>::value) {
        return IsFormattable<typename U::value_type>();
    } else if constexpr (IsSharedPtr<U>::value) {
        return IsFormattable<typename U::element_type>();
    } else {
        return HasFormatValue<U> || HasToStringMember<U>;
    }
}

}  // namespace detail

template <typename T>
concept Formattable = detail::IsFormattable<T>();

// One argument of a composite format, kept by reference: it must not outlive the value it was made from.
class FormatArg {
  public:
    enum class Kind : uint8_t { Null, Bool, Char, Signed, Unsigned, Single, Double, Text, Custom };

    FormatArg() noexcept = default;

    template <typename T>
    requires(!std::same_as<std::remove_cvref_t<T>, FormatArg> && Formattable<T>) FormatArg(const T& value)
    noexcept {  // NOLINT(google-explicit-constructor): arguments convert implicitly
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, std::nullptr_t>) {
            _kind = Kind::Null;
        } else if constexpr (std::is_same_v<U, bool>) {
            _kind = Kind::Bool;
            _value.boolean = value;
        } else if constexpr (std::is_same_v<U, char>) {
            _kind = Kind::Char;
            _value.character = value;
        } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
            _kind = Kind::Signed;
            _bits = sizeof(U) * 8;
            _value.signedValue = value;
        } else if constexpr (std::is_integral_v<U>) {
            _kind = Kind::Unsigned;
            _bits = sizeof(U) * 8;
            _value.unsignedValue = value;
        } else if constexpr (std::is_same_v<U, float>) {
            _kind = Kind::Single;
            _value.single = value;
        } else if constexpr (std::is_same_v<U, double>) {
            _kind = Kind::Double;
            _value.real = value;
        } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
            if (value != nullptr) SetText(std::string_view(value));
        } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
            SetText(std::string_view(value));
        } else if constexpr (detail::IsOptional<U>::value) {
            if (value.has_value()) *this = FormatArg(*value);
        } else if constexpr (detail::IsSharedPtr<U>::value) {
            if (value != nullptr) *this = FormatArg(*value);
        } else {
            _kind = Kind::Custom;
            _value.custom = {&value, &AppendCustom<U>};
        }
    }

    Kind GetKind() const noexcept { return _kind; }

    // Appends the argument's text for the format specifier `spec` ("" = none). Throws FormatError for one the
    // argument's type does not accept ("D" on a double, "R" on an integer).
    void AppendTo(std::string& out, std::string_view spec) const;

  private:
    using CustomAppend = void (*)(const void* value, std::string_view spec, std::string& out);

    void SetText(std::string_view text) noexcept {
        _kind = Kind::Text;
        _value.text = {text.data(), text.size()};
    }

    template <typename U>
    static void AppendCustom(const void* value, std::string_view spec, std::string& out) {
        const U& object = *static_cast<const U*>(value);
        if constexpr (detail::HasFormatValue<U>) {
            decltype(auto) shown = detail::CallFormatValue(object);
            FormatArg(shown).AppendTo(out, spec);
        } else {
            decltype(auto) shown = object.ToString();
            FormatArg(shown).AppendTo(out, spec);
        }
    }

    Kind _kind = Kind::Null;
    uint8_t _bits = 0;
    union {
        bool boolean;
        char character;
        int64_t signedValue;
        uint64_t unsignedValue;
        float single;
        double real;
        struct {
            const char* data;
            size_t size;
        } text;
        struct {
            const void* object;
            CustomAppend append;
        } custom;
    } _value{};
};

// Appends the composite format of `args` to `out`. Throws FormatError when the format text does not match
// the arguments; `out` then holds whatever was appended before the fault.
void FormatTo(std::string& out, std::string_view format, std::span<const FormatArg> args);

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <Formattable... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatArgs(format, list);
}

// Called by TryFormat when a format text does not match its arguments; the logging layer installs one.
using FormatErrorSink = void (*)(std::string_view format, std::string_view message);

// Installs the process-wide sink (nullptr: none) and returns the previous one.
FormatErrorSink SetFormatErrorSink(FormatErrorSink sink) noexcept;

// For translated and content texts: on FormatError reports to the sink and returns `format` unchanged.
std::string TryFormatArgs(std::string_view format, std::span<const FormatArg> args);

template <Formattable... Args>
std::string TryFormat(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return TryFormatArgs(format, list);
}

// The value's own text, as .NET's ToString(format) gives it: ToString(1.5f) is "1.5", ToString(1234, "N0")
// is "1,234".
template <Formattable T>
std::string ToString(const T& value, std::string_view spec = {}) {
    std::string out;
    FormatArg(value).AppendTo(out, spec);
    return out;
}

}  // namespace qel
