#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/stat.h>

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
        ASSERT_TRUE(login.Complete());
    }
    ASSERT_EQ(server.Stop(), 0);
    server.Start();
    TestClient client(server.Port());
    ASSERT_TRUE(client.LoadServiceConfig());
    EXPECT_EQ(client.SendSessionCode(EnterShop(*login.account), *login.reply->LoginToken), kOk)
        << "the login token survived";
    const Login again = client.LoginGuest(guest);
    ASSERT_EQ(again.code, kOk);
    ASSERT_TRUE(again.Complete());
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
            ASSERT_TRUE(login.Complete());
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
        ASSERT_TRUE(login.Complete());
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
    ASSERT_TRUE(login.Complete());
    const std::string token = *login.reply->LoginToken;
    ASSERT_EQ(client.SendSessionCode(EnterShop(*login.account), token), kOk);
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

TEST(Persistence, DatabaseFilesAreTheOwnersAloneWhateverTheUmask) {
    const mode_t previous = ::umask(022);
    ServerProcess server;
    ::umask(previous);
    httplib::Client http("127.0.0.1", server.Port());
    const auto signUp = http.Post("/signup", "Version=46", "application/x-www-form-urlencoded");
    ASSERT_TRUE(signUp);
    ASSERT_EQ(signUp->status, 200);

    const auto mode = [](const std::filesystem::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    };
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(mode(server.Database().string() + suffix), 0600);
    }

    // A directory the server makes for its database is private too; the run ends at the bind.
    const auto nested = server.Directory() / "made" / "here" / "server.db";
    const auto [status, output] =
        ServerProcess::RunToEnd({"--listen", "127.0.0.1:" + std::to_string(server.Port()), "--db", nested.string()});
    EXPECT_EQ(status, 2) << output;
    EXPECT_EQ(mode(server.Directory() / "made"), 0700);
    EXPECT_EQ(mode(nested.parent_path()), 0700);
    EXPECT_EQ(mode(nested), 0600);
}

}  // namespace
}  // namespace qel::test
