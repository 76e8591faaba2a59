/*
 * Formats typed arguments into text from composite format strings with items such as "{0,8:F2}",
 * following the rules of .NET's formatter. FormatTo walks the format string, parses each item and
 * hands its specifier to FormatArg::AppendTo, which picks a routine by the argument's kind. Simple
 * number formats are written directly; the others go through a Number, a decimal digit string with
 * a scale, which the standard and custom writers round in place before printing. Malformed input
 * is raised as FormatError, and TryFormatArgs turns that into the raw format string plus a call to
 * the shared error sink.
 */
#include "base/format.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/errors.h"

namespace qel {

namespace {

constexpr const char* kInvalidFormat = "Input string was not in a correct format.";
constexpr const char* kIndexOutOfRange =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* kBadSpecifier = "Format specifier was invalid.";

// .NET stops reading an index or width at these values; the next digit is then a format error.
constexpr int kIndexLimit = 1'000'000;
constexpr int kWidthLimit = 1'000'000;
// .NET accepts precisions up to 999,999,999; content texts are not trusted to allocate that much.
constexpr int kMaxPrecision = 99'999;

// Significant digits taken from a float or double before the specifier's own rounding. The
// round-trip counts replace them when E or G asks for more digits than these.
constexpr int kSinglePrecision = 7;
constexpr int kDoublePrecision = 15;
constexpr int kSingleRoundTripPrecision = 9;
constexpr int kDoubleRoundTripPrecision = 17;

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kPositiveInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";
constexpr std::string_view kCurrencySymbol = "\xC2\xA4";  // U+00A4, the invariant culture's
constexpr std::string_view kPerMilleSymbol = "\xE2\x80\xB0";

[[noreturn]] void Fail(const char* message) {
    throw FormatError(message);
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}
bool IsAsciiLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// A decimal number as .NET's formatter sees it: value = 0.d1d2d3... x 10^scale. Digits are NUL-terminated
// with no trailing zeros; zero has no digits and scale 0.
struct Number {
    // Room for the 20 digits of the largest uint64_t, and for the 17 digits of a double plus one
    // rounding digit.
    static constexpr int kCapacity = 24;
    char digits[kCapacity + 1] = {};
    // 123.45 is stored as digits 12345 with scale 3, and 0.00123 as digits 123 with scale -2. A
    // positive scale is the number of integer digits.
    int scale = 0;
    bool negative = false;
    // Floating-point zero keeps its sign ("-0"); integer zero never has one.
    bool floating = false;

