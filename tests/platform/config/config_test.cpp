#include "platform/config.h"

#include <gtest/gtest.h>

#include <map>

namespace qel::platform {
namespace {

Config MakeConfig(std::map<std::string, std::string> environment = {}) {
    Config config = Config::FromJson(nlohmann::ordered_json::parse(R"({
        "log": {"level": "info", "maxLines": 5},
        "server": {"phrase": "not to be shown", "debug": true}
    })"));
    config.SetEnvironment([environment](const std::string& name) -> std::optional<std::string> {
        if (const auto it = environment.find(name); it != environment.end()) return it->second;
        return std::nullopt;
    });
    return config;
}

TEST(ConfigTest, OverridesWinOverEnvironmentWhichWinsOverTheFile) {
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
    Config config = MakeConfig({{"QEL_LOG_MAXLINES", "5x"}});
    try {
        config.GetInt("log.maxLines", 0);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("log.maxLines"), std::string::npos);
    }
    EXPECT_THROW(config.GetBool("log.level", false), std::runtime_error);
}

TEST(ConfigTest, DescribeHidesSecrets) {
    const std::string text = MakeConfig().Describe();
    EXPECT_NE(text.find("log.level = info"), std::string::npos);
    EXPECT_EQ(text.find("not to be shown"), std::string::npos);
    EXPECT_NE(text.find("server.phrase = (set, hidden)"), std::string::npos);
}

TEST(ConfigTest, ShippedFileLoads) {
    const Config config = Config::LoadFile(std::string(QEL_SOURCE_DIR) + "/config/qel.json");
    EXPECT_TRUE(config.Has("log.level"));
    EXPECT_THROW(Config::LoadFile("/nonexistent/qel.json"), std::runtime_error);
}

}  // namespace
}  // namespace qel::platform
