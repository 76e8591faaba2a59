/*
 * Checks how a setting is found under its dotted key, with an override before the environment and
 * the environment before the file, and how bad values, files and command lines are reported.
 * Configs are built from inline JSON with a made-up environment, or loaded from a temporary file
 * where the parser or the command line is under test. Error texts are checked for what they must
 * name and for what they must leave out.
 */
#include "platform/config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "platform/command_line.h"

namespace qel::platform {
namespace {

Config MakeConfig(std::map<std::string, std::string> environment = {}) {
    Config config = Config::FromJson(nlohmann::ordered_json::parse(R"({
        "log": {"level": "info", "maxLines": 5},
        "server": {"phrase": "not to be shown", "debug": true}
    })"));
    // Replaces the environment lookup, so variables set on the machine cannot change the result.
    // The map is captured by value because the config outlives this function's argument.
    config.SetEnvironment([environment](const std::string& name) -> std::optional<std::string> {
        if (const auto it = environment.find(name); it != environment.end()) return it->second;
        return std::nullopt;
    });
    return config;
}

TEST(ConfigTest, OverridesWinOverEnvironmentWhichWinsOverTheFile) {
    // The variable for a key is QEL_ and the key in capitals with dots as underscores:
    // log.maxLines is read from QEL_LOG_MAXLINES, whose text "9" then wins over the file's 5.
    Config config = MakeConfig({{"QEL_LOG_LEVEL", "warn"}, {"QEL_LOG_MAXLINES", "9"}});
    EXPECT_EQ(config.GetString("log.level", ""), "warn");
    EXPECT_EQ(config.GetInt("log.maxLines", 0), 9);
    config.SetOverride("log.level", "error");
    EXPECT_EQ(config.GetString("log.level", ""), "error");
    EXPECT_TRUE(config.GetBool("server.debug", false));
    EXPECT_EQ(config.GetString("missing.key", "fallback"), "fallback");
    EXPECT_FALSE(config.Has("log"));  // a section is not a value
}

TEST(ConfigTest, BadValuesAreErrorsNamingTheKey) {
    // The number must take up the whole text; "5x" is an error, not 5, and the default does not
    // step in.
    Config config = MakeConfig({{"QEL_LOG_MAXLINES", "5x"}});
    try {
        config.GetInt("log.maxLines", 0);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("log.maxLines"), std::string::npos);
    }
    // The default is for a missing key only. A value that is there but is no boolean, such as
    // "info", throws.
    EXPECT_THROW(config.GetBool("log.level", false), std::runtime_error);
}

TEST(ConfigTest, DescribeHidesSecrets) {
    const std::string text = MakeConfig().Describe();
    EXPECT_NE(text.find("log.level = info"), std::string::npos);
    // The value must not appear anywhere in the text, while its key is still listed so that one
    // can see it is set.
    EXPECT_EQ(text.find("not to be shown"), std::string::npos);
    EXPECT_NE(text.find("server.phrase = (set, hidden)"), std::string::npos);
}

TEST(ConfigTest, ShippedFileLoads) {
    const Config config = Config::LoadFile(std::string(QEL_SOURCE_DIR) + "/config/qel.json");
    EXPECT_TRUE(config.Has("log.level"));
    EXPECT_THROW(Config::LoadFile("/nonexistent/qel.json"), std::runtime_error);
}

// A settings file of its own in a temporary directory.
class SettingsFile {
  public:
    explicit SettingsFile(const std::string& text) {
        // mkdtemp writes the final name over the X's in this buffer, so it needs a string that can
        // be changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-config-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
        _directory = pattern;
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before anyone loads it. Binary mode keeps the line ends as given.
        std::ofstream(Path(), std::ios::binary) << text;
    }
    ~SettingsFile() {
        std::error_code ec;
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::filesystem::remove_all(_directory, ec);
    }
    std::filesystem::path Path() const { return _directory / "qel.json"; }

  private:
    std::filesystem::path _directory;
};

// Other exception types pass through and fail the test. The text for no error contains none of the
// searched phrases, so an action that wrongly succeeds fails the checks as well.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ConfigTest, AFileThatDoesNotParseSaysWhereNeverWhatItHolds) {
    struct Case {
        std::string text;
        std::string place;
    };
    // Columns count from 1 and point at the character that cannot be accepted: the closing brace
    // after the trailing comma at 44, the bare s at 7. In the unclosed string the last character
    // is at 25, so the end of the text is reported as 26.
    const std::vector<Case> cases = {
        {"{\n  \"encryption\": {\"phrase\": \"s3cret-phrase\",}\n}", "line 2, column 44"},
        {"{\"a\": s3cret-phrase}", "line 1, column 7"},
        {"{\"phrase\": \"s3cret-phrase", "line 1, column 26"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SettingsFile file(c.text);
        const std::string error = ErrorOf([&] { Config::LoadFile(file.Path()); });
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
        // The JSON library quotes the input it last read in its own message, so that message must
        // not be passed on.
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
        EXPECT_EQ(error.find("parse_error"), std::string::npos) << "the library's own text: " << error;
    }
}

TEST(ConfigTest, SetNamesOnlyKnownKeysAndRefusesOthersWithTheNearest) {
    const SettingsFile file(R"({"log": {"level": "info"}, "paths": {"data": "", "log": ""}})");
    // Kept in a named string because the argument list below holds a pointer into it.
    const std::string config = file.Path().string();
    const auto parse = [&](std::vector<std::string> args) {
        std::vector<const char*> argv = {"qel", "--config", config.c_str()};
        for (const auto& arg : args) argv.push_back(arg.c_str());
        return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    };
    EXPECT_EQ(parse({"--set", "log.level=warn"}).config.GetString("log.level", ""), "warn");
    // A key of the shipped file counts, though this smaller file leaves it out.
    EXPECT_EQ(parse({"--set", "device.platform=iOS"}).config.GetString("device.platform", ""), "iOS");

    const std::string error = ErrorOf([&] { parse({"--set", "log.levle=warn"}); });
    EXPECT_NE(error.find("log.levle is not a setting; the nearest are log.level"), std::string::npos) << error;
    EXPECT_NE(ErrorOf([&] {
                  parse({"--set", "no.such.key=1"});
              }).find("no.such.key is not a setting"),
              std::string::npos);
    // Without an equals sign there is no value to set, so the form is refused before the key
    // matters.
    EXPECT_NE(ErrorOf([&] { parse({"--set", "log"}); }).find("--set takes key=value"), std::string::npos);
}

TEST(ConfigTest, HelpIsSeenAnywhereButAsAFlagsValue) {
    // Flags that take a value use up the next argument: in the third case --help is the value of
    // --config and does not ask for help.
    const struct {
        std::vector<const char*> argv;
        bool help;
    } cases[] = {
        {{"qel", "--help"}, true},
        {{"qel", "--set", "log.level=info", "-h"}, true},
        {{"qel", "--config", "--help"}, false},
        {{"qel", "--ui-demo"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(AsksForHelp(static_cast<int>(c.argv.size()), c.argv.data()), c.help);
}

}  // namespace
}  // namespace qel::platform
