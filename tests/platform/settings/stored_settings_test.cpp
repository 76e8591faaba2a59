#include "platform/settings/stored_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/log.h"

namespace qel::platform {
namespace {

namespace fs = std::filesystem;

class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qel-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        _dir = _root / "data" / "qel";
    }
    void TearDown() override { fs::remove_all(_root); }

    fs::path File() const { return _dir / "settings.json"; }

    void WriteFile(const std::string& bytes) {
        fs::create_directories(_dir);
        std::ofstream(File(), std::ios::binary) << bytes;
    }

    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_mode & 0777;
    }

    fs::path _root;
    fs::path _dir;
};

TEST_F(StoredSettingsTest, ValuesSurviveSaveAndReloadInPrivateFiles) {
    {
        StoredSettings settings(_dir);
        EXPECT_EQ(settings.Count(), 0u);
        settings.SetString("Qel:Public:Settings", R"({"_bgm":true,"_languageCode":"Korean"})");
        settings.SetString("empty", "");
        settings.SetString("korean", "게임을 종료하시겠습니까?");
        settings.SetInt("ShowRateDialog", -1);
        settings.SetInt("max", 2147483647);
        settings.SetInt("min", -2147483647 - 1);
        settings.SetInt("gone", 5);
        settings.DeleteKey("gone");
        settings.DeleteKey("never there");
        ASSERT_TRUE(settings.Save());
    }
    EXPECT_EQ(Mode(_dir), 0700u);
    EXPECT_EQ(Mode(File()), 0600u);
    EXPECT_EQ(Names(), std::vector<std::string>{"settings.json"});

    StoredSettings again(_dir);
    EXPECT_EQ(again.Count(), 6u);
    EXPECT_EQ(again.GetString("Qel:Public:Settings"), R"({"_bgm":true,"_languageCode":"Korean"})");
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "default"), "");
    EXPECT_EQ(again.GetString("korean"), "게임을 종료하시겠습니까?");
    EXPECT_EQ(again.GetInt("ShowRateDialog", 0), -1);
    EXPECT_EQ(again.GetInt("max"), 2147483647);
    EXPECT_EQ(again.GetInt("min"), -2147483647 - 1);
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetInt("gone", 7), 7);
}

TEST_F(StoredSettingsTest, StringsAndIntegersAreDistinctKinds) {
    StoredSettings settings(_dir);
    settings.SetString("text", "12");
    settings.SetInt("number", 12);
    EXPECT_EQ(settings.GetInt("text", -5), -5);
    EXPECT_EQ(settings.GetString("number", "none"), "none");
    EXPECT_TRUE(settings.HasKey("text"));

    settings.SetInt("text", 3);  // a write of the other kind replaces the kind
    ASSERT_TRUE(settings.Save());
    StoredSettings again(_dir);
    EXPECT_EQ(again.GetInt("text", 0), 3);
    EXPECT_EQ(again.GetString("text", "none"), "none");
    EXPECT_EQ(again.GetString("number", "none"), "none");
    EXPECT_EQ(again.GetInt("number", 0), 12);
}

TEST_F(StoredSettingsTest, InvalidUtf8IsStoredAsReplacementCharacters) {
    StoredSettings settings(_dir);
    settings.SetString("bad\xff", "a\xc3(b");
    EXPECT_EQ(settings.GetString("bad\xef\xbf\xbd"), "a\xef\xbf\xbd(b");
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(StoredSettings(_dir).GetString("bad\xef\xbf\xbd"), "a\xef\xbf\xbd(b");
}

// A crash at any moment of a save leaves either the old or the new file, and the next start
// reads it without complaint and without the debris of the crashed save.
TEST_F(StoredSettingsTest, CrashDuringSaveLeavesTheOldOrTheNewFile) {
    struct Case {
        ReplaceStep crashAt;
        int expected;
    };
    for (const Case& c : {Case{ReplaceStep::TempWritten, 1}, Case{ReplaceStep::Renamed, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.crashAt));
        fs::remove_all(_dir);
        {
            StoredSettings settings(_dir);
            settings.SetInt("generation", 1);
            ASSERT_TRUE(settings.Save());
            settings.SetInt("generation", 2);
            settings.SetString("added", "x");
            settings.SetCrashHook([&](ReplaceStep step) { return step == c.crashAt; });
            LogCapture log;
            EXPECT_FALSE(settings.Save());
        }
        if (c.crashAt == ReplaceStep::TempWritten) {
            EXPECT_EQ(Names().size(), 2u);  // the temporary file is left
        }

        LogCapture log;
        StoredSettings restarted(_dir);
        EXPECT_EQ(restarted.GetInt("generation"), c.expected);
        EXPECT_EQ(restarted.HasKey("added"), c.expected == 2);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(Names(), std::vector<std::string>{"settings.json"});
    }
}

