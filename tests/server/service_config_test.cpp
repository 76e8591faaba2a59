/*
 * Checks what a client learns before it logs in: the service configuration and a guest token. Each
 * test starts its own server, loads the configuration through TestClient and compares the parsed
 * end point data with the settings the server was given, or with the server's own base URL where
 * no setting was made.
 */
#include <gtest/gtest.h>

#include "support/server_process.h"
#include "test_client.h"

namespace qel::test {
namespace {

TEST(ServiceConfig, PointsTheClientBackAtThisServerWithTheSettingsVersionRange) {
    ServerProcess server(ServerProcess::Options().WithSettings(R"({"appVersionMin": 40, "appVersionMax": 47})"));
    TestClient client(server.Port());
    ASSERT_TRUE(client.LoadServiceConfig());
    const ServerEndPointData& endPoint = client.EndPoint();
    // No urls were set, so the addresses derive from the server's own base URL, with a path added
    // for assets and reports.
    EXPECT_EQ(endPoint.GatewayUrl(), server.BaseUrl());
    EXPECT_EQ(endPoint.GuestAuthUrl(), server.BaseUrl());
    EXPECT_EQ(endPoint.AssetBundleUrl(), server.BaseUrl() + "/assets");
    EXPECT_EQ(endPoint.ReportUrl(), server.BaseUrl() + "/report");
    EXPECT_EQ(endPoint.RequiredAppVersionMin(), 40);
    EXPECT_EQ(endPoint.RequiredAppVersionMax(), 47);
    EXPECT_FALSE(endPoint.IsMaintenance());
}

TEST(ServiceConfig, CarriesTheMaintenanceFlagAndTheAddressesOfTheSettings) {
    ServerProcess server(
        ServerProcess::Options().WithSettings(R"({"downtime": true, "urls": {"gateway": "http://127.0.0.1:1/gw"}})"));
    TestClient client(server.Port());
    ASSERT_TRUE(client.LoadServiceConfig());
    EXPECT_TRUE(client.EndPoint().IsMaintenance());
    EXPECT_EQ(client.EndPoint().GatewayUrl(), "http://127.0.0.1:1/gw");
    // Overriding the gateway leaves the other addresses alone: guest sign-up still points at this
    // server.
    EXPECT_EQ(client.EndPoint().GuestAuthUrl(), server.BaseUrl());
}

TEST(SignUp, GivesEachGuestAFreshRandomToken) {
    ServerProcess server;
    TestClient client(server.Port());
    ASSERT_TRUE(client.LoadServiceConfig());
    const auto first = client.SignUp();
    const auto second = client.SignUp();
    // Both are optionals and are dereferenced below, so a failed sign-up has to end the test here.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 64u);
    // With the length check this pins the form: 64 lowercase hex digits, with no prefix or
    // separator.
    EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(*first, *second);
}

}  // namespace
}  // namespace qel::test
