#include "protocol/server_end_point_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "core/aes_encryptor.h"
#include "platform/json/json.h"
#include "platform/log.h"
#include "transport_fixture.h"

namespace qel {
namespace {

using Answer = test::LoopbackGateway::Answer;
using platform::json::Json;

constexpr const char* kPhrase = "test-phrase-22-chars-x";

class ServerEndPointDataTest : public test::TransportFixture, public ::testing::Test {
  protected:
    platform::Config MakeConfig() const {
        Json json = Json::parse(R"({"encryption": {"loadBalanceControllerPhrase": ""}, "serverEndPoints": {
            "Hot": {"host": "hot.test"}, "Qa": {"host": "qa.test", "port": 20221},
            "Public": {"host": "public.test"}, "Localhost": {"host": "127.0.0.1"}}})");
        json["encryption"]["loadBalanceControllerPhrase"] = kPhrase;
        json["serverEndPoints"]["Localhost"]["port"] = gateway.Port();
        return platform::Config::FromJson(json);
    }

    // The load balancer's answer holding `config` encrypted.
    static Answer ConfigAnswer(const Json& config, const char* phrase = kPhrase) {
        Json answer = Json::object();
        answer["connectionconfig"] =
            *AesEncryptor::AesEncrypt(platform::json::Dump(config), phrase, AesEncryptor::KeySize::KeySize128);
        return Answer{200, platform::json::Dump(answer)};
    }

    static Json GoodConfig() {
        return Json::parse(R"({"reporturl": "http://report.test/r", "guestauthurl": "https://auth.test/",
            "gatewayurl": "http://gateway.test:8080", "assetbundleurl": "https://cdn.test/assets",
            "appversionmin": 0, "appversionmax": 45})");
    }

    struct Outcome {
        int calls = 0;
        bool success = false;
        std::optional<std::string> error;
    };
    Outcome Load(ServerEndPointData& endPoint) {
        Outcome outcome;
        auto task = endPoint.ProcessLoadServiceConfig(
            [&](bool ok, std::optional<std::string> error) {
                ++outcome.calls;
                outcome.success = ok;
                outcome.error = std::move(error);
            },
            client);
        EXPECT_TRUE(Pump([&] { return task.IsDone(); }));
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }

    platform::Config config = MakeConfig();
};

