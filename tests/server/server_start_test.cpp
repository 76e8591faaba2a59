#include <gtest/gtest.h>

#include "support/server_process.h"

namespace qel::test {
namespace {

// Why the server would not start, or "" when it did.
std::string StartError(ServerProcess& server) {
    try {
        server.Start();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

TEST(ServerStart, RefusesEveryAddressButLoopback) {
    for (const std::string address : {"0.0.0.0:0", "192.168.1.10:15015", "[::]:0", "example.com:80", "10.0.0.1:0"}) {
        SCOPED_TRACE(address);
        const auto [status, output] = ServerProcess::RunToEnd({"--listen", address, "--db", "/nonexistent/x.db"});
        EXPECT_EQ(status, 2);
        EXPECT_NE(output.find("loopback"), std::string::npos) << output;
    }
}

TEST(ServerStart, RefusesBadFlagsAndFilesWithTheirReason) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{"--listen", "127.0.0.1:0"}, "--db PATH is required"},
        {{"--db", "x.db", "--port", "1"}, "unknown argument --port"},
        {{"--db", "x.db", "--listen", "127.0.0.1:99999"}, "from 0 to 65535"},
        {{"--db", "x.db", "--settings", "/nonexistent/settings.json"}, "cannot read"},
        {{"--db", "x.db", "--faults", "/nonexistent/faults.json"}, "cannot read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto [status, output] = ServerProcess::RunToEnd(c.args);
        EXPECT_EQ(status, 2);
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    }
}

TEST(ServerStart, RefusesSettingsAndFaultPlansThatDoNotHold) {
    const std::vector<std::pair<std::string, std::string>> settings = {
        {R"({"appVersionMax": "46"})", "\"appVersionMax\" must be a whole number"},
        {R"({"appVersionMin": 50, "appVersionMax": 46})", "must not be above appVersionMax"},
        {R"({"gems": 5})", "\"gems\" is not a setting"},
        {R"({"urls": {"gateway": "ftp://x"}})", "\"urls.gateway\" must be an http or https URL"},
        {R"({"serviceTimeZone": "Nowhere/Atlantis"})", "Nowhere/Atlantis"},
    };
    for (const auto& [text, reason] : settings) {
        SCOPED_TRACE(text);
        ServerProcess server(ServerProcess::Options().WithSettings(text).Deferred());
        const std::string error = StartError(server);
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    const std::vector<std::pair<std::string, std::string>> faults = {
        {R"({"rules": [{"endpoint": "gateway", "fault": "explode"}]})", "unknown fault \"explode\""},
        {R"({"rules": [{"endpoint": "signUp", "fault": "notBase64"}]})", "only the gateway"},
        {R"({"rules": [{"fault": "httpStatus"}]})", "needs a whole number \"httpStatus\""},
        {R"({"rules": [{"endpoint": "gateway", "message": "PqLogin"}]})", "neither a fault nor a delay"},
        {R"({"rules": [{"endpoint": "gateway", "fault": "drop", "count": 0}]})", "neither positive nor -1"},
        {R"([])", "one member, \"rules\""},
    };
    for (const auto& [text, reason] : faults) {
        SCOPED_TRACE(text);
        ServerProcess server(ServerProcess::Options().WithFaults(text).Deferred());
        const std::string error = StartError(server);
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(ServerStart, StopsCleanlyOnSigterm) {
    ServerProcess server;
    EXPECT_EQ(server.Stop(), 0);
    const auto lines = server.LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("stopped"), std::string::npos);
}

}  // namespace
}  // namespace qel::test