    bool IsZero() const { return digits[0] == '\0'; }
};

// The scale is left to the caller: 1200 is stored as 12, and only its scale of 4 tells that two
// zeros follow.
void SetDigits(Number& number, const char* digits, int count) {
    while (count > 0 && digits[count - 1] == '0') --count;
    std::copy(digits, digits + count, number.digits);
    number.digits[count] = '\0';
}

// Rounds to `pos` significant digits, half away from zero.
void RoundNumber(Number& number, int pos) {
    // Callers pass scale plus decimals, so pos may be zero or negative. With pos 0 a first digit
    // of 5 or more still rounds up, so 0.5 without decimals becomes 1. With a negative pos the
    // index never equals it and the number becomes zero.
    char* dig = number.digits;
    int i = 0;
    while (i < pos && dig[i] != '\0') ++i;
    if (i == pos && dig[i] >= '5') {
        while (i > 0 && dig[i - 1] == '9') --i;
        if (i > 0) {
            ++dig[i - 1];
        } else {
            // No digit before the rounding position can take the carry. 9.99 (scale 1) rounded to
            // two digits becomes the single digit 1 with scale 2, that is 10.
            ++number.scale;
            dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && dig[i - 1] == '0') --i;
    }
    if (i == 0) {
        // No digit is left, so the number takes the one form of zero that the writers expect. An
        // integer also loses its sign, while a floating-point value keeps it and can print as -0.
        number.scale = 0;
        if (!number.floating) number.negative = false;
    }
    dig[i] = '\0';
}

Number IntegerToNumber(bool negative, uint64_t magnitude) {
    Number number;
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof(buffer), magnitude).ptr;
    int count = static_cast<int>(end - buffer);
    // Zero skips this block and keeps scale 0; its digit count would give it scale 1.
    if (magnitude != 0) {
        SetDigits(number, buffer, count);
        number.scale = count;
        number.negative = negative;
    }
    return number;
}

// Reads the digits and exponent of std::to_chars' scientific form ("1.2345e-05").
int ReadScientific(const char* text, const char* end, char* digits) {
    // The point is dropped, so "1.2345e-05" fills digits with 12345 and returns -5.
    int count = 0;
    const char* p = text;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    digits[count] = '\0';
    ++p;  // 'e'
    // std::from_chars accepts a minus sign but no plus, so the plus is stepped over first.
    if (p < end && *p == '+') ++p;
    int exponent = 0;
    std::from_chars(p, end, exponent);
    return exponent;
}

// `precision` significant digits of a finite value, rounded half away from zero from its exact binary
// value; precision < 0 gives the shortest digits that read back as the same value.
template <typename F>
Number FloatToNumber(F value, int precision) {
    Number number;
    number.floating = true;
    // signbit also sees the sign of -0.0, which a comparison with zero would miss.
    number.negative = std::signbit(value);
    const F magnitude = std::fabs(value);
    if (magnitude == 0) return number;

    char text[48];
    char digits[Number::kCapacity + 2];
    if (precision < 0) {
        auto end = std::to_chars(text, text + sizeof(text), magnitude, std::chars_format::scientific).ptr;
        const int exponent = ReadScientific(text, end, digits);
        SetDigits(number, digits, static_cast<int>(std::char_traits<char>::length(digits)));
        // The text reads d.ddd x 10^exponent but Number reads 0.dddd x 10^scale, so the scale is
        // one higher: 1.5e3 gives digits 15 and scale 4.
        number.scale = exponent + 1;
        return number;
    }

    // One digit more than asked, correctly rounded, settles the rounding unless that digit is a 5: then
    // the exact expansion decides (a double has at most 767 significant digits).
    auto end = std::to_chars(text, text + sizeof(text), magnitude, std::chars_format::scientific, precision).ptr;
    const int exponent = ReadScientific(text, end, digits);
    bool roundUp = digits[precision] > '5';
    // This 5 may itself come from rounding up. At precision 2, 1.249 is written as 1.25, but its
    // exact expansion has a 4 in that place, so the result must be 1.2 and not 1.3.
    if (digits[precision] == '5') {
        char exact[800];
        auto exactEnd = std::to_chars(exact, exact + sizeof(exact), magnitude, std::chars_format::scientific, 780).ptr;
        // The exact form is "d.ddd...": its digit `precision` sits one place further because of the point.
        roundUp = exactEnd - exact > precision + 1 && exact[precision + 1] >= '5';
    }
    number.scale = exponent + 1;
    SetDigits(number, digits, precision);
    if (roundUp) {
        // Appending a 5 at `precision` and rounding there carries exactly like the exact value would.
        int count = static_cast<int>(std::char_traits<char>::length(number.digits));
        // SetDigits removed trailing zeros, so they are put back to bring the 5 to its proper
        // place.
        std::fill(number.digits + count, number.digits + precision, '0');
        number.digits[precision] = '5';
        number.digits[precision + 1] = '\0';
        RoundNumber(number, precision);
    }
    return number;
}

void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
    out += expChar;
    if (value < 0) {
        out += '-';
        value = -value;
    } else if (positiveSign) {
        out += '+';
    }
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
    const int count = static_cast<int>(end - buffer);
    if (count < minDigits) out.append(minDigits - count, '0');
    out.append(buffer, end);
}

