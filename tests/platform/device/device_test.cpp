/*
 * Tests Device against a throwaway directory and a map in place of the process environment, so
 * neither the machine's locale nor an earlier run changes a result. SetUp makes a fresh temporary
 * root, MakeDevice builds a Device over the "qel" directory inside it, and TearDown deletes the
 * root. The identifier tests pass state through the device_id file: a later Device over the same
 * directory has to find what an earlier one wrote. A LogCapture has to be constructed before the
 * calls whose log lines a test wants to see.
 */
#include "platform/device/device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "build_info.h"
#include "platform/log.h"

namespace qel::platform {
namespace {

namespace fs = std::filesystem;

// The returned function owns the map, so it stays valid after the caller's arguments are gone. A
// variable set to "" comes back as an empty string, not as nullopt, which leaves it to Device to
// treat the two alike.
Device::EnvironmentLookup Environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        if (const auto it = values.find(name); it != values.end()) return it->second;
        return std::nullopt;
    };
}

Config ConfigFrom(const char* json) {
    return Config::FromJson(nlohmann::ordered_json::parse(json));
}

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable
        // string; afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "qel-device-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        // Only the name is set here. The directory is left for Device to create, which is what
        // lets a test check the mode it is created with.
        _dir = _root / "qel";
    }
    void TearDown() override { fs::remove_all(_root); }

    Device MakeDevice(const char* json = "{}", std::map<std::string, std::string> environment = {}) {
        return Device(ConfigFrom(json), _dir, Environment(std::move(environment)));
    }

    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        // Masks off the file type bits, so a directory and a plain file can both be compared with
        // bare permissions such as 0700.
        return info.st_mode & 0777;
    }

    fs::path _root;
    fs::path _dir;
};

// regex_match has to cover the whole string, so 31 or 33 digits, capitals or a trailing newline
// fail.
bool LooksLikeId(const std::string& id) {
    return std::regex_match(id, std::regex("[0-9a-f]{32}"));
}

TEST_F(DeviceTest, UniqueIdentifierIsMadeOnceAndKeptPrivately) {
    std::string id;
    {
        // This scope ends the first Device before the file is examined, so the same id from a new
        // Device further down must come from disk and not from memory.
        Device device = MakeDevice();
        id = device.UniqueIdentifier();
        EXPECT_TRUE(LooksLikeId(id)) << id;
        EXPECT_EQ(device.UniqueIdentifier(), id);
    }
    EXPECT_EQ(Mode(_dir), 0700u);
    EXPECT_EQ(Mode(_dir / "device_id"), 0600u);
    EXPECT_EQ(ReadFile(_dir / "device_id"), id + "\n");
    EXPECT_EQ(MakeDevice().UniqueIdentifier(), id);

    // Another data directory is another device.
    Device other(ConfigFrom("{}"), _root / "other", Environment({}));
    EXPECT_NE(other.UniqueIdentifier(), id);
}

TEST_F(DeviceTest, UnusableIdFileIsKeptAsideAndReplaced) {
    // The bad contents are an empty file, plain words, capital hex digits, 31 digits, 33 digits,
    // and a good id followed by two newlines where Device writes one.
    for (const std::string bytes :
         {"", "not an id", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcde",
          "0123456789abcdef0123456789abcdef0", "0123456789abcdef0123456789abcdef\n\n"}) {
        SCOPED_TRACE(bytes);
        // Starting from an empty directory in each round keeps the count of set-aside files at
        // exactly one.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        std::ofstream(_dir / "device_id", std::ios::binary) << bytes;
        LogCapture log;
        const std::string id = MakeDevice().UniqueIdentifier();
        EXPECT_TRUE(LooksLikeId(id)) << id;
        EXPECT_EQ(ReadFile(_dir / "device_id"), id + "\n");
        EXPECT_EQ(log.Texts(LogOutput::Warning).size(), 1u);
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(_dir)) {
            if (entry.path().filename().string().starts_with("device_id.corrupt-")) {
                ++kept;
                // The old bytes must survive unchanged under the new name; only device_id itself
                // gets a new id.
                EXPECT_EQ(ReadFile(entry.path()), bytes);
            }
        }
        EXPECT_EQ(kept, 1);
    }
}

