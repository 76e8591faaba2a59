#pragma once

// A server with the packed sample content, a client, and one guest account whose copy the test
// keeps the way the client keeps its account: every change the server sends is applied to it
// with the client's own code. MirrorsServer() then holds when the server's copy (read through a
// new login) is byte for byte the client's, which is what the hashes of later requests rely on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/digest.h"
#include "support/server_process.h"
#include "test_client.h"
#include "userdata/user_context_io.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::test {

inline std::vector<uint8_t> HashBytes(const platform::crypto::Sha256Digest& digest) {
    return {digest.begin(), digest.end()};
}

class AccountFixture : public ::testing::Test {
  protected:
    static constexpr int32_t kOk = 1;

    static std::string Settings(int gemEvent) {
        return R"({"newAccount": {"scenarios": [1080001], "characters": [1060001], "gemEvent": )" +
               std::to_string(gemEvent) + R"(, "fateLevel": 1}})";
    }

    explicit AccountFixture(int gemEvent = 100)
        : server(ServerProcess::Options().WithSettings(Settings(gemEvent)).WithAssets(RequireAssets())),
          client(server.Port()) {}

    static std::filesystem::path RequireAssets() {
        const auto assets = ServerProcess::PackedAssets();
        if (!assets) throw std::runtime_error("the build did not pack the sample content (qel_content)");
        return *assets;
    }

    void SetUp() override {
        ASSERT_TRUE(client.LoadServiceConfig());
        const auto token = client.SignUp();
        ASSERT_TRUE(token);
        guest = *token;
        const Login login = client.LoginGuest(guest);
        ASSERT_EQ(login.code, kOk);
        ASSERT_TRUE(login.Complete());
        loginToken = *login.reply->LoginToken;
        account = login.account;
    }

    // Sends a session request and applies the account changes of its reply to the copy; the reply
    // code, or -108 without a reply.
    int32_t Send(std::shared_ptr<Message::SessionMessageBase> request) {
        last = client.SendSession(std::move(request), loginToken);
        if (!last) return -108;
        client.ApplyChanges(account, *last);
        return last->Code;
    }

    bool Changed() const { return last && last->AdditionalMessages && !last->AdditionalMessages->empty(); }

    std::vector<uint8_t> ServerBytes() {
        const Login login = client.LoginGuest(guest);
        return login.account ? Vrel::UserContextIO::SaveToBytes(login.account.get()) : std::vector<uint8_t>{};
    }

    void ExpectMirrorsServer() { EXPECT_EQ(Vrel::UserContextIO::SaveToBytes(account.get()), ServerBytes()); }

    ServerProcess server;
    TestClient client;
    std::string guest;
    std::string loginToken;
    std::shared_ptr<Account> account;
    std::optional<Pellan::Core::Message::Reply> last;
};

}  // namespace qel::test
