/*
 * Checks the way from an end point text to an address: ParseEndPoint splits host and port,
 * ParseIPEndPoint also demands a numeric address, and GetAddress resolves a name. FindIPv4Text
 * picks an address out of a page, and GetExternalAddress fetches such a page over HTTP. The fetch
 * tests run a real server on its own thread while the test thread turns the frame loop that the
 * client works on. They are built only when the HTTP library's flag is set.
 */
#include "core/end_point_helper.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"

// The page server of the external-address test is cpp-httplib, which the build links (with its flags)
// into the test programs.
#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#include <httplib.h>

#include <thread>

#include "platform/task/frame_loop.h"
#include "platform/task/task_owner.h"
#endif

namespace qel {
namespace {

TEST(EndPointHelperTest, ParsesEndPointTexts) {
    using AddressPort = EndPointHelper::AddressPort;
    // The last colon splits the text and brackets stay with the host. Without a colon the port is
    // 0.
    const struct {
        const char* text;
        AddressPort expected;
    } cases[] = {
        {"example.org:8080", {"example.org", 8080}},
        {"example.org", {"example.org", 0}},
        {"[::1]:443", {"[::1]", 443}},
        {"::1:80", {"::1", 80}},  // an IPv6 address without brackets splits at its last colon
        {":7", {"", 7}},
        {"host:007", {"host", 7}},
    };
    for (const auto& c : cases) EXPECT_EQ(EndPointHelper::ParseEndPoint(c.text), c.expected) << c.text;

    // A port is digits and nothing else: no sign, blank or letter, and not an empty text after the
    // colon.
    for (const char* bad : {"host:", "host:+80", "host:-1", "host: 80", "host:80 ", "host:8o", "a:b:"}) {
        // Caught by hand because the message counts as well as the type. An error of another type
        // leaves the test and fails it.
        try {
            EndPointHelper::ParseEndPoint(bad);
            ADD_FAILURE() << bad;
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), "Invalid port") << bad;
        }
    }
    // All digits, so the format is right; the number is too large for an int, which is a different
    // error.
    EXPECT_THROW(EndPointHelper::ParseEndPoint("host:99999999999"), OverflowError);
}

TEST(EndPointHelperTest, ParsesNumericEndPoints) {
    const auto v4 = EndPointHelper::ParseIPEndPoint("10.1.2.3:25");
    EXPECT_EQ(v4.Address, IPAddress::FromIPv4({10, 1, 2, 3}));
    EXPECT_EQ(v4.Port, 25);
    const auto v6 = EndPointHelper::ParseIPEndPoint("[fe80::1%7]:80");
    EXPECT_EQ(v6.Address.Family(), AddressFamily::InterNetworkV6);
    EXPECT_EQ(v6.Address.ScopeId(), 7u);
    EXPECT_EQ(v6.Address.ToString(), "fe80::1%7");
    EXPECT_EQ(EndPointHelper::ParseIPEndPoint("::1:80").Address, IPAddress::IPv6Loopback);
    // In the short form the last number fills the remaining bytes: 127.1 is 127.0.0.1.
    EXPECT_EQ(EndPointHelper::ParseIPEndPoint("127.1:9").Address, IPAddress::Loopback) << "inet_aton short form";

    // "::1" fails because its last colon is taken for the port's, which leaves ":" as the address.
    // Names are not resolved here, so localhost fails too.
    for (const char* bad : {"::1", "localhost:80", "1.2.3.4 :80", "1.2.3.256:1", "[::1:80", ":80"}) {
        try {
            EndPointHelper::ParseIPEndPoint(bad);
            ADD_FAILURE() << bad;
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), "An invalid IP address was specified.") << bad;
        }
    }
    // The text parses; the port limit of 65535 is a separate check with its own error.
    EXPECT_THROW(EndPointHelper::ParseIPEndPoint("1.2.3.4:65536"), ArgumentOutOfRangeError);
    EXPECT_EQ(EndPointHelper::ParseIPEndPoint("1.2.3.4:65535").Port, 65535);
}

