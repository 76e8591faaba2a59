#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "database_peek.h"
#include "protocol/message/pq_enter_shop.h"
#include "support/server_process.h"
#include "test_client.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::test {
namespace {

constexpr int32_t kOk = 1;

std::shared_ptr<Message::PqEnterShop> EnterShop(const Account& account) {
    auto request = std::make_shared<Message::PqEnterShop>();
    const auto hash = Vrel::UserExtensions::ComputeHash(&account);
    request->UcHash = std::vector<uint8_t>(hash.begin(), hash.end());
    return request;
}

// Signs up and logs in: (guest token, login).
std::pair<std::string, Login> NewGuest(TestClient& client) {
    const auto guest = client.SignUp();
    if (!guest) throw std::runtime_error("no sign-up");
    return {*guest, client.LoginGuest(*guest)};
}

TEST(Persistence, ARestartBetweenTwoRequestsLosesNothing) {
    ServerProcess server;
    std::string guest;
    Login login;
    {
        TestClient client(server.Port());
        ASSERT_TRUE(client.LoadServiceConfig());
        std::tie(guest, login) = NewGuest(client);
        ASSERT_EQ(login.code, kOk);
    }
    ASSERT_EQ(server.Stop(), 0);
    server.Start();
    TestClient client(server.Port());
    ASSERT_TRUE(client.LoadServiceConfig());
    EXPECT_EQ(client.SendSession(EnterShop(*login.account), *login.reply->LoginToken)->Code, kOk)
        << "the login token survived";
    const Login again = client.LoginGuest(guest);
    ASSERT_EQ(again.code, kOk);
    EXPECT_EQ(*again.account->User()->Tag(), *login.account->User()->Tag());
}

TEST(Persistence, AKilledServerKeepsEveryAnsweredRequest) {
    ServerProcess server;
    std::vector<std::pair<std::string, std::string>> accounts;  // guest token, tag
    {
        TestClient client(server.Port());
        ASSERT_TRUE(client.LoadServiceConfig());
        for (int i = 0; i < 5; ++i) {
            auto [guest, login] = NewGuest(client);
            ASSERT_EQ(login.code, kOk);
            accounts.emplace_back(guest, *login.account->User()->Tag());
        }
    }
    server.Kill();
    server.Start();
    TestClient client(server.Port());
    ASSERT_TRUE(client.LoadServiceConfig());
    for (const auto& [guest, tag] : accounts) {
        const Login login = client.LoginGuest(guest);
        ASSERT_EQ(login.code, kOk);
        EXPECT_EQ(*login.account->User()->Tag(), tag);
    }
    EXPECT_EQ(QueryText(server.Database(), "PRAGMA journal_mode"), "wal");
}

TEST(Persistence, RequestsAtOnceShareCommitsAndAreEachKept) {
    ServerProcess server;
    constexpr int kThreads = 8;
    constexpr int kEach = 25;
    std::vector<std::thread> threads;
    std::vector<int> answered(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client http("127.0.0.1", server.Port());
            for (int i = 0; i < kEach; ++i) {
                const auto answer = http.Post("/signup", "Version=1", "application/x-www-form-urlencoded");
                if (answer && answer->status == 200) ++answered[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(answered[t], kEach);
    server.Kill();
    EXPECT_EQ(QueryInt(server.Database(), "SELECT count(*) FROM accounts"), kThreads * kEach);
    EXPECT_EQ(QueryInt(server.Database(), "SELECT count(*) FROM guest_tokens"), kThreads * kEach);
}

TEST(Persistence, TokensAreStoredAsHashesAndNeverLogged) {
    ServerProcess server;
    TestClient client(server.Port());
    ASSERT_TRUE(client.LoadServiceConfig());
    auto [guest, login] = NewGuest(client);
    ASSERT_EQ(login.code, kOk);
    const std::string token = *login.reply->LoginToken;
    ASSERT_EQ(client.SendSession(EnterShop(*login.account), token)->Code, kOk);
    ASSERT_EQ(server.Stop(), 0);

    const std::string bytes = DatabaseBytes(server.Database());
    EXPECT_EQ(bytes.find(guest), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    EXPECT_EQ(QueryInt(server.Database(), "SELECT count(*) FROM guest_tokens WHERE length(token_hash) = 32"), 1);
    EXPECT_EQ(QueryInt(server.Database(), "SELECT count(*) FROM login_tokens WHERE length(token_hash) = 32"), 1);

    const auto lines = server.LogLines();
    EXPECT_GE(lines.size(), 4u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(guest), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace qel::test
