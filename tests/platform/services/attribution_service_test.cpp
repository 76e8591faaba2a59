#include "platform/services/attribution_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/config.h"
#include "platform/json/json.h"
#include "platform/task/frame_loop.h"

namespace qel::platform {
namespace {

class AttributionServiceTest : public ::testing::Test {
  protected:
    AttributionServiceTest() : scope(loop) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-attribution-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
    }
    ~AttributionServiceTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    AttributionService::Options Options() {
        AttributionService::Options options;
        options.file = dir / "logs" / "attribution.jsonl";
        options.now = [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1798538400123)); };
        return options;
    }
    std::vector<std::string> Lines(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    FrameLoop loop;
    FrameLoop::Scope scope;
    std::filesystem::path dir;
};

TEST_F(AttributionServiceTest, EachEventBecomesOneJsonLineBesideTheLog) {
    const Config& config = Config::Current();
    EXPECT_EQ(AttributionService::OptionsFromConfig(config).file, LogFile(config).parent_path() / "attribution.jsonl");

    AttributionService service(Options());
    service.Start("the-developer-key", "dev.qel.client");
    service.StartTracking();
    service.SendEvent("EnterShop", {});
    service.SendEvent("cashitem_purchased", {{"af_currency", "USD"}, {"af_revenue", "4.99"}, {"quote\"", "a\nb"}});

    const auto lines = Lines(service.File());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"time":"2026-12-29T10:00:00.123Z","event":"EnterShop","params":{}})");
    const auto second = json::Parse(lines[1]);
    EXPECT_EQ(second["event"], "cashitem_purchased");
    EXPECT_EQ(second["params"]["af_revenue"], "4.99");
    EXPECT_EQ(second["params"]["quote\""], "a\nb");
    for (const auto& line : lines) EXPECT_EQ(line.find("the-developer-key"), std::string::npos);
}

TEST_F(AttributionServiceTest, CallbacksArriveThroughTheFrameLoopNeverInsideTheCaller) {
    AttributionService service(Options());
    std::vector<std::string> seen;
    AttributionService::Receiver receiver;
    receiver.onStarted = [&seen](bool started, const std::string&) { seen.push_back(started ? "started" : "failed"); };
    receiver.onEventSent = [&seen](const std::string& event, bool written) {
        seen.push_back(event + (written ? " written" : " lost"));
    };
    service.Start("key", "dev.qel.client", receiver);
    service.StartTracking();
    service.SendEvent("AdClicked", {});
    EXPECT_TRUE(seen.empty());
    loop.RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "AdClicked written"}));
}

TEST_F(AttributionServiceTest, MisuseIsRefused) {
    {
        AttributionService service(Options());
        EXPECT_THROW(service.Start("", "dev.qel.client"), InvalidOperationError) << "no developer key";
        EXPECT_THROW(service.Start("key", ""), InvalidOperationError) << "no application id";
        EXPECT_THROW(service.SendEvent("EnterShop", {}), InvalidOperationError) << "not tracking";
        service.Start("key", "id");
        EXPECT_THROW(service.Start("key", "id"), InvalidOperationError) << "second start";
        service.StartTracking();
        EXPECT_THROW(service.SendEvent("", {}), InvalidOperationError) << "no event name";
    }
    // A file that cannot be written loses the event with an error.
    AttributionService::Options options = Options();
    std::filesystem::create_directories(options.file);  // a directory where the file should be
    AttributionService blocked(options);
    blocked.Start("key", "id");
    blocked.StartTracking();
    EXPECT_THROW(blocked.SendEvent("EnterShop", {}), Error);
}

}  // namespace
}  // namespace qel::platform
