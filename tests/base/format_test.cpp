/*
 * Pins down the text that Format, ToString and TryFormat produce for .NET-style composite strings
 * such as {0,5:N0}. Most tests hand a list of actual and expected strings to ExpectAll; the others
 * check the error raised for broken templates, for unsuitable specifiers and for missing
 * arguments. Small local types show how a type joins in, either through a FormatValue overload or
 * through a ToString member. The last test swaps the process-wide error sink and puts it back.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace qel {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;  // {actual, expected}

// Compares the pairs and names a failing one by its zero-based position, since each failure is
// reported from this same line. The caller's list is complete before this runs, so a Format call
// that throws ends the test before any pair is compared.
void ExpectAll(const Cases& cases) {
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}

enum class Element { Fire, Water };

// Has to stay in the namespace of Element: the header comes first, so a template in it can find
// this overload through argument-dependent lookup alone.
std::string FormatValue(Element element) {
    return element == Element::Fire ? "Fire" : "Water";
}

// A wrapper that formats as its number, so the item's format specifier applies.
struct Percent {
    double value;
};
// Returns a number and not text, which leaves the specifier to be applied afterwards: Percent{0.3}
// becomes 30, and N0 prints it as 30.
double FormatValue(const Percent& percent) {
    return percent.value * 100;
}

// Has no FormatValue overload, so its text comes from ToString, both for the object itself and
// through a shared_ptr.
struct Goods {
    std::string ToString() const { return "K:1030012:1"; }
};

// A positive width pads on the left, a negative one on the right, and text longer than the width
// is kept whole. Spaces are allowed after the index and around the width, and an empty specifier
// means the default text.
TEST(FormatTest, CompositeSyntax) {
    ExpectAll({
        {Format("{{0}}"), "{0}"},
        {Format("a}}b{{c", 1), "a}b{c"},
        {Format("{0}-{1}-{0}", "x", 2), "x-2-x"},
        {Format("[{0,5}][{0,-5}]", 42), "[   42][42   ]"},
        {Format("[{0,2}]", 12345), "[12345]"},
        {Format("[{0 , -4 :N0}]", 1234), "[1,234]"},
        {Format("[{0,6:F1}]", 3.14159), "[   3.1]"},
        {Format("[{0:}]", 7), "[7]"},
        {Format("no items"), "no items"},
        // Alignment counts UTF-16 code units, not bytes: each Hangul syllable is one.
        {Format("[{0,4}]", "체력"), "[  체력]"},
        {Format("Lv. {0:N0} {1}", 12, "운명"), "Lv. 12 운명"},
    });
}

TEST(FormatTest, MalformedFormatRaisesFormatError) {
    // Spaces are allowed after the index but not before it. In the last entry the item ends at the
    // first closing brace, which leaves a single brace behind.
    const char* const malformed[] = {"{",     "}",    "x}y",   "{0",    "{0,}",   "{a}",   "{ 0}", "{-1}",
                                     "{0,-}", "{0,5", "{0:N0", "{0:{}", "{0,5x}", "{0 1}", "{0}}"};
    for (const char* format : malformed) {
        try {
            // One argument is supplied so that index 0 exists and the syntax is the sole cause of
            // the error.
            Format(format, 1);
            ADD_FAILURE() << format << " was accepted";
        } catch (const FormatError& error) {
            EXPECT_STREQ(error.what(), "Input string was not in a correct format.") << format;
        }
    }
    // The template is well formed here, but index 1 needs a second argument. This case has its own
    // message.
    try {
        Format("{0} of {1:N0}", 5);
        ADD_FAILURE() << "a missing argument was accepted";
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(),
                     "Index (zero based) must be greater than or equal to zero and less than the size of the "
                     "argument list.");
    }
}

// The precision of D counts digits without the sign, so -42 with D5 has six characters. N without
// a precision gives two decimals. E writes at least three exponent digits, G at least two. The
// int64_t minimum is included because its magnitude does not fit its own type, and uint8_t because
// it must print as a number, not as a character.
TEST(FormatTest, IntegerSpecs) {
    ExpectAll({
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N0}", -1234), "-1,234"},
        {Format("{0:N0}", 999), "999"},
        {Format("{0:N}", 1234), "1,234.00"},
        {Format("{0:N1}", 5), "5.0"},
        {Format("{0:F2}", 7), "7.00"},
        {Format("{0:D5}", -42), "-00042"},
        {Format("{0:D}", 42u), "42"},
        {Format("{0:X08}", 0xADD8E6FFu), "ADD8E6FF"},
        {Format("{0:X08}", 0xFFu), "000000FF"},
        {Format("{0:x}", 255), "ff"},
        // Hexadecimal shows the two's complement of the argument's own width.
        {Format("{0:X}", -1), "FFFFFFFF"},
        {Format("{0:X}", static_cast<int8_t>(-1)), "FF"},
        {Format("{0:X}", static_cast<int64_t>(-2)), "FFFFFFFFFFFFFFFE"},
        {Format("{0:G3}", 12345), "1.23E+04"},
        {Format("{0:E2}", 12345), "1.23E+004"},
        {Format("{0:P0}", 3), "300 %"},
        {Format("{0:N0}", std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808"},
        {Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Format("{0}", static_cast<uint8_t>(200)), "200"},
    });
}

// Halves go away from zero, not to the even neighbour: 2.5 gives 3 and 0.125, exact in binary,
// gives 0.13. Rounding may add a digit, as 9.96 shows by becoming 10.0. The expected currency text
// is split into two literals because a hex escape takes in each hex digit that follows it.
TEST(FormatTest, FloatingSpecsRoundHalfAwayFromZero) {
    ExpectAll({
        {Format("{0:N0}", 12.5), "13"},
        {Format("{0:N0}", -12.5), "-13"},
        {Format("{0:F0}", 2.5), "3"},
        {Format("{0:F0}", 0.5), "1"},
        {Format("{0:F2}", 0.125), "0.13"},
        {Format("{0:F2}", 0.125f), "0.13"},
        {Format("{0:N1}", 1.25f), "1.3"},
        {Format("{0:N2}", 1234567.891), "1,234,567.89"},
        {Format("{0:F3}", 1e-10), "0.000"},
        {Format("{0:F1}", 9.96), "10.0"},
        {Format("{0:E}", 12345.678), "1.234568E+004"},
        {Format("{0:e1}", 0.000123), "1.2e-004"},
        {Format("{0:G3}", 0.00012345), "0.000123"},
        {Format("{0:P1}", 0.12345), "12.3 %"},
        {Format("{0:C}", -12.5),
         "(\xC2\xA4"
         "12.50)"},
        // A float is taken to 7 significant digits first: 28.4999981 reads as 28.50000.
        {Format("{0:N0}", 28.4999981f), "29"},
        // A double to 15: 2.675 is 2.67499999999999982 in binary, 2.67500000000000 at 15 digits.
        {Format("{0:F2}", 2.675), "2.68"},
        // Exact ties at the 7th or 15th digit round away from zero too.
        {Format("{0:F0}", 12345675.0f), "12345680"},
        {Format("{0:N0}", 4194304.5f), "4,194,305"},
        {Format("{0:F0}", 100000000000000.5), "100000000000001"},
        // Not a tie: the 16th digit is a 4 once the exact value is read.
        {Format("{0:F0}", 100000000000000.49), "100000000000000"},
        {Format("{0:G20}", 0.1), "0.10000000000000001"},
        {Format("{0:N0}", std::nan("")), "NaN"},
        {Format("{0:F2}", -std::numeric_limits<double>::infinity()), "-Infinity"},
    });
}

// Without a specifier, the text is the shortest one that reads back as the same value, so float
// and double differ: 1.0f / 3 needs eight digits. Exponents start at 1E+15 for double but already
// at 1E+07 for float, while 16777216.0f, with eight significant digits, stays positional. Below
// 0.0001 both tables of digits give way to an exponent, and negative zero keeps its sign.
TEST(FormatTest, DefaultTextIsShortestRoundTrip) {
    ExpectAll({
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 1.0f / 3), "0.33333334"},
        {Format("{0}", 0.1 + 0.2), "0.30000000000000004"},
        {Format("{0}", 100.0), "100"},
        {Format("{0}", -1.5f), "-1.5"},
        {Format("{0}", 0.0001), "0.0001"},
        {Format("{0}", 1e-5), "1E-05"},
        {Format("{0}", 1e20), "1E+20"},
        {Format("{0}", 1e14), "100000000000000"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{0}", 1e7f), "1E+07"},
        {Format("{0}", 16777216.0f), "16777216"},
        {Format("{0}", std::numeric_limits<float>::max()), "3.4028235E+38"},
        {Format("{0}", 123456789012345680.0), "1.2345678901234568E+17"},
        {Format("{0}", -0.0), "-0"},
        {Format("{0:R}", 0.1), "0.1"},
        {Format("{0:g}", 1e-20), "1e-20"},
        {Format("{0}", std::numeric_limits<double>::infinity()), "Infinity"},
    });
}

// A 0 forces a digit, a # shows one if it matters, so 0 under # is empty. A comma at the end
// divides by 1000 (1234567 gives 1235), and % multiplies by 100. Sections split by semicolons
// serve positive, negative and zero values. The negative section drops the automatic sign, and
// -0.001 takes the zero section because it rounds to zero under 0.0.
TEST(FormatTest, CustomPatterns) {
    ExpectAll({
        {Format("{0:###0}", 45.6f), "46"},
        {Format("{0:###0}", 0.0f), "0"},
        {Format("{0:###0}", 123456), "123456"},
        {Format("{0:#,##0.00}", -1234567.891), "-1,234,567.89"},
        {Format("{0:#,#}", 1234567), "1,234,567"},
        {Format("{0:0000}", 42), "0042"},
        {Format("{0:00.00}", 3.14159), "03.14"},
        {Format("{0:0.##}", 2.5), "2.5"},
        {Format("{0:0.##}", 2.0), "2"},
        {Format("{0:#}", 0), ""},
        {Format("{0:0,}", 1234567), "1235"},
        {Format("{0:0%}", 0.256), "26%"},
        {Format("{0:0.###E+0}", 12345.0), "1.235E+4"},
        {Format("{0:0.0e00}", 0.00012), "1.2e-04"},
        {Format("{0:'#'0 pts}", 5), "#5 pts"},
        {Format("{0:\\#0}", 5), "#5"},
        {Format("{0:0.0;(0.0);zero}", -1.25), "(1.3)"},
        {Format("{0:0.0;(0.0);zero}", -0.001), "zero"},
        {Format("{0:0.0;(0.0);zero}", 0), "zero"},
        {Format("{0:0;minus}", -5), "minus"},
        {Format("{0:0.00}", -0.5), "-0.50"},
    });
}

// Null pointers and empty optionals print as empty text instead of failing. Booleans and strings
// ignore a numeric specifier. ToString takes the bare specifier, without braces or index.
TEST(FormatTest, OtherArgumentKinds) {
    const std::optional<std::string> none;
    const std::optional<std::string> some = "Hero";
    const std::shared_ptr<const Goods> noGoods;
    const auto goods = std::make_shared<const Goods>();
    const std::string text = "text";
    const char* nullText = nullptr;
    ExpectAll({
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0:N0}", true), "True"},
        {Format("{0}{1}", 'a', std::string_view("b")), "ab"},
        {Format("{0:N0}", text), "text"},
        {Format("[{0}][{1}][{2}]", nullText, nullptr, none), "[][][]"},
        {Format("{0}:{1}->{2}", "Name", none, some), "Name:->Hero"},
        {Format("{0}", Element::Water), "Water"},
        {Format("[{0,-6}]", Element::Fire), "[Fire  ]"},
        {Format("{0:N0}%", Percent{0.3}), "30%"},
        {Format("{0}/{1}/{2}", Goods{}, goods, noGoods), "K:1030012:1/K:1030012:1/"},
        {Format("{0:D3}", FormatArg(42)), "042"},
        {ToString(1.5f), "1.5"},
        {ToString(1234, "N0"), "1,234"},
    });
}

// D and X belong to integers and R to floating-point values, so a known letter still fails on the
// wrong type. Q fails for any number.
TEST(FormatTest, SpecsATypeDoesNotAcceptRaiseFormatError) {
    EXPECT_THROW(Format("{0:D}", 1.5), FormatError);
    EXPECT_THROW(Format("{0:X}", 1.5f), FormatError);
    EXPECT_THROW(Format("{0:R}", 15), FormatError);
    EXPECT_THROW(Format("{0:Q}", 15), FormatError);
    // A precision this large would only allocate; .NET's own limit is 999,999,999.
    EXPECT_THROW(Format("{0:F100000}", 1.5), FormatError);
    EXPECT_THROW(Format("{0:D1000000000}", 1), FormatError);
    // A large precision below the limit is honoured in full: 99,998 zeros and the 1.
    EXPECT_EQ(Format("{0:D99999}", 1).size(), 99999u);
}

// RecordError is a free function with no object of its own, so it leaves its records here for the
// test to read.
std::vector<std::pair<std::string, std::string>> g_reported;

void RecordError(std::string_view format, std::string_view message) {
    // Copies both texts, because a string_view does not own its characters and the records are
    // read after the call has ended.
    g_reported.emplace_back(std::string(format), std::string(message));
}

TEST(FormatTest, TryFormatFallsBackToTheFormatTextAndReports) {
    g_reported.clear();
    // The sink outlives this test, so the previous one is kept and put back below.
    const FormatErrorSink previous = SetFormatErrorSink(&RecordError);
    EXPECT_EQ(TryFormat("{0} 님, {1:N0} 보석", "용사", 1500), "용사 님, 1,500 보석");
    EXPECT_TRUE(g_reported.empty());
    // The second argument is missing. The whole template comes back unchanged, with no half-filled
    // text.
    EXPECT_EQ(TryFormat("{0} 님, {1:N0} 보석", "용사"), "{0} 님, {1:N0} 보석");
    EXPECT_EQ(TryFormat("{0:D}", 2.5), "{0:D}");
    // Restored before the first ASSERT, which would leave the function early and keep RecordError
    // installed for later tests.
    SetFormatErrorSink(previous);

    ASSERT_EQ(g_reported.size(), 2u);
    EXPECT_EQ(g_reported[0].first, "{0} 님, {1:N0} 보석");
    EXPECT_EQ(g_reported[0].second,
              "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    EXPECT_EQ(g_reported[1].second, "Format specifier was invalid.");
    // Without a sink the fallback still happens.
    EXPECT_EQ(TryFormat("{"), "{");
}

}  // namespace
}  // namespace qel