// Another process opening the same data directory must not take the temporary file of a save that
// is still being written (its writer holds it locked); once nobody holds it, it is debris.
TEST_F(StoredSettingsTest, OpeningKeepsATemporaryFileStillBeingWritten) {
    WriteFile("{\"a\":1}");
    const fs::path temp = _dir / "settings.json.tmp-Ab12Cd";
    std::ofstream(temp, std::ios::binary) << "{\"a\":2";
    const int writer = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    EXPECT_EQ(StoredSettings(_dir).GetInt("a"), 1);
    EXPECT_TRUE(fs::exists(temp)) << "a save in progress is left alone";
    ::close(writer);
    EXPECT_EQ(StoredSettings(_dir).GetInt("a"), 1);
    EXPECT_FALSE(fs::exists(temp)) << "a file nobody holds is left from a crash";
}

TEST_F(StoredSettingsTest, UnusableFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::vector<std::string> files = {
        "",
        "not json",
        "{\"a\":1",
        "[\"a\",1]",
        "\"text\"",
        "{\"a\":1.5}",
        "{\"a\":true}",
        "{\"a\":null}",
        "{\"a\":{\"b\":1}}",
        "{\"a\":[1]}",
        "{\"a\":2147483648}",
        "{\"a\":-2147483649}",
        "{\"a\":1,\"a\":2}",
        "{\"a\":\"\xff\"}",
        "{\"a\":1} trailing",
        std::string(100000, '['),
    };
    for (const auto& bytes : files) {
        SCOPED_TRACE(bytes.substr(0, 20));
        fs::remove_all(_dir);
        WriteFile(bytes);
        LogCapture log;
        StoredSettings settings(_dir);
        EXPECT_EQ(settings.Count(), 0u);

        const auto names = Names();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0].starts_with("settings.json.corrupt-")) << names[0];
        EXPECT_EQ(ReadFile(_dir / names[0]), bytes);
        const auto errors = log.Texts(LogOutput::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("kept as"), std::string::npos) << errors[0];

        settings.SetInt("fresh", 1);
        EXPECT_TRUE(settings.Save());
        EXPECT_EQ(StoredSettings(_dir).GetInt("fresh"), 1);
    }
}

TEST_F(StoredSettingsTest, AFileAboveTheSizeLimitIsKeptAsideUnread) {
    // Well-formed either way: only the size decides.
    const auto fileOf = [](uintmax_t size) {
        const std::string head = "{\"a\":\"";
        return head + std::string(size - head.size() - 2, 'x') + "\"}";
    };
    for (const uintmax_t size : {StoredSettings::MaxFileBytes, StoredSettings::MaxFileBytes + 1}) {
        SCOPED_TRACE(size);
        fs::remove_all(_dir);
        WriteFile(fileOf(size));
        LogCapture log;
        StoredSettings settings(_dir);
        const bool kept = size <= StoredSettings::MaxFileBytes;
        EXPECT_EQ(settings.Count(), kept ? 1u : 0u);
        const auto names = Names();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0] == "settings.json", kept) << names[0];
        const auto errors = log.Texts(LogOutput::Error);
        ASSERT_EQ(errors.size(), kept ? 0u : 1u);
        if (!kept) {
            EXPECT_NE(errors[0].find("above the 4194304"), std::string::npos) << errors[0];
        }
    }
}

TEST_F(StoredSettingsTest, ParseErrorsDoNotQuoteTheFile) {
    WriteFile("{\"Qel:Public:GuestAuthToken\":\"c2VjcmV0dG9rZW4=\",}");
    LogCapture log;
    StoredSettings settings(_dir);
    const auto errors = log.Texts(LogOutput::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find("c2VjcmV0"), std::string::npos) << errors[0];
}

TEST_F(StoredSettingsTest, WellFormedFilesOfOtherWritersAreRead) {
    WriteFile(" \n{ \"b\" : \"x\" ,\n \"a\": -7, \"u\": \"\\u00e9\\ud55c\" }\n\n");
    LogCapture log;
    StoredSettings settings(_dir);
    EXPECT_EQ(settings.GetString("b"), "x");
    EXPECT_EQ(settings.GetInt("a"), -7);
    EXPECT_EQ(settings.GetString("u"), "é한");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoredSettingsTest, ExistingDirectoryIsMadePrivateOnSave) {
    fs::create_directories(_dir);
    ::chmod(_dir.c_str(), 0755);
    StoredSettings settings(_dir);
    settings.SetInt("a", 1);
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(Mode(_dir), 0700u);
}

TEST_F(StoredSettingsTest, FailedSaveIsLoggedAndKeepsValues) {
    fs::create_directories(_dir.parent_path());
    std::ofstream(_dir) << "a file where the directory should be";
    StoredSettings settings(_dir);
    settings.SetString("k", "v");
    LogCapture log;
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(log.Texts(LogOutput::Error).size(), 1u);
    EXPECT_EQ(settings.GetString("k"), "v");
}

}  // namespace
}  // namespace qel::platform
