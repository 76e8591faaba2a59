/*
 * Turns text into numbers and cuts text into parts. Integers go through ReadInteger, which yields
 * a sign and a 64-bit magnitude; ParseSigned and ParseUnsigned then check that pair against the
 * range of the target type. ParseFloating checks the grammar by hand and leaves the conversion of
 * the digits to std::from_chars. The Read overloads give these parsers one name, so that
 * ParseOrThrow and ParseOrNothing can share them and differ only in how they report a failed
 * status.
 */
#include "base/parse.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/errors.h"

namespace qel {

namespace {

// Bad format wins over overflow: ReadInteger goes on to the last character after the range is
// exceeded, so a 30-digit number followed by a letter is BadFormat.
enum class ParseStatus { Ok, BadFormat, Overflow };

constexpr const char* kBadFormat = "Input string was not in a correct format.";

// The white space .NET's number parsing skips: space and \t \n \v \f \r.
bool IsWhite(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}
bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The result is a view into the caller's text. When the text is all white space, begin meets end
// and the view is empty.
std::string_view TrimWhite(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhite(text[begin])) ++begin;
    while (end > begin && IsWhite(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Reads [sign]digits between white space into a magnitude, saturated at the first overflow.
ParseStatus ReadInteger(std::string_view text, bool& negative, uint64_t& magnitude, bool& tooBig) {
    text = TrimWhite(text);
    negative = false;
    magnitude = 0;
    tooBig = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return ParseStatus::BadFormat;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return ParseStatus::BadFormat;
        const auto digit = static_cast<uint64_t>(text[i] - '0');
        // Tested before multiplying, because the product could wrap around. The maximum is
        // 18446744073709551615: after 1844674407370955161 a digit 5 still fits, while a 6 sets
        // tooBig. The flag is not cleared again during the call, so callers must look at it before
        // they use magnitude.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            tooBig = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    return ParseStatus::Ok;
}

template <typename T>
ParseStatus ParseSigned(std::string_view text, T& value) {
    bool negative = false;
    bool tooBig = false;
    uint64_t magnitude = 0;
    if (ReadInteger(text, negative, magnitude, tooBig) != ParseStatus::Ok) return ParseStatus::BadFormat;
    const auto limit = static_cast<uint64_t>(std::numeric_limits<T>::max());
    // A negative value may go one further than a positive one: for int32_t, 2147483648 passes with
    // a minus sign and overflows without it.
    if (tooBig || magnitude > limit + (negative ? 1 : 0)) return ParseStatus::Overflow;
    // Negating in unsigned arithmetic keeps the lowest value legal: 0 - 2147483648 wraps, and its
    // low 32 bits are INT32_MIN.
    value = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    return ParseStatus::Ok;
}

ParseStatus ParseUnsigned(std::string_view text, uint64_t& value) {
    bool negative = false;
    bool tooBig = false;
    uint64_t magnitude = 0;
    if (ReadInteger(text, negative, magnitude, tooBig) != ParseStatus::Ok) return ParseStatus::BadFormat;
    if (tooBig || (negative && magnitude != 0)) return ParseStatus::Overflow;  // "-0" is zero
    value = magnitude;
    return ParseStatus::Ok;
}

// Folds only text, and only A to Z, so lowerWord has to be passed in lower case.
bool EqualsIgnoreCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// Expects trimmed text with its sign still on. When no word matches, value stays untouched.
bool ReadSymbol(std::string_view text, double& value) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    if (EqualsIgnoreCase(text, "infinity") || EqualsIgnoreCase(text, "+infinity")) {
        value = kInfinity;
    } else if (EqualsIgnoreCase(text, "-infinity")) {
        value = -kInfinity;
    } else if (EqualsIgnoreCase(text, "nan") || EqualsIgnoreCase(text, "+nan") || EqualsIgnoreCase(text, "-nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else {
        return false;
    }
    return true;
}

// [sign](digits[.digits] | .digits)[(e|E)[sign]digits] between white space.
ParseStatus ParseFloating(std::string_view text, double& value) {
    text = TrimWhite(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t numberStart = i;
    // Decimal exponent of the first significant digit, to tell overflow from underflow.
    int64_t magnitudeExponent = 0;
    bool seenSignificant = false;
    size_t mantissaDigits = 0;
    // Integer digits count from the first nonzero one: 0012.5 gives an exponent of 2.
    for (; i < text.size() && IsDigit(text[i]); ++i, ++mantissaDigits) {
        if (seenSignificant) {
            ++magnitudeExponent;
        } else if (text[i] != '0') {
            seenSignificant = true;
            magnitudeExponent = 1;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++mantissaDigits) {
            if (!seenSignificant) {
                if (text[i] != '0') {
                    seenSignificant = true;
                } else {
                    // Each zero between the point and the first significant digit lowers the
                    // exponent: 0.001 ends at -2.
                    --magnitudeExponent;
                }
            }
        }
    }
    // Without a mantissa digit only the words are left to try; empty text, a lone sign and a lone
    // point fail there.
    if (mantissaDigits == 0) return ReadSymbol(text, value) ? ParseStatus::Ok : ParseStatus::BadFormat;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        if (j == text.size() || !IsDigit(text[j])) return ParseStatus::BadFormat;
        // Capped while reading, so that an exponent with very many digits cannot overflow. This
        // copy only helps to choose between infinity and zero; from_chars reads the exponent
        // itself.
        int64_t exponent = 0;
        for (; j < text.size() && IsDigit(text[j]); ++j)
            exponent = std::min<int64_t>(exponent * 10 + (text[j] - '0'), 1'000'000);
        magnitudeExponent += negativeExponent ? -exponent : exponent;
        i = j;
    }
    if (i != text.size()) return ParseStatus::BadFormat;

    double magnitude = 0;
    // Starts after the sign, because from_chars accepts no leading plus. The minus is applied at
    // the end, which also turns "-0" into negative zero.
    const auto result = std::from_chars(text.data() + numberStart, text.data() + i, magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports both directions with the same error code. 1e400 has exponent 401 here
        // and becomes infinity; 1e-400 has -399 and becomes zero.
        magnitude = magnitudeExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != text.data() + i) {
        return ParseStatus::BadFormat;
    }
    value = negative ? -magnitude : magnitude;
    return ParseStatus::Ok;
}

// These overloads must stay above the two templates that call them: the arguments are std and
// built-in types, so lookup finds only what is declared before the template.
ParseStatus Read(std::string_view text, int32_t& value) {
    return ParseSigned(text, value);
}
ParseStatus Read(std::string_view text, int64_t& value) {
    return ParseSigned(text, value);
}
ParseStatus Read(std::string_view text, uint64_t& value) {
    return ParseUnsigned(text, value);
}
ParseStatus Read(std::string_view text, double& value) {
    return ParseFloating(text, value);
}

template <typename T>
T ParseOrThrow(std::string_view text, const char* overflowMessage) {
    T value = 0;
    const ParseStatus status = Read(text, value);
    if (status == ParseStatus::BadFormat) throw FormatError(kBadFormat);
    if (status == ParseStatus::Overflow) throw OverflowError(overflowMessage);
    return value;
}

template <typename T>
std::optional<T> ParseOrNothing(std::string_view text) noexcept {
    T value = 0;
    if (Read(text, value) != ParseStatus::Ok) return std::nullopt;
    return value;
}

}  // namespace

int32_t ParseInt32(std::string_view text) {
    return ParseOrThrow<int32_t>(text, "Value was either too large or too small for an Int32.");
}

int64_t ParseInt64(std::string_view text) {
    return ParseOrThrow<int64_t>(text, "Value was either too large or too small for an Int64.");
}

uint64_t ParseUInt64(std::string_view text) {
    return ParseOrThrow<uint64_t>(text, "Value was either too large or too small for a UInt64.");
}

double ParseDouble(std::string_view text) {
    // ParseFloating returns only Ok or BadFormat, so the overflow message is never used.
    return ParseOrThrow<double>(text, "");
}

std::optional<int32_t> TryParseInt32(std::string_view text) noexcept {
    return ParseOrNothing<int32_t>(text);
}

std::optional<int64_t> TryParseInt64(std::string_view text) noexcept {
    return ParseOrNothing<int64_t>(text);
}

std::optional<uint64_t> TryParseUInt64(std::string_view text) noexcept {
    return ParseOrNothing<uint64_t>(text);
}

std::optional<double> TryParseDouble(std::string_view text) noexcept {
    return ParseOrNothing<double>(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    // The view points at the parameter, which lives until the call returns; the parts are copies.
    return Split(text, std::string_view(&separator, 1));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    if (separator.empty()) return {std::string(text)};
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        // Matches are taken from left to right without overlap: splitting "aaa" at "aa" gives an
        // empty part and "a".
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    // The rest after the last separator, empty when the text ends with one, so there is always one
    // part more than separators found.
    parts.emplace_back(text.substr(start));
    return parts;
}

}  // namespace qel