// Expects a number already rounded to `decimals` places, because digits beyond them are dropped
// here without rounding. The sign is the caller's task.
void AppendFixed(std::string& out, const Number& number, int decimals, bool grouped) {
    const char* dig = number.digits;
    const int digPos = number.scale;
    // Seven integer digits need (7 - 1) / 3 = 2 separators, so 1,234,567 takes 9 characters. A
    // value below 1 takes one character for its 0.
    const int integerLength = digPos > 0 ? digPos + (grouped ? (digPos - 1) / 3 : 0) : 1;
    const size_t start = out.size();
    out.resize(start + integerLength + (decimals > 0 ? 1 + decimals : 0));
    // The loops below store through this raw pointer, so they must write exactly the length
    // reserved above. A change to the grouping or decimals has to be made in both places.
    char* p = out.data() + start;
    if (digPos > 0) {
        for (int i = 0; i < digPos; ++i) {
            if (grouped && i > 0 && (digPos - i) % 3 == 0) *p++ = ',';
            *p++ = *dig != '\0' ? *dig++ : '0';
        }
    } else {
        *p++ = '0';
    }
    if (decimals > 0) {
        *p++ = '.';
        // Zeros between the point and the first digit of a number below 0.1.
        for (int zeros = digPos < 0 ? std::min(-digPos, decimals) : 0; zeros > 0; --zeros, --decimals) *p++ = '0';
        // 0.00123 with five decimals has had two zeros written by now, which leaves three places
        // for 123.
        for (; decimals > 0; --decimals) *p++ = *dig != '\0' ? *dig++ : '0';
    }
}

void AppendScientific(std::string& out, const Number& number, int digits, char expChar) {
    const char* dig = number.digits;
    out += *dig != '\0' ? *dig++ : '0';
    if (digits != 1) out += '.';  // "E0" has no decimal point
    while (--digits > 0) out += *dig != '\0' ? *dig++ : '0';
    // Without the test for zero, its scale of 0 would print as exponent -1.
    AppendExponent(out, number.IsZero() ? 0 : number.scale - 1, expChar, 3, true);
}

void AppendGeneral(std::string& out, const Number& number, int maxDigits, char expChar) {
    const char* dig = number.digits;
    int digPos = number.scale;
    bool scientific = false;
    // 0.0001 has scale -3 and still prints in plain form, while 0.00001 has scale -4 and prints as
    // 1E-05. At the upper end, 123456 with G3 has six integer digits against three and prints as
    // 1.23E+05.
    if (digPos > maxDigits || digPos < -3) {
        // Puts the point after the first digit; number.scale keeps the real magnitude for the
        // exponent below.
        digPos = 1;
        scientific = true;
    }
    if (digPos > 0) {
        do {
            out += *dig != '\0' ? *dig++ : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (*dig != '\0' || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        while (*dig != '\0') out += *dig++;
    }
    if (scientific) AppendExponent(out, number.scale - 1, expChar, 2, true);
}

// A standard numeric format specifier (letter plus optional precision, -1 when absent) on a prepared number.
void AppendStandard(std::string& out, Number& number, char fmt, int precision) {
    switch (fmt) {
        case 'C':
        case 'c':
            if (precision < 0) precision = 2;
            // Integer digits plus decimals gives the significant digits to keep: 1234.567 with C2
            // keeps 4 + 2 and prints 1,234.57 after the symbol. A negative amount gets parentheses
            // instead of a minus.
            RoundNumber(number, number.scale + precision);
            if (number.negative) out += '(';
            out += kCurrencySymbol;
            AppendFixed(out, number, precision, true);
            if (number.negative) out += ')';
            return;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            if (precision < 0) precision = 2;
            RoundNumber(number, number.scale + precision);
            if (number.negative) out += '-';
            AppendFixed(out, number, precision, fmt == 'N' || fmt == 'n');
            return;
        case 'E':
        case 'e':
            if (precision < 0) precision = 6;
            // The precision of E counts decimals only, so the digit before the point is added
            // here.
            ++precision;
            RoundNumber(number, precision);
            if (number.negative) out += '-';
            AppendScientific(out, number, precision, fmt);
            return;
        case 'R':
        case 'r':
            // An integer with R is a format error.
            if (!number.floating) Fail(kBadSpecifier);
            fmt = fmt == 'R' ? 'G' : 'g';
            [[fallthrough]];
        case 'G':
        case 'g':
            if (precision < 1) precision = static_cast<int>(std::char_traits<char>::length(number.digits));
            RoundNumber(number, precision);
            if (number.negative) out += '-';
            AppendGeneral(out, number, precision, fmt == 'G' ? 'E' : 'e');
            return;
        case 'P':
        case 'p':
            if (precision < 0) precision = 2;
            // Multiplies by 100 without touching the digits: 0.125 goes from scale 0 to 2 and
            // prints as 12.50 %. For zero the shift does no harm, because RoundNumber sets the
            // scale back to 0.
            number.scale += 2;
            RoundNumber(number, number.scale + precision);
            if (number.negative) out += '-';
            AppendFixed(out, number, precision, true);
            out += " %";
            return;
        default:
            Fail(kBadSpecifier);
    }
}

// Start of section `section` (0 positive, 1 negative, 2 zero) of a custom pattern; 0 when it is absent.
size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        switch (ch) {
            case '\'':
            case '"':
                // Quoted text is skipped whole, closing quote included, so that a semicolon inside
                // it does not split the pattern.
                while (src < format.size() && format[src] != '\0' && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < format.size() && format[src] != '\0') ++src;
                break;
            case ';':
                if (--section != 0) break;
                // In "0;(0);zero" section 1 starts at offset 2 and section 2 at offset 6. An empty
                // section, as the middle one in "0;;zero", falls back to the first, so a result of
                // 0 stands for the first section as well as for a missing one.
                if (src < format.size() && format[src] != '\0' && format[src] != ';') return src;
                return 0;
            case '\0':
                return 0;
            default:
                break;
        }
    }
    return 0;
}

