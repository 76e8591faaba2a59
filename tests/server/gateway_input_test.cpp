#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "protocol/connector.h"
#include "protocol/message/pc_first.h"
#include "protocol/message/pq_login.h"
#include "support/server_process.h"
#include "test_client.h"

namespace qel::test {
namespace {

namespace Core = Pellan::Core::Message;
namespace Message = Vrel::PellanSupport::GameCommon::Message;

constexpr int32_t kRequestId = 40001;

// The gateway's answer to a raw body: the HTTP status, "Status" and the decoded reply, if any.
struct RawAnswer {
    int http = 0;
    std::optional<int> status;
    std::optional<Core::Packet> reply;
};

class GatewayInputTest : public ::testing::Test {
  protected:
    RawAnswer Put(const std::string& body, const std::string& path = "/api/Android/46/0/request/40001") {
        RawAnswer answer;
        const auto result = http.Put(path, body, "text/plain");
        if (!result) return answer;
        answer.http = result->status;
        if (result->status != 200) return answer;
        const auto json = nlohmann::json::parse(result->body);
        answer.status = json.at("Status").get<int>();
        codec.ToPacket(kRequestId, json.at("Reply").get<std::string>(),
                       [&](Core::Packet packet) { answer.reply = std::move(packet); });
        return answer;
    }
    std::string Frame(Core::PacketType type, int32_t requestId, Core::MessagePtr message) {
        Core::Packet packet;
        packet.Type = type;
        packet.RequestId = requestId;
        packet.Message = std::move(message);
        return codec.ToBase64(packet);
    }
    static Core::MessagePtr Login() {
        auto login = std::make_shared<Message::PqLogin>();
        login->AuthType = Message::AuthType::Guest;
        login->AuthToken = std::string(64, '0');
        return login;
    }

    ServerProcess server{ServerProcess::Options().WithSettings(R"({"appVersionMin": 40, "appVersionMax": 46})")};
    httplib::Client http{"127.0.0.1", server.Port()};
    Connector codec;
};

TEST_F(GatewayInputTest, AnswersEveryMalformedRequestWithAnErrorReply) {
    struct Case {
        std::string name;
        std::string body;
        int32_t code;
    };
    const std::string good = Frame(Core::PacketType::Request, kRequestId, Login());
    std::string flipped = good;
    flipped[12] = flipped[12] == 'A' ? 'B' : 'A';
    const std::vector<Case> cases = {
        {"not Base64", "#!?", -10003},
        {"empty", "", -10003},
        {"a broken frame", flipped, -10003},
        {"a truncated frame", good.substr(0, 8), -10003},
        {"numbered for another request", Frame(Core::PacketType::Request, kRequestId + 1, Login()), -10003},
        {"a reply, not a request", Frame(Core::PacketType::Reply, kRequestId, Login()), -10003},
        {"no message", Frame(Core::PacketType::Request, kRequestId, nullptr), -102},
        {"a message nobody answers", Frame(Core::PacketType::Request, kRequestId, std::make_shared<Message::PcFirst>()),
         -103},
        {"a well-formed login of nobody", good, -30001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RawAnswer answer = Put(c.body);
        ASSERT_EQ(answer.http, 200);
        EXPECT_EQ(answer.status, 0);
        ASSERT_TRUE(answer.reply);
        EXPECT_EQ(answer.reply->Type, Core::PacketType::Reply);
        EXPECT_EQ(answer.reply->RequestId, kRequestId);
        EXPECT_EQ(answer.reply->ReplyCode, c.code);
    }
    EXPECT_EQ(server.Stop(), 0) << "still alive after all of it";
}

TEST_F(GatewayInputTest, RefusesBodiesOverOneMebibyteAndBadPaths) {
    EXPECT_EQ(Put(std::string((1 << 20) + 1, 'A')).http, 413);
    EXPECT_EQ(Put(Frame(Core::PacketType::Request, kRequestId, Login()), "/api/Android/46/0/request/x1").http, 400);
    EXPECT_EQ(Put("", "/api/Android/46/1/request/40001").http, 404);
    EXPECT_EQ(StatusOf(http.Get("/api/Android/46/0/request/40001")), 404);

    // Lines of answers the HTTP server makes itself come after the answer: all are in once it stopped.
    ASSERT_EQ(server.Stop(), 0);
    const auto lines = server.LogLines();
    const auto logged = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("unrouted PUT - code=- http=413"));
    EXPECT_TRUE(logged("unrouted GET - code=- http=404"));
    EXPECT_TRUE(logged("gateway PUT - code=- http=400"));
    EXPECT_TRUE(logged("error=requestId"));
}

TEST_F(GatewayInputTest, VersionsOutsideTheSettingsRangeGetANegativeStatus) {
    const std::string body = Frame(Core::PacketType::Request, kRequestId, Login());
    for (const char* version : {"39", "47", "x", "-1"}) {
        SCOPED_TRACE(version);
        const RawAnswer answer = Put(body, std::string("/api/Android/") + version + "/0/request/40001");
        EXPECT_EQ(answer.http, 200);
        EXPECT_EQ(answer.status, -1);
        EXPECT_FALSE(answer.reply);
    }
    EXPECT_EQ(Put(body, "/api/Android/40/0/request/40001").status, 0);
}

}  // namespace
}  // namespace qel::test