TEST(EndPointHelperTest, ResolvesNamesPreferringAFamily) {
    EXPECT_EQ(EndPointHelper::GetAddress("127.0.0.1", AddressFamily::Unspecified), IPAddress::Loopback);
    EXPECT_EQ(EndPointHelper::GetAddress("localhost", AddressFamily::InterNetwork), IPAddress::Loopback);
    // No address of the preferred family: the first of the list.
    EXPECT_EQ(EndPointHelper::GetAddress("::1", AddressFamily::InterNetwork), IPAddress::IPv6Loopback);
    EXPECT_EQ(EndPointHelper::GetAddress("", AddressFamily::InterNetwork), IPAddress::None);
    // The address depends on the machine, so the test can just ask that one was found.
    EXPECT_NE(EndPointHelper::GetLocalAddress(AddressFamily::InterNetwork), IPAddress::None);
    EXPECT_EQ(IPAddress::None.ToString(), "255.255.255.255");
}

TEST(EndPointHelperTest, FindsTheFirstAddressInAPage) {
    EXPECT_EQ(EndPointHelper::FindIPv4Text("<p>Your address: 203.0.113.7</p> 10.0.0.1"), "203.0.113.7");
    // A part has at most three digits, so no match can start at the 1, where a fourth digit
    // follows. The search moves on and starts at the 2.
    EXPECT_EQ(EndPointHelper::FindIPv4Text("v1234.5.6.7"), "234.5.6.7");
    EXPECT_EQ(EndPointHelper::FindIPv4Text("1.2.3"), std::nullopt);
    EXPECT_EQ(EndPointHelper::FindIPv4Text(""), std::nullopt);
}

#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)

// A what-is-my-address page on a free loopback port, on its own thread.
class AddressPage {
  public:
    explicit AddressPage(std::string body) {
        _server.Get("/ip",
                    [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/html"); });
        // One request per connection, so stopping does not wait out a kept-alive one.
        _server.set_keep_alive_max_count(1);
        // The port is bound before the thread starts, so Url() is right as soon as the constructor
        // returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~AddressPage() {
        // stop() ends the listening call on the thread. Without the join, destroying a running
        // std::thread would terminate the program.
        _server.stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/ip"; }

  private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

class ExternalAddressTest : public ::testing::Test {
  protected:
    std::optional<std::string> Fetch(const std::string& url) {
        platform::Config config = platform::Config::FromJson({{"network", {{"externalAddressUrl", url}}}});
        platform::Task<std::optional<std::string>> task = EndPointHelper::GetExternalAddress(_client, config);
        // Nothing else turns the loop, so the task advances only here. The limit of 600 rounds
        // makes a request that hangs fail instead of blocking the test run.
        for (int i = 0; i < 600 && !task.IsDone(); ++i) {
            _client.WaitForActivity(0.05);
            _loop.Tick(1.0 / 60, 1.0 / 60);
        }
        EXPECT_TRUE(task.IsDone());
        // A timeout also returns nullopt, which some tests expect; the check above is what tells
        // the two apart.
        return task.IsDone() ? task.Result() : std::nullopt;
    }

    // The scope and the client both use the loop, so it must be declared first and is destroyed
    // last.
    platform::FrameLoop _loop;
    platform::FrameLoop::Scope _scope{_loop};
    platform::HttpClient _client{_loop};
};

TEST_F(ExternalAddressTest, ReadsTheConfiguredPage) {
    AddressPage page("<html><body>Current IP Address: 198.51.100.23</body></html>");
    EXPECT_EQ(Fetch(page.Url()), "198.51.100.23");
}

TEST_F(ExternalAddressTest, NoneWithoutAPageOrAnAddress) {
    AddressPage page("no address here");
    EXPECT_EQ(Fetch(page.Url()), std::nullopt);
    EXPECT_EQ(Fetch(""), std::nullopt) << "nothing configured";
    // The server has no handler for this path and answers 404.
    EXPECT_EQ(Fetch(page.Url() + "/missing"), std::nullopt) << "an error status";
}

#endif

}  // namespace
}  // namespace qel
