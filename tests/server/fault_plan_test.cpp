#include <gtest/gtest.h>
#include <httplib.h>

#include "database_peek.h"
#include "protocol/message/pq_login.h"
#include "support/server_process.h"
#include "test_client.h"

namespace qel::test {
namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kClientSendFail = -108;

// A client with the configuration loaded and a guest token, on a server with this fault plan.
struct Faulty {
    explicit Faulty(const std::string& faults)
        : server(ServerProcess::Options().WithFaults(faults)), client(server.Port()) {
        if (!client.LoadServiceConfig()) throw std::runtime_error("no service configuration");
    }
    int64_t LoginTokens() { return QueryInt(server.Database(), "SELECT count(*) FROM login_tokens"); }

    ServerProcess server;
    TestClient client;
};

TEST(FaultPlan, EachGatewayFaultEndsTheCallTheWayTheClientReadsIt) {
    struct Case {
        std::string rule;
        std::optional<int32_t> code;  // none: no reply packet at all
    };
    const std::vector<Case> cases = {
        {R"("fault": "httpStatus", "httpStatus": 503)", kClientSendFail},
        {R"("fault": "status", "status": -1)", -30230},
        {R"("fault": "notBase64")", std::nullopt},
        {R"("fault": "badCheckValue")", std::nullopt},
        {R"("fault": "wrongRequestId")", std::nullopt},
        {R"("fault": "replyCode", "replyCode": -71101)", -71101},
        {R"("fault": "drop")", kClientSendFail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Faulty faulty(R"({"rules": [{"endpoint": "gateway", "message": "PqLogin", )" + c.rule + "}]}");
        const auto guest = faulty.client.SignUp();
        ASSERT_TRUE(guest);
        const Login faulted = faulty.client.LoginGuest(*guest);
        if (c.code) {
            EXPECT_EQ(faulted.code, *c.code);
        } else {
            EXPECT_EQ(faulted.code, kClientSendFail) << "no packet";
        }
        EXPECT_FALSE(faulted.reply);
        EXPECT_EQ(faulty.LoginTokens(), 0) << "the faulty answer replaced the login";
        // The rule counted once; the next login is answered.
        EXPECT_EQ(faulty.client.LoginGuest(*guest).code, kOk);
    }
}

TEST(FaultPlan, AfterHandlingKeepsTheRequestsChangesButLosesItsAnswer) {
    Faulty faulty(R"({"rules": [{"endpoint": "gateway", "message": "PqLogin", "fault": "badCheckValue",
                                 "afterHandling": true}]})");
    const auto guest = faulty.client.SignUp();
    ASSERT_TRUE(guest);
    EXPECT_EQ(faulty.client.LoginGuest(*guest).code, kClientSendFail);
    EXPECT_EQ(faulty.LoginTokens(), 1);
}

TEST(FaultPlan, RulesMatchTheirMessageAndCountAndOtherRequestsGoThrough) {
    Faulty faulty(R"({"rules": [
        {"endpoint": "gateway", "message": "PqEnterShop", "fault": "replyCode", "replyCode": -20000},
        {"endpoint": "gateway", "message": "PqLogin", "fault": "replyCode", "replyCode": -30201, "count": 2}]})");
    const auto guest = faulty.client.SignUp();
    ASSERT_TRUE(guest);
    EXPECT_EQ(faulty.client.LoginGuest(*guest).code, -30201);
    EXPECT_EQ(faulty.client.LoginGuest(*guest).code, -30201);
    EXPECT_EQ(faulty.client.LoginGuest(*guest).code, kOk);
}

TEST(FaultPlan, ADelayOutlastsTheCallsTimeout) {
    Faulty faulty(R"({"rules": [{"endpoint": "gateway", "message": "PqLogin", "delayMs": 2500}]})");
    const auto guest = faulty.client.SignUp();
    ASSERT_TRUE(guest);
    auto login = std::make_shared<Message::PqLogin>();
    login->AuthType = Message::AuthType::Guest;
    login->AuthToken = *guest;
    EXPECT_EQ(faulty.client.SendCode(login, /*timeout=*/1), kClientSendFail);
    // Without the rule (it counted once) the login is answered in time.
    EXPECT_EQ(faulty.client.SendCode(login, /*timeout=*/10), kOk);
}

TEST(FaultPlan, ServiceConfigurationSignUpAndAssetsFailOnPurpose) {
    {
        Faulty faulty(R"({"rules": [{"endpoint": "signUp", "fault": "httpStatus", "httpStatus": 500},
                                    {"endpoint": "signUp", "fault": "drop"}]})");
        EXPECT_FALSE(faulty.client.SignUp());
        EXPECT_FALSE(faulty.client.SignUp());
        EXPECT_TRUE(faulty.client.SignUp());
    }
    {
        ServerProcess server(
            ServerProcess::Options().WithFaults(R"({"rules": [{"endpoint": "serviceConfig", "fault": "drop"},
                                                       {"endpoint": "any", "fault": "httpStatus", "httpStatus": 404}]})"));
        TestClient client(server.Port());
        EXPECT_FALSE(client.LoadServiceConfig());
        EXPECT_FALSE(client.LoadServiceConfig());
        EXPECT_TRUE(client.LoadServiceConfig());
    }
    {
        ServerProcess server(ServerProcess::Options().WithFaults(
            R"({"rules": [{"endpoint": "assets", "fault": "httpStatus", "httpStatus": 502}]})"));
        httplib::Client http("127.0.0.1", server.Port());
        EXPECT_EQ(StatusOf(http.Get("/assets/Android/catalog.json")), 502);
        EXPECT_EQ(StatusOf(http.Get("/assets/Android/catalog.json")), 200);
    }
}

}  // namespace
}  // namespace qel::test
