/*
 * Checks the logging path from a named logger down to the captured platform output: which levels
 * pass, which output they reach and how the line is built. LogManager hands out loggers made by
 * its current adapter, while some tests build a DebugLogger directly to vary its flags. The
 * manager's state is static, so the fixture resets it before and after its tests. Later tests
 * cover callers on top of this path: the game error helpers, the Debug wrapper and TryFormat.
 */
#include "core/log_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "base/format.h"
#include "core/debug.h"
#include "core/debug_logger.h"
#include "core/debug_logger_factory_adapter.h"
#include "core/log_extensions.h"
#include "platform/config.h"
#include "platform/log.h"

namespace qel {
namespace {

using platform::LogCapture;
using platform::LogOutput;
using Line = LogCapture::Line;

// Reset on both sides keeps an adapter or cached logger from one test out of the next, and out of
// other suites in the same process.
class LogManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { LogManager::Reset(); }
    void TearDown() override { LogManager::Reset(); }

    // Installs an adapter with the threshold at Info and its three flags on. Tests that skip this
    // call run with the adapter that Reset leaves in place, which lets Trace and Debug through.
    static void InstallGameAdapter() {
        LogManager::SetAdapter(std::make_shared<DebugLoggerFactoryAdapter>(LogLevel::Info, true, true, true));
    }

    // A member, so it is constructed before SetUp runs and is already capturing when the test body
    // starts. Tests that write several times clear it between cases.
    LogCapture capture;
};

// Ten calls give six lines, because the two Trace calls and the Debug call fall below Info.
// Warnings and errors reach their own outputs, and {0:N0} groups the digits, so 12345 becomes
// 12,345.
TEST_F(LogManagerTest, InstalledInfoAdapterDropsTraceAndDebugAndRoutesByLevel) {
    InstallGameAdapter();
    auto log = LogManager::GetLogger("MainScene");
    log->Trace("t");
    log->TraceFormat("t {0}", 1);
    log->Debug("d");
    log->Info("i");
    log->InfoFormat("i {0}", 2);
    log->Warn("msg");
    log->WarnFormat("w {0:N0}", 12345);
    log->Error("e");
    log->ErrorFormat("e {0}", "x");
    EXPECT_EQ(capture.Lines(), (std::vector<Line>{
                                   {LogOutput::Info, "[<b>MainScene</b>] <color=white>(Info)</color> i"},
                                   {LogOutput::Info, "[<b>MainScene</b>] <color=white>(Info)</color> i 2"},
                                   {LogOutput::Warning, "[<b>MainScene</b>] <color=orange>(Warn)</color> msg"},
                                   {LogOutput::Warning, "[<b>MainScene</b>] <color=orange>(Warn)</color> w 12,345"},
                                   {LogOutput::Error, "[<b>MainScene</b>] <color=red>(Error)</color> e"},
                                   {LogOutput::Error, "[<b>MainScene</b>] <color=red>(Error)</color> e x"},
                               }));
}

// A logger keeps the level it was made with. Installing an adapter affects loggers requested
// afterwards, so "Early" still writes Trace while "Late" drops it.
TEST_F(LogManagerTest, LoggerMadeBeforeTheGameAdapterKeepsWritingTraceAndDebug) {
    auto early = LogManager::GetLogger("Early");
    InstallGameAdapter();
    early->Trace("t");
    early->Debug("d");
    LogManager::GetLogger("Late")->Trace("dropped");
    EXPECT_EQ(capture.Texts(LogOutput::Info), (std::vector<std::string>{
                                                  "[<b>Early</b>] <color=grey>(Trace)</color> t",
                                                  "[<b>Early</b>] <color=grey>(Debug)</color> d",
                                              }));
}

TEST_F(LogManagerTest, OneLoggerPerCaseSensitiveName) {
    auto a = LogManager::GetLogger("A");
    EXPECT_EQ(a, LogManager::GetLogger("A"));
    EXPECT_NE(a, LogManager::GetLogger("a"));
}

TEST_F(LogManagerTest, ConcurrentRequestsForOneNameGetOneLogger) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so the vector never reallocates, and each thread writes just
    // its own slot, which needs no lock.
    std::vector<std::shared_ptr<ILog>> loggers(8);
    for (size_t i = 0; i < loggers.size(); ++i) {
        threads.emplace_back([&, i] {
            // Cycles through Shared0 to Shared19 so that the threads race to create the same
            // names. The last request then settles on Shared7, giving the slots one name to
            // compare after the join.
            for (int n = 0; n < 200; ++n) loggers[i] = LogManager::GetLogger("Shared" + std::to_string(n % 20));
            loggers[i] = LogManager::GetLogger("Shared7");
        });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& logger : loggers) EXPECT_EQ(logger, loggers[0]);
}