TEST_F(DeviceTest, StoredIdIsReadAsWritten) {
    fs::create_directories(_dir);
    // There is no final newline here, although Device writes one itself; both forms are accepted,
    // and without a log line.
    std::ofstream(_dir / "device_id") << "00112233445566778899aabbccddeeff";
    LogCapture log;
    EXPECT_EQ(MakeDevice().UniqueIdentifier(), "00112233445566778899aabbccddeeff");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DeviceTest, SystemLanguageComesFromTheFirstLocaleVariableSet) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    // Rows four and five give the order: LC_MESSAGES wins over LANG, and LC_ALL wins over both.
    // Later rows show that the encoding and the @ suffix do not matter, that letter case is
    // ignored (PT_br), and that the region counts for Chinese, where zh_TW and zh_HK are
    // Traditional, zh_CN is Simplified and a bare zh is neither.
    const std::vector<Case> cases = {
        {{}, "Unknown"},
        {{{"LANG", "ko_KR.UTF-8"}}, "Korean"},
        {{{"LANG", "ja_JP.eucJP"}}, "Japanese"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}}, "Korean"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}, {"LC_ALL", "fr_FR"}}, "French"},
        {{{"LANG", "de_DE"}, {"LC_ALL", ""}}, "German"},  // an empty variable counts as unset
        {{{"LANG", "C.UTF-8"}}, "Unknown"},
        {{{"LANG", "POSIX"}}, "Unknown"},
        {{{"LANG", "zh_TW.UTF-8"}}, "ChineseTraditional"},
        {{{"LANG", "zh_HK"}}, "ChineseTraditional"},
        {{{"LANG", "zh_CN.GB18030"}}, "ChineseSimplified"},
        {{{"LANG", "zh"}}, "Chinese"},
        {{{"LANG", "hu_HU"}}, "Hungarian"},
        {{{"LANG", "sr_RS@latin"}}, "SerboCroatian"},
        {{{"LANG", "nb_NO.UTF-8"}}, "Norwegian"},
        {{{"LANG", "PT_br"}}, "Portuguese"},
        {{{"LANG", "tlh_QO"}}, "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(MakeDevice("{}", c.environment).SystemLanguage(), c.expected);
    }
}

TEST_F(DeviceTest, PlatformIdentifierAndReachabilityAreSettings) {
    Device defaults = MakeDevice();
    EXPECT_EQ(defaults.PlatformName(), "Android");
    EXPECT_TRUE(defaults.IsNetworkReachable());

    Device configured =
        MakeDevice(R"({"device": {"platform": "IPhonePlayer", "identifier": "dev.qel.test", "reachable": false}})");
    EXPECT_EQ(configured.PlatformName(), "IPhonePlayer");
    EXPECT_EQ(configured.ApplicationIdentifier(), "dev.qel.test");
    EXPECT_FALSE(configured.IsNetworkReachable());
    configured.SetNetworkReachable(true);
    EXPECT_TRUE(configured.IsNetworkReachable());

    EXPECT_EQ(Device::ApplicationVersion(), QEL_VERSION);
#ifdef NDEBUG
    EXPECT_FALSE(Device::IsDebugBuild());
#else
    EXPECT_TRUE(Device::IsDebugBuild());
#endif
}

TEST_F(DeviceTest, QuitGoesThroughTheExitHookWithoutRecursion) {
    Device device = MakeDevice();
    device.Quit();  // no hook yet: only recorded
    EXPECT_TRUE(device.QuitRequested());

    int exits = 0;
    // The hook quits again from inside itself. One count per outer Quit shows that the nested call
    // does not run the hook, and the second outer Quit reaching 2 shows that the block ends once
    // the hook returns.
    device.SetExitHook([&] {
        ++exits;
        device.Quit();  // an exit that quits again
    });
    device.Quit();
    EXPECT_EQ(exits, 1);
    device.Quit();
    EXPECT_EQ(exits, 2);
}

TEST_F(DeviceTest, OpenedLinksAreRecordedAndLoggedOnOneLine) {
    Device device = MakeDevice();
    LogCapture log;
    device.OpenUrl("https://example.invalid/store?id=dev.qel.client");
    device.OpenUrl("https://example.invalid/a;rm -rf ~\n$(reboot)");
    EXPECT_EQ(device.OpenedUrls(), (std::vector<std::string>{"https://example.invalid/store?id=dev.qel.client",
                                                             "https://example.invalid/a;rm -rf ~\n$(reboot)"}));
    // The list of opened links keeps the raw newline, while the log writes it as the four
    // characters \x0a, so that one link cannot spread over two log lines.
    EXPECT_EQ(log.Texts(LogOutput::Info),
              (std::vector<std::string>{"Device: open link https://example.invalid/store?id=dev.qel.client",
                                        "Device: open link https://example.invalid/a;rm -rf ~\\x0a$(reboot)"}));
}

}  // namespace
}  // namespace qel::platform