TEST_F(ServerEndPointDataTest, EndPointsByName) {
    struct Case {
        const char* name;
        bool allowElevation;
        const char* expectedName;
        std::string url;
        bool elevates;
        bool retries;
    };
    const std::vector<Case> cases = {
        {"", true, "Hot", "http://hot.test:10211/hot/balance", false, true},
        {"Hot", false, "Hot", "http://hot.test:10211/hot/balance", false, true},
        {"Localhost", true, "Localhost", gateway.Url(), false, true},
        {"Qa", true, "Qa", "http://qa.test:20221/rc/balance", false, false},
        {"Public", true, "Public", "http://public.test:17115", true, true},
        {"Public", false, "Public", "http://public.test:17115", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ServerEndPointData endPoint(c.allowElevation, c.name, 10, config);
        EXPECT_EQ(endPoint.Name(), c.expectedName);
        EXPECT_EQ(endPoint.LoadBalanceUrl(), c.url);
        EXPECT_EQ(endPoint.IsAbleToElevate(), c.elevates);
        EXPECT_EQ(endPoint.RetryIfConfigFails(), c.retries);
        EXPECT_FALSE(endPoint.GatewayUrl());
        EXPECT_FALSE(endPoint.GuestAuthUrl());
        EXPECT_EQ(endPoint.RequiredAppVersionMax(), 0);
        EXPECT_FALSE(endPoint.IsMaintenance());
    }
    try {
        ServerEndPointData(false, "Staging", 10, config);
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(std::string(e.what()), "Illegal argument name=Staging");
    }
    const auto empty = platform::Config::FromJson(Json::object());
    EXPECT_THROW(ServerEndPointData(false, "Public", 10, empty), InvalidOperationError);

    // The shipped settings point "Localhost" at the loopback server's port.
    const auto shipped = platform::Config::LoadFile(std::string(QEL_SOURCE_DIR) + "/config/qel.json");
    EXPECT_EQ(ServerEndPointData(false, "Localhost", 10, shipped).LoadBalanceUrl(), "http://127.0.0.1:15015");
}

TEST_F(ServerEndPointDataTest, LoadsTheServiceConfiguration) {
    ServerEndPointData endPoint(false, "Localhost", 10, config);
    gateway.SetServiceConfigAnswer(ConfigAnswer(GoodConfig()));
    Outcome outcome = Load(endPoint);
    EXPECT_TRUE(outcome.success);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(endPoint.ReportUrl(), "http://report.test/r");
    EXPECT_EQ(endPoint.GuestAuthUrl(), "https://auth.test/");
    EXPECT_EQ(endPoint.GatewayUrl(), "http://gateway.test:8080");
    EXPECT_EQ(endPoint.AssetBundleUrl(), "https://cdn.test/assets");
    EXPECT_EQ(endPoint.RequiredAppVersionMin(), 0);
    EXPECT_EQ(endPoint.RequiredAppVersionMax(), 45);
    EXPECT_FALSE(endPoint.IsMaintenance());
    EXPECT_EQ(gateway.Requests().back().path, "/ServiceConfig");

    // Maintenance comes and goes with "downtime"; without the member the flag stays as it was.
    Json down = GoodConfig();
    down["downtime"] = true;
    down["appversionmin"] = 47;
    gateway.SetServiceConfigAnswer(ConfigAnswer(down));
    EXPECT_TRUE(Load(endPoint).success);
    EXPECT_TRUE(endPoint.IsMaintenance());
    EXPECT_EQ(endPoint.RequiredAppVersionMin(), 47);
    gateway.SetServiceConfigAnswer(ConfigAnswer(GoodConfig()));
    EXPECT_TRUE(Load(endPoint).success);
    EXPECT_TRUE(endPoint.IsMaintenance());
    down["downtime"] = false;
    gateway.SetServiceConfigAnswer(ConfigAnswer(down));
    EXPECT_TRUE(Load(endPoint).success);
    EXPECT_FALSE(endPoint.IsMaintenance());
}

TEST_F(ServerEndPointDataTest, UnusableConfigurationsFail) {
    const auto without = [](const char* member) {
        Json json = GoodConfig();
        json.erase(member);
        return json;
    };
    const auto with = [](const char* member, Json value) {
        Json json = GoodConfig();
        json[member] = std::move(value);
        return json;
    };
    struct Case {
        const char* name;
        Answer answer;
    };
    const std::vector<Case> cases = {
        {"no appversionmin", ConfigAnswer(without("appversionmin"))},
        {"no gatewayurl", ConfigAnswer(without("gatewayurl"))},
        {"appversionmax as text", ConfigAnswer(with("appversionmax", "46"))},
        {"appversionmax out of range", ConfigAnswer(with("appversionmax", 4294967296))},
        {"downtime as text", ConfigAnswer(with("downtime", "yes"))},
        {"file URL", ConfigAnswer(with("gatewayurl", "file:///etc/passwd"))},
        {"ftp URL", ConfigAnswer(with("guestauthurl", "ftp://auth.test/"))},
        {"script URL", ConfigAnswer(with("assetbundleurl", "javascript:alert(1)"))},
        {"URL without host", ConfigAnswer(with("reporturl", "http://"))},
        {"URL with credentials", ConfigAnswer(with("gatewayurl", "http://user:pass@gateway.test"))},
        {"URL with a line break", ConfigAnswer(with("gatewayurl", "http://gateway.test/\r\nX: 1"))},
        {"wrong pass phrase", ConfigAnswer(GoodConfig(), "another-phrase-22-char")},
        {"cipher text that is no cipher", Answer{200, R"({"connectionconfig": "bm90IGNpcGhlcg=="})"}},
        {"no connectionconfig", Answer{200, "{}"}},
        {"not JSON", Answer{200, "<html>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture log;
        ServerEndPointData endPoint(false, "Localhost", 10, config);
        gateway.SetServiceConfigAnswer(c.answer);
        const Outcome outcome = Load(endPoint);
        EXPECT_FALSE(outcome.success);
        EXPECT_FALSE(outcome.error);
        const auto errors = log.Texts(platform::LogOutput::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("[Game][ProcessLoadDrevanServiceConfig() : Exception.] Exception="), std::string::npos)
            << errors[0];
    }

    // Members read before the failure keep their new values.
    ServerEndPointData endPoint(false, "Localhost", 10, config);
    gateway.SetServiceConfigAnswer(ConfigAnswer(without("appversionmin")));
    EXPECT_FALSE(Load(endPoint).success);
    EXPECT_EQ(endPoint.AssetBundleUrl(), "https://cdn.test/assets");
    EXPECT_EQ(endPoint.RequiredAppVersionMax(), 0);
}

TEST_F(ServerEndPointDataTest, UnreachableLoadBalancerGivesTheLoginFailText) {
    platform::LogCapture log;
    ServerEndPointData endPoint(false, "Localhost", 1, config);
    gateway.SetServiceConfigAnswer(Answer{404, R"({"connectionconfig": ""})"});
    Outcome outcome = Load(endPoint);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.error, "?@ResultCode.LoginFail?");
    EXPECT_TRUE(log.Texts(platform::LogOutput::Error).empty());

    gateway.SetServiceConfigAnswer(Answer{200, "{}", "application/json", true});
    auto task = endPoint.ProcessLoadServiceConfig(
        [&](bool ok, std::optional<std::string> error) {
            outcome.success = ok;
            outcome.error = std::move(error);
        },
        client);
    loop.RunFrames(75);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(outcome.error, "?@ResultCode.LoginFail?");
}

}  // namespace
}  // namespace qel