bool IsPerMille(std::string_view format, size_t pos) {
    // The sign takes three bytes in UTF-8, so it cannot be a case label on a single char.
    return format.substr(pos, 3) == kPerMilleSymbol;
}

// A custom numeric pattern, following .NET's reading of it character by character.
void AppendCustom(std::string& out, Number& number, std::string_view format) {
    const size_t len = format.size();
    size_t section = FindSection(format, number.IsZero() ? 2 : number.negative ? 1 : 0);

    // Positions are counted in placeholders from the left. decimalPos is how many stand before the
    // point, firstDigit is the index of the first 0, and lastDigit is the index just past the last
    // 0. For "#,##0.00" they are 4, 3 and 6, and digitCount is 6.
    int digitCount, decimalPos, firstDigit, lastDigit, thousandPos, thousandCount = 0, scaleAdjust;
    bool scientific, thousandSeps;
    // Runs at most twice. The second round comes when rounding leaves zero and the zero section is
    // a different one; that section has its own placeholders, so the counts start afresh.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandSeps = false;
        scaleAdjust = 0;
        size_t src = section;
        char ch;
        while (src < len && (ch = format[src++]) != '\0' && ch != ';') {
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma matters only after a placeholder and before the point. Whether it
                    // groups or scales is known only later: with more placeholders after it, it
                    // asks for grouping, and directly before the point it scales.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (src < len && format[src] != '\0' && format[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < len && format[src] != '\0') ++src;
                    break;
                case 'E':
                case 'e':
                    // An E is an exponent only if a zero follows, with or without a sign between.
                    // The zeros are consumed here so that they are not counted as digit
                    // placeholders.
                    if ((src < len && format[src] == '0') ||
                        (src + 1 < len && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
                        while (++src < len && format[src] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    if (IsPerMille(format, src - 1)) {
                        scaleAdjust += 3;
                        // Steps over the other two bytes of the sign.
                        src += 2;
                    }
                    break;
            }
        }

        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // 1234567890 with "0,," has two commas at the point, so its scale drops by 6, from 10
            // to 4, and it prints as 1235.
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;  // "0," scales by a thousand
            } else {
                thousandSeps = true;
            }
        }

        if (!number.IsZero()) {
            // The shift must come before the rounding: 0.1256 with "0.0%" is rounded as 12.56 and
            // prints as 12.6%.
            number.scale += scaleAdjust;
            RoundNumber(number, scientific ? digitCount : number.scale + digitCount - decimalPos);
            // -0.3 with "0;(0);none" starts in the negative section, rounds to zero here and ends
            // up printing "none".
            if (number.IsZero()) {
                const size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            if (!number.floating) number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // From here both values are relative to the point: firstDigit is the number of integer places
    // that must show at least a 0, and lastDigit is minus the number of forced decimals.
    // "#,##0.00" gives 1 and -2.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos, adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        digPos = number.scale > decimalPos ? number.scale : decimalPos;
        // The surplus of integer digits over placeholders, or the shortage when negative: 12345 in
        // "000" gives 2, and 5 in "000" gives -2. In scientific form the exponent absorbs the
        // difference.
        adjust = number.scale - decimalPos;
    }

    // Digit positions (counted from the decimal point) after which a group separator goes.
    std::vector<int> separators;
    if (thousandSeps) {
        // Forced zeros are grouped like real digits, so 5 with "0,000" gets a separator at
        // position 3 and prints as 0,005.
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        for (int group = 3; numDigits > group; group += 3) separators.push_back(group);
    }
    // Digits are written from left to right, so the separators are used up from the highest
    // position down.
    int separatorIndex = static_cast<int>(separators.size()) - 1;
    auto appendSeparator = [&] {
        if (thousandSeps && digPos > 1 && separatorIndex >= 0 && digPos == separators[separatorIndex] + 1) {
            out += ',';
            --separatorIndex;
        }
    };

    const size_t start = out.size();
    // A separate negative section brings its own sign as pattern text, so the minus is added only
    // for the first section. With scale 0 the decision waits until after the loop.
    if (number.negative && section == 0 && number.scale != 0) out += '-';

    bool decimalWritten = false;
    const char* cur = number.digits;
    size_t src = section;
    char ch;
    while (src < len && (ch = format[src++]) != '\0' && ch != ';') {
        // 12345 with "0-00" writes 12 ahead of the first placeholder, which then shows 3, and the
        // result is 123-45.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than placeholders: all the extra ones go at the first placeholder.
            while (adjust > 0) {
                out += *cur != '\0' ? *cur++ : '0';
                appendSeparator();
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char shown;
                // While adjust is negative the number has no digit for this place. A 0 is shown
                // only where firstDigit demands it or to the right of the point, so 5 with "000"
                // gives 005 and with "###" gives 5.
                if (adjust < 0) {
                    ++adjust;
                    shown = digPos <= firstDigit ? '0' : '\0';
                } else {
                    // Once the digits run out, zeros continue only as far as the last 0
                    // placeholder: 1.5 with "0.00#" gives 1.50.
                    shown = *cur != '\0' ? *cur++ : digPos > lastDigit ? '0' : '\0';
                }
                if (shown != '\0') {
                    out += shown;
                    appendSeparator();
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;  // a repeated point is not echoed
                // The point needs a forced decimal or a remaining digit after it, so 3 with "0.##"
                // prints as 3 without a point.
                if (lastDigit < 0 || (decimalPos < digitCount && *cur != '\0')) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case '%':
                out += '%';
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < len && format[src] != '\0' && format[src] != ch) out += format[src++];
                if (src < len && format[src] != '\0') ++src;
                break;
            case '\\':
                if (src < len && format[src] != '\0') out += format[src++];
                break;
            case 'E':
            case 'e': {
                bool positiveSign = false;
                int zeros = 0;
                if (scientific) {
                    if (src < len && format[src] == '0') {
                        ++zeros;
                    } else if (src + 1 < len && format[src] == '+' && format[src + 1] == '0') {
                        positiveSign = true;
                    } else if (!(src + 1 < len && format[src] == '-' && format[src + 1] == '0')) {
                        out += ch;
                        break;
                    }
                    while (++src < len && format[src] == '0') ++zeros;
                    zeros = std::min(zeros, 10);
                    // 12345 with "0.00E+00" is rounded to digits 123 with scale 5. One placeholder
                    // stands before the point, so the exponent is 5 - 1 = 4 and the text is
                    // 1.23E+04.
                    const int exponent = number.IsZero() ? 0 : number.scale - decimalPos;
                    AppendExponent(out, exponent, ch, zeros, positiveSign);
                    // The exponent is shown once; a later exponent group in the pattern is copied
                    // as text.
                    scientific = false;
                } else {
                    out += ch;
                    if (src < len) {
                        // The scan did not count these zeros as placeholders, so they are copied
                        // here and must not reach the digit case, which would shift every position
                        // after them.
                        if (format[src] == '+' || format[src] == '-') out += format[src++];
                        while (src < len && format[src] == '0') out += format[src++];
                    }
                }
                break;
            }
            default:
                out += ch;
                break;
        }
    }

    // -0.3 with "#" yields no text and gets no sign, while with "0" it yields -0. The sign goes in
    // at `start` because `out` may already hold earlier text.
    if (number.negative && section == 0 && number.scale == 0 && out.size() > start) out.insert(start, 1, '-');
}

struct Specifier {
    char fmt;       // the standard letter, 'G' for an empty specifier, '\0' for a custom pattern
    int precision;  // -1 when absent
};

Specifier ParseSpecifier(std::string_view spec) {
    if (spec.empty() || spec[0] == '\0') return {'G', -1};
    const char c = spec[0];
    if (IsAsciiLetter(c)) {
        size_t i = 1;
        int n = 0;
        while (i < spec.size() && IsDigit(spec[i])) {
            // Keeps n at 999,999,999 or less after the next step, which fits in an int.
            if (n >= 100'000'000) Fail(kBadSpecifier);
            n = n * 10 + (spec[i++] - '0');
        }
        // Only a letter followed by nothing but digits is a standard specifier: "F2" gives F and
        // 2, while "F2x" and "#,##0" are read as custom patterns.
        if (i == spec.size() || spec[i] == '\0') {
            if (i == 1) return {c, -1};
            if (n > kMaxPrecision) Fail(kBadSpecifier);
            return {c, n};
        }
    }
    return {'\0', -1};
}

void AppendInteger(std::string& out, int64_t signedValue, uint64_t unsignedValue, bool isSigned, int bits,
                   std::string_view spec) {
    const bool negative = isSigned && signedValue < 0;
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude 2^63 does
    // not fit in the signed type.
    const uint64_t magnitude =
        isSigned ? (negative ? 0 - static_cast<uint64_t>(signedValue) : static_cast<uint64_t>(signedValue))
                 : unsignedValue;
    const Specifier specifier = spec.empty() ? Specifier{'G', -1} : ParseSpecifier(spec);
    char buffer[24];
    switch (specifier.fmt) {
        case 'G':
        case 'g':
        case 'D':
        case 'd': {
            const bool decimal = specifier.fmt == 'D' || specifier.fmt == 'd';
            // G with a precision may need rounding and an exponent, so it takes the Number path:
            // 1234 with G2 gives 1.2E+03.
            if (!decimal && specifier.precision > 0) break;
            auto end = std::to_chars(buffer, buffer + sizeof(buffer), magnitude).ptr;
            const int count = static_cast<int>(end - buffer);
            if (negative) out += '-';
            // The precision counts digits and not the sign: -5 with D3 gives -005.
            if (decimal && specifier.precision > count) out.append(specifier.precision - count, '0');
            out.append(buffer, end);
            return;
        }
        case 'X':
        case 'x': {
            uint64_t raw = isSigned ? static_cast<uint64_t>(signedValue) : unsignedValue;
            // An 8-bit -1 becomes FF instead of sixteen F digits. The test also avoids a shift by
            // 64, which C++ leaves undefined.
            if (bits < 64) raw &= (uint64_t{1} << bits) - 1;  // two's complement of the argument's own width
            auto end = std::to_chars(buffer, buffer + sizeof(buffer), raw, 16).ptr;
            const int count = static_cast<int>(end - buffer);
            if (specifier.fmt == 'X') {
                std::transform(buffer, end, buffer,
                               [](char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; });
            }
            if (specifier.precision > count) out.append(specifier.precision - count, '0');
            out.append(buffer, end);
            return;
        }
        default:
            break;
    }
    Number number = IntegerToNumber(negative, magnitude);
    if (specifier.fmt == '\0') {
        AppendCustom(out, number, spec);
    } else {
        AppendStandard(out, number, specifier.fmt, specifier.precision);
    }
}

template <typename F>
void AppendFloating(std::string& out, F value, std::string_view spec) {
    constexpr bool kSingle = std::is_same_v<F, float>;
    constexpr int kPrecision = kSingle ? kSinglePrecision : kDoublePrecision;
    constexpr int kRoundTrip = kSingle ? kSingleRoundTripPrecision : kDoubleRoundTripPrecision;
    // These values return before the specifier is parsed, so even an invalid specifier is not
    // reported for them.
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? kNaN : value < 0 ? kNegativeInfinity : kPositiveInfinity;
        return;
    }
    Specifier specifier = spec.empty() ? Specifier{'G', -1} : ParseSpecifier(spec);
    // Rounding happens twice on purpose of this limit: the double 2.675 lies slightly below that
    // value, but its first 15 digits round to 2.675, so F2 gives 2.68.
    int sourceDigits = kPrecision;
    switch (specifier.fmt) {
        case '\0':
        case 'C':
        case 'c':
        case 'F':
        case 'f':
        case 'N':
        case 'n':
        case 'P':
        case 'p':
            break;
        case 'E':
        case 'e':
            // E15 shows 16 digits, one before the point, and so already exceeds 15. G counts every
            // digit, which is why its test below uses > instead.
            if (specifier.precision >= kPrecision) sourceDigits = kRoundTrip;
            break;
        case 'R':
        case 'r':
            // Any precision given with R is dropped.
            specifier = {specifier.fmt == 'R' ? 'G' : 'g', -1};
            [[fallthrough]];
        case 'G':
        case 'g':
            if (specifier.precision <= 0) {
                Number number = FloatToNumber(value, -1);
                const int count = static_cast<int>(std::char_traits<char>::length(number.digits));
                if (number.negative) out += '-';
                // The limit grows with the digit count so that 1234567890123456.0, with 16 digits,
                // still prints in plain form. 1e15 has one digit, so the limit stays at 15 and it
                // prints as 1E+15.
                AppendGeneral(out, number, std::max(count, kPrecision), specifier.fmt == 'G' ? 'E' : 'e');
                return;
            }
            if (specifier.precision > kPrecision) sourceDigits = kRoundTrip;
            break;
        default:
            Fail(kBadSpecifier);
    }
    Number number = FloatToNumber(value, sourceDigits);
    if (specifier.fmt == '\0') {
        AppendCustom(out, number, spec);
    } else {
        AppendStandard(out, number, specifier.fmt, specifier.precision);
    }
}

