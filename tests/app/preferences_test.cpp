/*
 * Checks how Preferences loads, defaults and saves its JSON records. Those of an end point live
 * under keys such as "Qel:A:Settings", while the language of the device has one record shared by
 * all end points. A test typically stores a text, starts a component on it and then compares its
 * members or the text written back. Starting a second component on the same end point stands for
 * the next launch of the program.
 */
#include "app/services/preferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "platform/config.h"
#include "platform/log.h"
#include "platform/ui/node.h"

namespace qel {
namespace {

using platform::ui::Node;

class PreferencesTest : public testing::AppTest {
  protected:
    // Each call creates a new component, so nothing is carried over in memory from an earlier one.
    // The end point name is set before any load because it is part of the keys.
    Preferences& Make(const std::string& endPoint) {
        Preferences& preferences = Node::Create("Preferences").AddComponent<Preferences>();
        preferences.SetEndPointName(endPoint);
        return preferences;
    }
    Preferences& Started(const std::string& endPoint) {
        Preferences& preferences = Make(endPoint);
        preferences.LoadApplicationConfig();
        preferences.LoadAnalyticsCounter();
        preferences.LoadPlayConfig();
        preferences.LoadAuxConfig();
        return preferences;
    }
    // Reads the live store, whereas OnDisk opens a second store on the same folder and so sees
    // just what has been written out.
    std::string Stored(const std::string& key) { return settings.GetString(key); }
    // What the next process reads: the file on disk.
    std::string OnDisk(const std::string& key) {
        platform::StoredSettings reread(scratch.path / "data");
        return reread.GetString(key);
    }
};

// The device language is saved before the start. With no settings stored, loading begins from the
// defaults, takes Korean from the device and writes the result at once, which leaves the record
// clean. The play config gets its starting values 1 and 2 in memory alone.
TEST_F(PreferencesTest, AFirstStartTakesTheDeviceLanguageAndWritesTheSettingsOnce) {
    DeviceConfig device;
    device.LanguageCode = LanguageCode::Korean;
    device.Save();

    Preferences& preferences = Started("Localhost");
    EXPECT_EQ(OnDisk("Qel:Localhost:Settings"),
              R"({"_bgm":true,"_sfx":true,"_text":true,"_stateFX":true,"_languageCode":"Korean"})");
    EXPECT_FALSE(preferences.ApplicationConfig().IsDirty());
    EXPECT_EQ(preferences.PlayConfig().PrevScenario, 1);
    EXPECT_EQ(preferences.PlayConfig().PrevDifficulty, 2);
    EXPECT_FALSE(settings.HasKey("Qel:Localhost:PlayConfig")) << "nothing else is written unasked";

    // Setting what is already set leaves the record clean: nothing is written.
    settings.DeleteKey("Qel:Localhost:Settings");
    // The key was deleted just before, so it would reappear if the save wrote anything.
    preferences.ApplicationConfig().SetBGM(true);
    preferences.SaveApplicationConfig();
    EXPECT_FALSE(settings.HasKey("Qel:Localhost:Settings"));
}

TEST_F(PreferencesTest, TheFastPaceSettingIsWhereANewPlayerStartsNotWhatAStoredChoiceBecomes) {
    // The current config is process-wide. It is put back before the last start, which then shows
    // that text effects are on without the setting.
    const platform::Config saved = platform::Config::Current();
    platform::Config::SetCurrent(platform::Config::FromJson({{"play", {{"fastPace", true}}}}));
    EXPECT_FALSE(Started("New").ApplicationConfig().TEXTFX());
    EXPECT_NE(OnDisk("Qel:New:Settings").find(R"("_text":false)"), std::string::npos) << OnDisk("Qel:New:Settings");
    // This record already holds a choice, so fastPace has no say: _text stays true although a new
    // player would get false.
    settings.SetString("Qel:Chosen:Settings", R"({"_bgm":true,"_sfx":true,"_text":true,"_stateFX":true})");
    EXPECT_TRUE(Started("Chosen").ApplicationConfig().TEXTFX());
    platform::Config::SetCurrent(saved);
    EXPECT_TRUE(Started("Default").ApplicationConfig().TEXTFX());
}

TEST_F(PreferencesTest, StoredTextsReadAsTheirRecordsSay) {
    struct Case {
        const char* stored;
        bool bgm, sfx, text, stateFx;
        LanguageCode language;
    };
    // A stored record does not start from a new player's defaults. Missing _bgm, _sfx and _text
    // read as false, a missing _stateFX as true. The language may be a name or a number, 23 being
    // Korean, and unknown members are skipped.
    const Case cases[] = {
        {"{}", false, false, false, true, LanguageCode::None},
        {R"({"_bgm":true,"_sfx":false,"_text":true,"_stateFX":false,"_languageCode":"Japanese"})", true, false, true,
         false, LanguageCode::Japanese},
        {R"({"_bgm":true,"_unknown":5,"_languageCode":23})", true, false, false, true, LanguageCode::Korean},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.SetString("Qel:A:Settings", c.stored);
        // Just the application config is loaded here, as the other records play no part.
        Preferences& preferences = Make("A");
        // A language of None would be filled in at once: look at the parsed record through the device default.
        preferences.LoadApplicationConfig();
        const ApplicationConfig& config = preferences.ApplicationConfig();
        EXPECT_EQ(config.BGM(), c.bgm);
        EXPECT_EQ(config.SFX(), c.sfx);
        EXPECT_EQ(config.TEXTFX(), c.text);
        EXPECT_EQ(config.STATEFX(), c.stateFx);
        // None triggers the initial language, which is the device's (None here as well).
        EXPECT_EQ(config.GetLanguageCode(), c.language);
        EXPECT_FALSE(config.IsDirty());
    }
}

// A text that cannot be read is treated as if none were stored: PrevScenario becomes 1, the
// starting value, and not the 0 that a readable record gives for a missing member.
TEST_F(PreferencesTest, UnreadableSettingsAreLoggedReplacedByDefaultsAndOverwritten) {
    struct Case {
        std::string settingsText;
        std::string playConfigText;
    };
    // The binary texts are built with an explicit length because they contain zero bytes, which
    // would end a plain C string early.
    const std::vector<Case> bad = {
        {R"({"_bgm":true,"_sfx")", R"({"PrevScenario":3)"},                // truncated
        {R"({"_bgm":"yes"})", R"({"PrevScenario":"three"})"},              // wrong types
        {R"([1,2,3])", R"(17)"},                                           // not a record
        {std::string("\x01\xff\x00\x9c", 4), std::string("\x00\x00", 2)},  // binary
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.settingsText);
        settings.SetString("Qel:A:Settings", c.settingsText);
        settings.SetString("Qel:A:PlayConfig", c.playConfigText);
        // Has to exist before the start, since the errors are logged while loading.
        platform::LogCapture capture;
        Preferences& preferences = Started("A");
        EXPECT_FALSE(capture.Texts(platform::LogOutput::Error).empty());
        EXPECT_TRUE(preferences.ApplicationConfig().BGM());
        EXPECT_EQ(preferences.PlayConfig().PrevScenario, 1);
        // The settings were rewritten with the defaults at once (their language was unset).
        EXPECT_EQ(Stored("Qel:A:Settings"),
                  R"({"_bgm":true,"_sfx":true,"_text":true,"_stateFX":true,"_languageCode":"None"})");
        // The play config text is replaced through this explicit save.
        preferences.PlayConfig().Save();
        EXPECT_EQ(Stored("Qel:A:PlayConfig"), R"({"PrevScenario":1,"PrevDifficulty":2})");
    }
}

// What counts as default here is the zero of the member's type, not the value a new player starts
// with. Both play members set to 0 therefore give "{}", while the untouched 1 and 2 of a new
// player would be written out.
TEST_F(PreferencesTest, RecordsWriteOnlyTheirNonDefaultMembers) {
    Preferences& preferences = Started("A");
    preferences.PlayConfig().PrevScenario = 0;
    preferences.PlayConfig().PrevDifficulty = 0;
    preferences.PlayConfig().Save();
    EXPECT_EQ(OnDisk("Qel:A:PlayConfig"), "{}");
    preferences.AuxConfig().LastScenarioVisited = 3;
    preferences.AuxConfig().Save();
    EXPECT_EQ(OnDisk("Qel:A:AuxConfig"), R"({"LastScenarioVisited":3})");
    preferences.AnalyticsCounter().OpenTutorial = 2;
    preferences.AnalyticsCounter().Save();
    EXPECT_EQ(OnDisk("Qel:A:Analytics"), R"({"OpenTutorial":2})");

    DeviceConfig afrikaans;
    // For the language, the value left out is Afrikaans and not None. An empty record must
    // therefore read back as Afrikaans, and None has to be written by name.
    afrikaans.LanguageCode = LanguageCode::Afrikaans;
    afrikaans.Save();
    EXPECT_EQ(OnDisk("Qel.DeviceConfig"), "{}");
    EXPECT_EQ(DeviceConfig::Load().LanguageCode, LanguageCode::Afrikaans);
    DeviceConfig none;
    none.Save();
    EXPECT_EQ(OnDisk("Qel.DeviceConfig"), R"({"LanguageCode":"None"})");
}

// Saving A's settings also passes its language to the device record, which is where B picks up
// Japanese. Sound effects and the scenario stay with A, so B starts with sound on and scenario 1.
TEST_F(PreferencesTest, EndPointsKeepTheirOwnRecordsAndShareTheDeviceLanguage) {
    Preferences& a = Started("A");
    a.ApplicationConfig().SetSFX(false);
    a.ApplicationConfig().SetLanguageCode(LanguageCode::Japanese);
    a.SaveApplicationConfig();
    a.PlayConfig().PrevScenario = 7;
    a.PlayConfig().Save();
    EXPECT_EQ(DeviceConfig::Load().LanguageCode, LanguageCode::Japanese);

    Preferences& b = Started("B");
    EXPECT_TRUE(b.ApplicationConfig().SFX());
    EXPECT_EQ(b.ApplicationConfig().GetLanguageCode(), LanguageCode::Japanese) << "taken from the device";
    EXPECT_EQ(b.PlayConfig().PrevScenario, 1);

    Preferences& again = Started("A");
    EXPECT_FALSE(again.ApplicationConfig().SFX());
    EXPECT_EQ(again.PlayConfig().PrevScenario, 7);
    // With a record present the missing PrevDifficulty becomes 0; with no record at all it would
    // be 2.
    settings.SetString("Qel:A:PlayConfig", R"({"PrevScenario":7})");
    again.LoadPlayConfig();
    EXPECT_EQ(again.PlayConfig().PrevDifficulty, 0) << "a stored record starts from 0 for a missing member";

    // Saving settings whose language equals the device's leaves the device record alone.
    settings.DeleteKey("Qel.DeviceConfig");
    // Sound effects are switched so that the record is dirty and the save has something to write.
    // The deleted device key would come back if the save touched it.
    again.ApplicationConfig().SetSFX(true);
    again.SaveApplicationConfig();
    EXPECT_FALSE(settings.HasKey("Qel.DeviceConfig"));
}

}  // namespace
}  // namespace qel
