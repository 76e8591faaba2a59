#include "platform/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace qel::platform {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("qel-log-test-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        _file = _root / "state" / "qel" / "qel.log";
        Log::SetFile(_file);
    }
    void TearDown() override {
        Log::SetFile({});
        fs::remove_all(_root);
    }

    std::string Contents() const {
        std::ifstream in(_file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 0777;
    }

    fs::path _root;
    fs::path _file;
};

TEST_F(LogFileTest, LinesAreAppendedToAPrivateFileInPrivateDirectories) {
    Log::Info("[<b>MainScene</b>] <color=white>(Info)</color> ready");
    Log::Warning("two\nlines");
    Log::Error("error");
    Log::Exception(std::runtime_error("boom"));
    EXPECT_EQ(Contents(),
              "[<b>MainScene</b>] <color=white>(Info)</color> ready\ntwo\nlines\nerror\nstd::runtime_error: boom\n");
    EXPECT_EQ(Mode(_file), 0600u);
    EXPECT_EQ(Mode(_file.parent_path()), 0700u);
    EXPECT_EQ(Mode(_file.parent_path().parent_path()), 0700u);

    // A second run appends.
    Log::SetFile(_file);
    Log::Info("again");
    EXPECT_EQ(Contents().substr(Contents().size() - 6), "again\n");
}

TEST_F(LogFileTest, AFullFileMovesAsideOnceAndTheLinesStayWhole) {
    Log::SetMaxFileBytes(100);
    const std::string line(39, 'x');  // 40 bytes with its line break
    for (int i = 0; i < 7; ++i) Log::Info(std::to_string(i) + line.substr(1));
    Log::SetMaxFileBytes(Log::DefaultMaxFileBytes);

    const auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Two lines fit in 100 bytes: lines 0-1, 2-3 and 4-5 filled files; the oldest is gone.
    EXPECT_EQ(read(_file), "6" + line.substr(1) + "\n");
    EXPECT_EQ(read(_file.string() + ".1"), "4" + line.substr(1) + "\n5" + line.substr(1) + "\n");
    EXPECT_FALSE(fs::exists(_file.string() + ".2"));
    EXPECT_EQ(Mode(_file), 0600u);
    // A line above the cap still goes in whole, into a file of its own.
    Log::SetMaxFileBytes(10);
    Log::Info(line);
    Log::SetMaxFileBytes(Log::DefaultMaxFileBytes);
    EXPECT_EQ(read(_file), line + "\n");
}

TEST_F(LogFileTest, CaptureTakesTheLinesInsteadOfTheFileAndRestoresOnExit) {
    {
        LogCapture capture;
        Log::Warning("captured");
        {
            LogCapture inner;
            Log::Error("inner");
            EXPECT_EQ(inner.Lines(), (std::vector<LogCapture::Line>{{LogOutput::Error, "inner"}}));
        }
        Log::Info("outer");
        EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"captured", "outer"}));
        EXPECT_EQ(capture.Texts(LogOutput::Info), (std::vector<std::string>{"outer"}));
    }
    Log::Info("file");
    EXPECT_EQ(Contents(), "file\n");
}

TEST_F(LogFileTest, LinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();
    std::istringstream lines(Contents());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(LogFileTest, UnwritableFileDropsLinesQuietly) {
    fs::create_directories(_root);
    std::ofstream(_root / "blocker") << "x";
    Log::SetFile(_root / "blocker" / "qel.log");  // a file stands where the directory should be
    EXPECT_NO_THROW(Log::Error("lost"));
}

TEST(ExceptionTextTest, NamesTheTypeAndMessage) {
    EXPECT_EQ(ExceptionText(std::invalid_argument("bad")), "std::invalid_argument: bad");
    EXPECT_EQ(ExceptionText(std::make_exception_ptr(std::out_of_range("far"))), "std::out_of_range: far");
    EXPECT_EQ(ExceptionText(std::make_exception_ptr(42)), "unknown exception");
    EXPECT_EQ(ExceptionText(std::exception_ptr{}), "unknown exception");
}

}  // namespace
}  // namespace qel::platform