// Alignment counts UTF-16 code units, as the original runtime's strings did.
size_t Utf16Length(std::string_view text) {
    size_t length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // UTF-8 continuation bytes add nothing. A lead byte of F0 or above adds a second unit
        // below, because its character takes a surrogate pair in UTF-16.
        if ((byte & 0xC0) != 0x80) ++length;
        if (byte >= 0xF0) ++length;
    }
    return length;
}

// Shared by all threads, hence atomic. While it is null, failures in TryFormatArgs go unreported.
std::atomic<FormatErrorSink> g_errorSink{nullptr};

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view spec) const {
    switch (_kind) {
        // Null prints as nothing, but FormatTo still pads it to the item's width.
        case Kind::Null:
            return;
        case Kind::Bool:
            out += _value.boolean ? "True" : "False";
            return;
        case Kind::Char:
            out += _value.character;
            return;
        case Kind::Signed:
            AppendInteger(out, _value.signedValue, 0, true, _bits, spec);
            return;
        case Kind::Unsigned:
            AppendInteger(out, 0, _value.unsignedValue, false, _bits, spec);
            return;
        case Kind::Single:
            AppendFloating(out, _value.single, spec);
            return;
        case Kind::Double:
            AppendFloating(out, _value.real, spec);
            return;
        case Kind::Text:
            out.append(_value.text.data, _value.text.size);
            return;
        case Kind::Custom:
            // The object receives the specifier unparsed and does its own formatting.
            _value.custom.append(_value.custom.object, spec, out);
            return;
    }
}

