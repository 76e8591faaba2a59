/*
 * Starts the server as a separate process with bad flags, addresses, settings and fault plans, and
 * checks that each is refused with a reason a person can act on. Cases given as command-line
 * arguments run to the end and are judged by exit status 2 and their output. Cases given as JSON
 * text go through a deferred ServerProcess whose Start throws, and StartError turns that exception
 * into text. The last tests run built programs through a shell for their help and setting errors,
 * and stop a healthy server to check its exit status and last log line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "support/server_process.h"

namespace qel::test {
namespace {

// Why the server would not start, or "" when it did.
std::string StartError(ServerProcess& server) {
    try {
        // A failed start arrives here as a std::runtime_error; an exception of another type passes
        // through and fails the test.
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
        // The output is matched on one word, so the message can be reworded as long as it still
        // says "loopback".
        EXPECT_NE(output.find("loopback"), std::string::npos) << output;
    }
}

TEST(ServerStart, RefusesBadFlagsAndFilesWithTheirReason) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // Each reason is a fragment of the expected message. Port 99999 is a well-formed number
    // outside the range, so that case tests the range check and not the parsing.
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
        // Deferred leaves the start to StartError; a start in the constructor would throw outside
        // its try block.
        ServerProcess server(ServerProcess::Options().WithSettings(text).Deferred());
        const std::string error = StartError(server);
        // If the server did start, error is empty, find returns npos for the reason, and the test
        // fails as it should.
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    // The plans are valid JSON that breaks a rule of its own: an unknown fault, a fault on the
    // wrong endpoint, a missing or zero number, a rule with no effect, or an array where an object
    // belongs.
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

// Runs a program of the build with the arguments: (exit status, standard output and error).
std::pair<int, std::string> RunProgram(const std::string& name, const std::string& args) {
    // The shell splits args at spaces, so one string can carry several arguments. The redirection
    // merges standard error into the pipe, which otherwise carries standard output alone.
    const std::string command = (std::filesystem::path(QEL_BINARY_DIR) / "bin" / name).string() + " " + args + " 2>&1";
    // The deleter closes the pipe if reading throws, for example when the string cannot grow.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return {-1, ""};
    std::string output;
    char buffer[4096];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    // pclose is called by hand because its return value holds the exit status, which a deleter
    // would discard. release() gives up ownership first, so the pipe is not closed a second time.
    const int status = ::pclose(pipe.release());
    // A program ended by a signal has no exit status and reports -1, which differs from both
    // statuses expected below, 0 and 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(ServerStart, EveryProgramAnswersHelpWithItsUsage) {
    struct Case {
        std::string program;
        std::vector<std::string> names;  // what the usage must name
    };
    const std::vector<Case> cases = {
        {"qel", {"usage: qel", "--ui-demo", "--config FILE", "--set KEY=VALUE", "--help"}},
        {"qel-tool", {"usage: qel-tool", "--config FILE", "--set KEY=VALUE", "pack"}},
        {"qel-server", {"usage: qel-server", "--db PATH", "--listen", "--config FILE", "--set KEY=VALUE"}},
    };
    for (const auto& c : cases) {
        // Help needs no settings that load: a broken --config must not stand in its way.
        for (const std::string args : {"--help", "-h", "--config /nonexistent.json --help"}) {
            SCOPED_TRACE(c.program + " " + args);
            const auto [status, output] = RunProgram(c.program, args);
            EXPECT_EQ(status, 0) << output;
            for (const auto& name : c.names) EXPECT_NE(output.find(name), std::string::npos) << output;
        }
    }
    // A mistyped key is an error even next to --version, and the message goes on to suggest
    // similar keys.
    const auto [status, output] = RunProgram("qel", "--set no.such.key=1 --version");
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("no.such.key is not a setting; the nearest are"), std::string::npos) << output;
}

TEST(ServerStart, StopsCleanlyOnSigterm) {
    ServerProcess server;
    EXPECT_EQ(server.Stop(), 0);
    const auto lines = server.LogLines();
    // This must be an ASSERT: back() on an empty list is undefined, so the test has to end here
    // when nothing was logged.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("stopped"), std::string::npos);
}

}  // namespace
}  // namespace qel::test