TEST_F(LogManagerTest, ExceptionFollowsTheMessageInOneEntry) {
    auto log = LogManager::GetLogger("Loader");
    const FormatError error("Input string was not in a correct format.");
    log->Error("Load failed.", error);
    // The exception goes between the format and its arguments. It is not counted as one, so {0} is
    // "Skill".
    log->ErrorFormat("Table {0} failed.", error, "Skill");
    EXPECT_EQ(capture.Lines(), (std::vector<Line>{
                                   {LogOutput::Error,
                                    "[<b>Loader</b>] <color=red>(Error)</color> Load failed.\n"
                                    "qel::FormatError: Input string was not in a correct format."},
                                   {LogOutput::Error,
                                    "[<b>Loader</b>] <color=red>(Error)</color> Table Skill failed.\n"
                                    "qel::FormatError: Input string was not in a correct format."},
                               }));
}

TEST_F(LogManagerTest, FlagsShapeTheLine) {
    struct Case {
        bool showName, showLevel, engineLevels;
        LogOutput warnOutput;
        std::string line;
    };
    // The first two flags decide whether the name and the level tag appear. The last case turns
    // off engine levels: the warning then goes to the Info output, though its text still carries
    // the Warn tag.
    const Case cases[] = {
        {true, true, true, LogOutput::Warning, "[<b>N</b>] <color=orange>(Warn)</color> m"},
        {false, false, true, LogOutput::Warning, "m"},
        {true, false, true, LogOutput::Warning, "[<b>N</b>] m"},
        {false, true, true, LogOutput::Warning, "<color=orange>(Warn)</color> m"},
        {true, true, false, LogOutput::Info, "[<b>N</b>] <color=orange>(Warn)</color> m"},
    };
    for (const auto& c : cases) {
        capture.Clear();
        DebugLogger logger("N", LogLevel::All, c.showName, c.showLevel, c.engineLevels);
        logger.Warn("m");
        EXPECT_EQ(capture.Lines(), (std::vector<Line>{{c.warnOutput, c.line}})) << c.line;
    }
    capture.Clear();
    // The same flag redirects errors too, so with the three flags off even an error is a bare line
    // on the Info output.
    DebugLogger plain("N", LogLevel::All, false, false, false);
    plain.Error("e");
    EXPECT_EQ(capture.Lines(), (std::vector<Line>{{LogOutput::Info, "e"}}));
}

TEST_F(LogManagerTest, EngineLevelRoutingOfRawLevels) {
    struct Case {
        int32_t level;
        std::optional<LogOutput> output;
    };
    // Routing works on the number, not on named levels: values below 8 go to Info, exactly 8 to
    // Warning, and 16, 32 and 64 to Error. Values between 8 and 16, such as 12, are written
    // nowhere, which the empty optional stands for.
    const Case cases[] = {
        {0, LogOutput::Info},   {1, LogOutput::Info},   {7, LogOutput::Info}, {8, LogOutput::Warning},
        {9, std::nullopt},      {12, std::nullopt},     {15, std::nullopt},   {16, LogOutput::Error},
        {32, LogOutput::Error}, {64, LogOutput::Error},
    };
    DebugLogger logger("N", LogLevel::All, false, false, true);
    for (const auto& c : cases) {
        capture.Clear();
        // The null third argument means no exception, so the line holds just the message.
        logger.WriteInternal(static_cast<LogLevel>(c.level), FormatArg("m"), nullptr);
        const auto lines = capture.Lines();
        if (c.output) {
            EXPECT_EQ(lines, (std::vector<Line>{{*c.output, "m"}})) << c.level;
        } else {
            EXPECT_TRUE(lines.empty()) << c.level;
        }
    }
}

TEST_F(LogManagerTest, LevelTags) {
    // All and Off come back as plain names without colour. 12 is 8 + 4, a combination with no name
    // of its own, so it comes back as its number.
    const std::pair<int32_t, std::string> cases[] = {
        {0, "All"},
        {1, "<color=grey>(Trace)</color>"},
        {2, "<color=grey>(Debug)</color>"},
        {4, "<color=white>(Info)</color>"},
        {8, "<color=orange>(Warn)</color>"},
        {16, "<color=red>(Error)</color>"},
        {32, "<color=red>(Fatal)</color>"},
        {64, "Off"},
        {12, "12"},
    };
    for (const auto& [level, tag] : cases) EXPECT_EQ(DebugLogger::GetLogLevelString(static_cast<LogLevel>(level)), tag);
}

TEST_F(LogManagerTest, DroppedLevelNeverFormatsAndAnEnabledOneRaisesTheFormatError) {
    // "{1}" with a single argument cannot be filled, since that argument has index 0. Not throwing
    // at Trace therefore proves that the text was never formatted, and at Info the error leaves
    // before anything is written.
    DebugLogger logger("N", LogLevel::Info, true, true, true);
    EXPECT_NO_THROW(logger.TraceFormat("{1}", 1));
    EXPECT_THROW(logger.InfoFormat("{1}", 1), FormatError);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LogManagerTest, NullValuesWriteNothingForTheMessage) {
    DebugLogger logger("N", LogLevel::All, false, true, true);
    // Both a null pointer and an empty optional count as an empty message. The tag and the space
    // after it are still written, so the expected lines end in a space.
    logger.Info(nullptr);
    logger.Info(std::optional<std::string>{});
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"<color=white>(Info)</color> ", "<color=white>(Info)</color> "}));
}