// Appends to `out` as it goes, so when it throws, the text written before the bad item stays
// there.
void FormatTo(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    const size_t len = format.size();
    size_t pos = 0;
    // Reads the next character of an item; a format that ends inside an item is malformed.
    auto next = [&]() -> char {
        if (++pos >= len) Fail(kInvalidFormat);
        return format[pos];
    };
    while (true) {
        size_t brace = pos;
        while (brace < len && format[brace] != '{' && format[brace] != '}') ++brace;
        if (brace == len) {
            out.append(format.substr(pos));
            return;
        }
        out.append(format.substr(pos, brace - pos));
        pos = brace;
        const char open = format[pos];
        char ch = next();
        if (ch == open) {  // "{{" or "}}"
            out += ch;
            ++pos;
            continue;
        }
        // A single '}' outside an item is malformed; a literal one has to be doubled.
        if (open != '{') Fail(kInvalidFormat);

        if (!IsDigit(ch)) Fail(kInvalidFormat);
        int index = ch - '0';
        bool leftJustify = false;
        int width = 0;
        std::string_view spec;
        ch = next();
        if (ch != '}') {
            // The limit keeps the index within an int. A digit left over after it matches none of
            // the characters expected below and ends in a format error.
            while (IsDigit(ch) && index < kIndexLimit) {
                index = index * 10 + (ch - '0');
                ch = next();
            }
            while (ch == ' ') ch = next();
            if (ch == ',') {
                do {
                    ch = next();
                } while (ch == ' ');
                if (ch == '-') {
                    leftJustify = true;
                    ch = next();
                }
                if (!IsDigit(ch)) Fail(kInvalidFormat);
                width = ch - '0';
                ch = next();
                while (IsDigit(ch) && width < kWidthLimit) {
                    width = width * 10 + (ch - '0');
                    ch = next();
                }
                while (ch == ' ') ch = next();
            }
            if (ch != '}') {
                if (ch != ':') Fail(kInvalidFormat);
                const size_t specStart = pos + 1;
                do {
                    ch = next();
                    if (ch == '{') Fail(kInvalidFormat);  // braces are not allowed inside a format specifier
                } while (ch != '}');
                spec = format.substr(specStart, pos - specStart);
            }
        }
        ++pos;  // past '}'
        // Checked after the whole item is parsed, so a malformed item is reported as malformed
        // even if its index is also too large.
        if (static_cast<size_t>(index) >= args.size()) Fail(kIndexOutOfRange);

        const size_t start = out.size();
        args[index].AppendTo(out, spec);
        if (width > 0) {
            // Measures only what this item added. "{0,5}" with 42 inserts three spaces before it,
            // and "{0,-5}" appends them after it.
            const size_t shown = Utf16Length(std::string_view(out).substr(start));
            if (shown < static_cast<size_t>(width)) {
                const size_t padding = static_cast<size_t>(width) - shown;
                if (leftJustify) {
                    out.append(padding, ' ');
                } else {
                    out.insert(start, padding, ' ');
                }
            }
        }
    }
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 8 * args.size());
    FormatTo(out, format, args);
    return out;
}

FormatErrorSink SetFormatErrorSink(FormatErrorSink sink) noexcept {
    // Returns the previous sink, which lets a caller restore it later.
    return g_errorSink.exchange(sink);
}

std::string TryFormatArgs(std::string_view format, std::span<const FormatArg> args) {
    try {
        return FormatArgs(format, args);
    } catch (const FormatError& error) {
        // The pointer is read once into a local, so a concurrent change to null cannot slip in
        // between the test and the call. Only FormatError is caught; other exceptions pass through
        // to the caller.
        if (FormatErrorSink sink = g_errorSink.load()) sink(format, error.what());
        return std::string(format);
    }
}

}  // namespace qel
