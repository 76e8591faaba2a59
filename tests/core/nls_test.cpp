/*
 * Checks the translation tables and the static Nls facade over them. A table is parsed from
 * tab-separated lines, keyed by a hash of the source text, and falls back to a form of the key
 * itself when a lookup misses. Nls holds one table per language and switches the current one only
 * in SetLanguage, so loading alone changes no visible text. The last tests cover the helpers that
 * turn text into language and locale codes.
 */
#include "core/nls.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/djb2_hash.h"
#include "core/guild_locale_code_helper.h"
#include "core/language_code_helper.h"
#include "core/log_manager.h"
#include "platform/log.h"

namespace qel {
namespace {

TranslationTable Parse(std::string_view text) {
    TranslationTable table;
    table.LoadTableFromText(text);
    return table;
}

TEST(TranslationTableTest, LineEndsOfAnyMixParseAlike) {
    const auto lf = Parse("가\tA\n나\tB\n다\tC");
    // Mixes CRLF, lone CR and lone LF, with blank lines between. Blank lines make no entries, so
    // both tables end up with the same three.
    const auto mixed = Parse("\r\n가\tA\r\n\r\n나\tB\r\r다\tC\n\r\n");
    EXPECT_EQ(lf.Table(), mixed.Table());
    EXPECT_EQ(mixed.Table().size(), 3u);
    EXPECT_EQ(mixed.Str("나"), "B");
}

TEST(TranslationTableTest, WhichLinesMakeEntries) {
    // The fields are key, text and marker. An empty text makes an entry only when the marker is
    // exactly "ignore"; otherwise the line is skipped and the lookup returns the key. Of the six
    // lines, "kept", "silenced" and the empty key remain, hence the size of 3.
    const auto table = Parse(
        "kept\tK\tmarker\textra\n"
        "silenced\t\tignore\n"
        "untranslated\t\n"
        "wrongcase\t\tIgnore\n"
        "onefield\n"
        "\tempty key\n");
    EXPECT_EQ(table.Str("kept"), "K");
    EXPECT_EQ(table.Str("silenced"), "");
    EXPECT_EQ(table.Str("untranslated"), "untranslated");
    EXPECT_EQ(table.Str("wrongcase"), "wrongcase");
    EXPECT_EQ(table.Str("onefield"), "onefield");
    EXPECT_EQ(table.Str(""), "empty key");
    EXPECT_EQ(table.Table().size(), 3u);
    EXPECT_TRUE(table.Table().contains(0));  // the empty key hashes to 0
}

TEST(TranslationTableTest, BackslashNStandsForALineFeedAndNothingElseIsUnescaped) {
    // In the parsed text \\n is a backslash and an n, while the closing \n is a real line end. The
    // pair \\t stays two characters. In \\\\n the second backslash joins the n, so the result is
    // one backslash and a line feed.
    const auto table = Parse("첫 줄\\n둘째 줄\tFirst\\nSecond \\t\\\\n\n");
    EXPECT_EQ(table.Str("첫 줄\n둘째 줄"), "First\nSecond \\t\\\n");
    EXPECT_EQ(TranslationTable::UnescapeString("a\\nb\\\\n\\"), "a\nb\\\n\\");
}

TEST(TranslationTableTest, EntriesAreKeyedByThePositiveDjb2HashOfTheKey) {
    const auto table = Parse("a\tA\n");
    // One step of the hash for 'a', which is 97: 5381 * 33 + 97 = 177670.
    EXPECT_EQ(TranslationTable::GetKeyHash("a"), 177670);
    EXPECT_EQ(table.Table().at(177670), "A");
    EXPECT_EQ(TranslationTable::GetKeyHash("보석"), static_cast<int32_t>(Djb2Hash::GetPositiveHash("보석")));
}

TEST(TranslationTableTest, DuplicateKeysOrHashesRejectTheWholeText) {
    // Two different words with the same hash. Entries are stored by hash alone, so the second
    // would be indistinguishable from a repeated key. The assertion guards that premise; if the
    // hash changes, a new pair is needed.
    ASSERT_EQ(TranslationTable::GetKeyHash("hetairas"), TranslationTable::GetKeyHash("mentioner"));
    for (const char* text : {"a\tA\nb\tB\na\tC\n", "hetairas\tA\nmentioner\tB\n", "a\tA\na\t\tignore\n"}) {
        auto table = Parse("old\tOLD\n");
        EXPECT_THROW(table.LoadTableFromText(text), DuplicateKeyError) << text;
        // The load is all or nothing: the entry from before is intact, and the size of 1 shows
        // that lines ahead of the duplicate were not added.
        EXPECT_EQ(table.Str("old"), "OLD") << text;
        EXPECT_EQ(table.Table().size(), 1u);
    }
}

TEST(TranslationTableTest, InvalidUtf8BecomesReplacementCharacters) {
    const auto table = Parse("key\tbad \xff byte\n");
    EXPECT_EQ(table.Str("key"), "bad \xEF\xBF\xBD byte");
}

TEST(TranslationTableTest, MissRules) {
    const auto table = Parse("hit~1\tHIT\n");
    // An exact hit comes first. After that, a key starting with @ is shown between question marks,
    // tilde included. Another key longer than two code units loses its last two when the first of
    // them is a tilde, so "hit~2" gives "hit" and "~~x" gives "~".
    const std::pair<const char*, const char*> cases[] = {
        {"hit~1", "HIT"},
        {"hit~2", "hit"},
        {"@Missing.Key", "?@Missing.Key?"},
        {"@", "?@?"},
        {"@with~1", "?@with~1?"},
        {"보상~1", "보상"},
        {"a~1", "a"},
        {"~1", "~1"},  // two characters: not longer than two
        {"x~", "x~"},
        {"~~x", "~"},
        {"smile~\xF0\x9F\x98\x80", "smile~\xF0\x9F\x98\x80"},  // the last character is two code units
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(table.Str(key), expected) << key;
}

TEST(TranslationTableTest, FormatLooksUpThenFills) {
    const auto table = Parse("{0}개 남음\t{0} left\n@Enum.Value\tValue {0}\n");
    EXPECT_EQ(table.Format("{0}개 남음", 3), "3 left");
    // The miss rule strips "~1" before the arguments are filled in, so the suffix can tell apart
    // source texts that read the same without being shown.
    EXPECT_EQ(table.Format("{0}원~1", 500), "500원");
    EXPECT_EQ(table.Format("@Enum.Value", 1), "Value 1");
    EXPECT_EQ(table.Format("@Missing {0} {1}", 1), "?@Missing {0} {1}?");  // no formatting at all
    // A text whose placeholders do not fit the arguments throws here, unlike in TryFormat, which
    // returns it unfilled.
    EXPECT_THROW(table.Format("{1}개", 3), FormatError);
}

TEST(TranslationTableTest, TryFormatShowsAMismatchedTextUnformattedAndLogsIt) {
    // This test has no fixture, so it clears the logging state itself, and it starts capturing
    // before the calls that are meant to log.
    LogManager::Reset();
    platform::LogCapture capture;
    const auto table = Parse("{0}보석\t{0} gems and {1}\n");
    EXPECT_EQ(table.TryFormat("{0}보석", 5), "{0} gems and {1}");
    EXPECT_EQ(table.TryFormat("{0}보석~2", 5), "5보석");
    EXPECT_EQ(table.TryFormat("{0}개 {1}~1", 7), "{0}개 {1}");
    const auto errors = capture.Texts(platform::LogOutput::Error);
    // The first and third calls lack an argument for {1} and log one error apiece; the second fits
    // and logs nothing.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Format=\"{0} gems and {1}\""), std::string::npos) << errors[0];
}

TEST(TranslationTableTest, EnumerationTexts) {
    // An enumeration value is looked up as @Type.Name, or as @Type.Group.Name when a group is
    // given. The two forms do not stand in for each other, so Korean misses under "Menu". Value 99
    // has no name and leaves that part of the key empty.
    const auto table = Parse("@LanguageCode.Korean\t한국어\n@LanguageCode.Menu.Japanese\t日本語\n");
    EXPECT_EQ(table.Str(LanguageCode::Korean), "한국어");
    EXPECT_EQ(table.Str(LanguageCode::English), "?@LanguageCode.English?");
    EXPECT_EQ(table.Str(LanguageCode::Japanese, "Menu"), "日本語");
    EXPECT_EQ(table.Str(LanguageCode::Korean, "Menu"), "?@LanguageCode.Menu.Korean?");
    EXPECT_EQ(table.Str(static_cast<LanguageCode>(99)), "?@LanguageCode.?");
}

// Asks at compile time whether Nls::Str can be called with a T. The assertions below make the
// build fail if a change lets plain numbers through as keys.
template <typename T>
concept NlsAcceptsAsKey = requires(T value) {
    Nls::Str(value);
};

static_assert(NlsAcceptsAsKey<const char*>);
static_assert(NlsAcceptsAsKey<LanguageCode>);
static_assert(!NlsAcceptsAsKey<int>);
static_assert(!NlsAcceptsAsKey<double>);

// Nls keeps its tables and current language in static state, so tests would see each other's
// languages without the resets.
class NlsTest : public ::testing::Test {
  protected:
    void SetUp() override { Nls::Reset(); }
    void TearDown() override { Nls::Reset(); }
};

TEST_F(NlsTest, LookupsWorkBeforeAnyLanguageIsLoaded) {
    EXPECT_EQ(Nls::Str("보석이 부족합니다."), "보석이 부족합니다.");
    EXPECT_EQ(Nls::Format("{0}보석", 10), "10보석");
    EXPECT_EQ(Nls::Str(LanguageCode::Korean), "?@LanguageCode.Korean?");
    EXPECT_EQ(Nls::CurrentLanguageCode(), LanguageCode::None);
}

TEST_F(NlsTest, SetLanguageNeedsALoadedTable) {
    Nls::LoadTableFromText(LanguageCode::English, "보석\tGem\n", false);
    EXPECT_TRUE(Nls::ContainsLanguage(LanguageCode::English));
    EXPECT_EQ(Nls::Str("보석"), "보석");  // loading does not switch
    ASSERT_TRUE(Nls::SetLanguage(LanguageCode::English));
    EXPECT_EQ(Nls::Str("보석"), "Gem");

    // A refused switch returns false and leaves the language and its texts as they were, so
    // callers must look at the result.
    EXPECT_FALSE(Nls::SetLanguage(LanguageCode::Japanese));
    EXPECT_EQ(Nls::CurrentLanguageCode(), LanguageCode::English);
    EXPECT_EQ(Nls::Str("보석"), "Gem");
}

TEST_F(NlsTest, ReloadOnlyWhenForcedAndTheCurrentTableStaysUntilSetLanguage) {
    Nls::LoadTableFromText(LanguageCode::English, "보석\tGem\n", false);
    ASSERT_TRUE(Nls::SetLanguage(LanguageCode::English));
    // The address is kept to show that the current table is still the same object after the map
    // has received a new one.
    const TranslationTable* before = &Nls::CurrentTable();

    // Without force, loading a language that is already present is ignored, so the map still says
    // "Gem".
    Nls::LoadTableFromText(LanguageCode::English, "보석\tJewel\n", false);
    EXPECT_EQ(Nls::TranslationTableMap().at(LanguageCode::English)->Str("보석"), "Gem");

    Nls::LoadTableFromText(LanguageCode::English, "보석\tJewel\n", true);
    EXPECT_EQ(Nls::TranslationTableMap().at(LanguageCode::English)->Str("보석"), "Jewel");
    // The forced load replaced the table in the map, yet the current one lives on and keeps
    // answering "Gem". References to the current table must stay usable across a reload, until
    // SetLanguage picks up the new table.
    EXPECT_EQ(&Nls::CurrentTable(), before);
    EXPECT_EQ(Nls::Str("보석"), "Gem");
    ASSERT_TRUE(Nls::SetLanguage(LanguageCode::English));
    EXPECT_EQ(Nls::Str("보석"), "Jewel");
}

TEST_F(NlsTest, RejectedTextStoresNothingAndKeepsThePreviousLanguage) {
    Nls::LoadTableFromText(LanguageCode::Korean, "보석\t보석\n", false);
    ASSERT_TRUE(Nls::SetLanguage(LanguageCode::Korean));
    // The repeated key makes the parse fail before anything is stored, so Japanese stays unknown
    // and switching to it is refused.
    EXPECT_THROW(Nls::LoadTableFromText(LanguageCode::Japanese, "a\tA\na\tB\n", false), DuplicateKeyError);
    EXPECT_FALSE(Nls::ContainsLanguage(LanguageCode::Japanese));
    EXPECT_FALSE(Nls::SetLanguage(LanguageCode::Japanese));
    EXPECT_EQ(Nls::CurrentLanguageCode(), LanguageCode::Korean);
}

TEST(LanguageCodeHelperTest, OnlySupportedLanguagesSurvive) {
    // Surrounding spaces are accepted and digits are read as the numeric code, but case has to
    // match. "Hungarian" is a valid code and still becomes English because it is not supported;
    // unknown words, the empty text and a number too large for 32 bits end there too.
    const std::pair<const char*, LanguageCode> cases[] = {
        {"Korean", LanguageCode::Korean},       {"Japanese", LanguageCode::Japanese},
        {"English", LanguageCode::English},     {" Korean ", LanguageCode::Korean},
        {"23", LanguageCode::Korean},           {"22", LanguageCode::Japanese},
        {"French", LanguageCode::English},      {"Hungarian", LanguageCode::English},
        {"korean", LanguageCode::English},      {"", LanguageCode::English},
        {"Klingon", LanguageCode::English},     {"-1", LanguageCode::English},
        {"99999999999", LanguageCode::English},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(LanguageCodeHelper::ToLanguageCode(text), code) << text;
}

TEST(LanguageCodeHelperTest, BothNamesOf18ReadAs18) {
    // Two enumerators share the value 18, so either spelling parses to the same code. A value
    // without a name, such as 77, formats as its number.
    EXPECT_EQ(TryParseEnum<LanguageCode>("Hugarian"), LanguageCode::Hungarian);
    EXPECT_EQ(TryParseEnum<LanguageCode>("Hungarian"), LanguageCode::Hungarian);
    EXPECT_EQ(static_cast<int32_t>(LanguageCode::Hugarian), 18);
    EXPECT_EQ(Format("{0}/{1}", LanguageCode::Korean, static_cast<LanguageCode>(77)), "Korean/77");
}

TEST(GuildLocaleCodeHelperTest, RegionNamesAndCodes) {
    EXPECT_EQ(GuildLocaleCodeHelper::ToLocaleName(LocaleCode::None), "None");
    EXPECT_EQ(GuildLocaleCodeHelper::ToLocaleName(LocaleCode::KR), "SouthKorea");
    EXPECT_EQ(GuildLocaleCodeHelper::ToLocaleName(LocaleCode::CZ), "CzechRepublic");
    EXPECT_EQ(GuildLocaleCodeHelper::ToLocaleName(LocaleCode::SA), "SaudiArabia");
    try {
        // A value with no region name throws here, while the opposite direction below turns
        // unknown text into None without an error.
        GuildLocaleCodeHelper::ToLocaleName(static_cast<LocaleCode>(66));
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "v");
    }
    EXPECT_EQ(GuildLocaleCodeHelper::ToLocaleCode("KR"), LocaleCode::KR);
    EXPECT_EQ(GuildLocaleCodeHelper::ToLocaleCode("15"), LocaleCode::KR);
    EXPECT_EQ(GuildLocaleCodeHelper::ToLocaleCode("Global"), LocaleCode::Global);
    EXPECT_EQ(GuildLocaleCodeHelper::ToLocaleCode("XX"), LocaleCode::None);
    EXPECT_EQ(GuildLocaleCodeHelper::ToLocaleCode("-1"), LocaleCode::None);
}

}  // namespace
}  // namespace qel