TEST_F(LogManagerTest, NullAdapterIsRefusedAndTheOldOneStays) {
    InstallGameAdapter();
    // Held so the test can check that the refused call left the very same adapter object
    // installed.
    auto before = LogManager::Adapter();
    try {
        LogManager::SetAdapter(nullptr);
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "Adapter");
    }
    EXPECT_EQ(LogManager::Adapter(), before);
}

// Overrides the creation step that the caching base runs when a name has no logger yet, and counts
// how often that happens.
class NullMakingAdapter : public AbstractCachingLoggerFactoryAdapter {
  public:
    int created = 0;

  protected:
    std::shared_ptr<ILog> CreateLogger(std::string_view) override {
        ++created;
        return nullptr;
    }
};

TEST_F(LogManagerTest, AdapterMakingNoLoggerFailsAndCachesNothing) {
    auto adapter = std::make_shared<NullMakingAdapter>();
    LogManager::SetAdapter(adapter);
    try {
        LogManager::GetLogger("K");
        FAIL() << "no error";
    } catch (const ArgumentError& error) {
        // The message spells out the adapter's full type name, unnamed namespace included, so
        // renaming or moving NullMakingAdapter changes the expected text.
        EXPECT_STREQ(
            error.what(),
            "qel::(anonymous namespace)::NullMakingAdapter returned null on creating logger instance for key K");
    }
    EXPECT_THROW(LogManager::GetLogger("K"), ArgumentError);
    // Both requests for "K" reached CreateLogger, so the null result of the first was not
    // remembered.
    EXPECT_EQ(adapter->created, 2);
}

TEST_F(LogManagerTest, LevelComesFromTheSetting) {
    auto config = platform::Config::FromJson({{"log", {{"level", "Warn"}}}});
    // Replaces the environment lookup with one that finds nothing, so variables set on the machine
    // running the test cannot change the level.
    config.SetEnvironment([](const std::string&) { return std::nullopt; });
    EXPECT_EQ(DebugLoggerFactoryAdapter::FromSettings(config)->Level(), LogLevel::Warn);
    // The override wins over the "Warn" from the JSON, and its lower case is accepted. An unknown
    // word such as "loud" raises an error instead of falling back to a default.
    config.SetOverride("log.level", "error");
    EXPECT_EQ(DebugLoggerFactoryAdapter::FromSettings(config)->Level(), LogLevel::Error);
    config.SetOverride("log.level", "loud");
    EXPECT_THROW(DebugLoggerFactoryAdapter::FromSettings(config), ArgumentError);
}

TEST_F(LogManagerTest, GameErrorLines) {
    auto log = LogManager::GetLogger("TitleScene");
    const std::runtime_error error("timeout");
    // The first text after the method name goes inside the brackets, and the format with its
    // arguments follows them. GameError has no such second part, so its line ends at the bracket.
    LogExtensions::GameErrorFormat(*log, "ProcessLoadDrevanServiceConfig", "Exception.", "Exception={0}", error.what());
    LogExtensions::GameError(*log, "Start", "No end point.");
    EXPECT_EQ(capture.Texts(LogOutput::Error),
              (std::vector<std::string>{
                  "[<b>TitleScene</b>] <color=red>(Error)</color> "
                  "[Game][ProcessLoadDrevanServiceConfig() : Exception.] Exception=timeout",
                  "[<b>TitleScene</b>] <color=red>(Error)</color> [Game][Start() : No end point.]",
              }));
}

// The four plain and assertion calls leave no trace, even the Assert whose condition is false. The
// other five calls give one line each, and the exception has an output of its own.
TEST_F(LogManagerTest, ReleaseDebugWrapperKeepsOnlyWarningsErrorsAndExceptions) {
    Debug::Log("plain");
    Debug::LogFormat("plain {0}", 1);
    Debug::Assert(false, "assert");
    Debug::LogAssertion("assert");
    Debug::LogWarning("careful");
    Debug::LogWarningFormat("careful {0}", 2);
    Debug::LogError("broken");
    Debug::LogErrorFormat("broken {0}", 3);
    Debug::LogException(InvalidOperationError("bad state"));
    EXPECT_EQ(capture.Lines(), (std::vector<Line>{
                                   {LogOutput::Warning, "careful"},
                                   {LogOutput::Warning, "careful 2"},
                                   {LogOutput::Error, "broken"},
                                   {LogOutput::Error, "broken 3"},
                                   {LogOutput::Exception, "qel::InvalidOperationError: bad state"},
                               }));
}

TEST_F(LogManagerTest, TryFormatFailureIsLoggedAndShowsTheText) {
    // {1} has no argument, so the text comes back unfilled, braces included, and the failure is
    // reported through the logger named "Format" instead of being thrown.
    EXPECT_EQ(TryFormat("{0} and {1}", 1), "{0} and {1}");
    const auto errors = capture.Texts(LogOutput::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Finding the text at position 0 makes this a prefix check, since what follows the tag is not
    // pinned down here.
    EXPECT_EQ(errors[0].rfind("[<b>Format</b>] <color=red>(Error)</color> ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("Format=\"{0} and {1}\""), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace qel
