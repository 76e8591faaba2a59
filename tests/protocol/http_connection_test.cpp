/*
 * Drives real HTTP exchanges between the client's connection and a gateway on a loopback port, and
 * checks the request that arrives, the result code the caller gets and what is logged. A test
 * first sets the gateway's answer, then sends through the communicator and pumps the loop until
 * the task is done. The answer functions run on the gateway's side, where AnswerWith builds a
 * reply frame from the id of the request just received. One test calls the connection directly to
 * count its callbacks.
 */
#include "protocol/http_connection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/base64.h"
#include "platform/log.h"
#include "protocol/communicator.h"
#include "protocol/memory_stream.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pr_buy_shop_product.h"
#include "protocol/message/pr_login.h"
#include "transport_fixture.h"

namespace qel {
namespace {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Pellan::Core::Message::MessageList;
using Pellan::Core::Message::MessagePtr;
using Pellan::Core::Message::Packet;
using Pellan::Core::Message::PacketType;
using Pellan::Core::Message::Reply;
using Answer = test::LoopbackGateway::Answer;
using Received = test::LoopbackGateway::Received;

constexpr const char* kLoginToken = "login-token-7f3a9c";
constexpr const char* kGuestToken = "guest-token-c41d0e";

// The gateway, loop, owner and client used below come from TransportFixture. Bases are built
// before members, so the gateway already has its port when the constructor asks for its address.
class HttpConnectionTest : public test::TransportFixture, public ::testing::Test {
  protected:
    HttpConnectionTest() {
        endPoint->gatewayUrl = gateway.Url();
        // The two trailing slashes are a test case of their own: GuestSignUp expects the path
        // /auth/signup, so they must not show up in the request.
        endPoint->guestAuthUrl = gateway.Url("/auth//");
        connection = std::make_shared<HttpConnection>(endPoint, owner, client, "Android", "1.4.16");
        communicator.SetPacketSender(connection);
    }

    // Sends one call through the communicator; the reply (or none) it ends with.
    std::optional<Reply> Send(MessagePtr message, int timeout = 10) {
        Communicator::Call call(std::move(message), std::nullopt, timeout);
        auto task = communicator.SendRequest(call);
        // EXPECT and not ASSERT, because the fatal assertions of GoogleTest cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(Pump([&] { return task.IsDone(); }));
        task.Result();
        return call.Reply();
    }

    MessagePtr Shop() {
        auto shop = std::make_shared<gcm::PqEnterShop>();
        shop->UcHash = std::vector<uint8_t>(32, 0xAB);
        shop->LoginToken = kLoginToken;
        return shop;
    }

    // A reply frame as the server writes it: for the request's id and keyed with it, unless told else.
    struct ReplyShape {
        // Runs last, after the type, id and code are set, so it can replace them as well as add
        // messages.
        std::function<void(Packet&)> fill;
        // Shifts the id inside the frame while the key stays right; keyOffset does the reverse.
        // Together they let a test break one of the two at a time.
        int idOffset = 0;
        int keyOffset = 0;
        // Goes into the JSON around the frame. The HTTP status of these answers stays 200.
        int status = 0;
        bool quoted = false;
    };
    void AnswerWith(ReplyShape shape) {
        // The shape is captured by value because the function is called when a request arrives,
        // after AnswerWith has returned.
        gateway.SetGatewayAnswer([this, shape](const Received& request) {
            Packet reply;
            reply.Type = PacketType::Reply;
            reply.RequestId = request.requestId + shape.idOffset;
            reply.ReplyCode = 1;
            if (shape.fill) shape.fill(reply);
            MemoryStream frame;
            // The key has to be set before Serialize, and anew for each reply, since the codec
            // keeps it and request ids differ.
            gateway.Codec().PacketSerializer().SetSerializeWrapKey(request.requestId + shape.keyOffset, false);
            gateway.Codec().PacketSerializer().Serialize(frame, reply);
            std::string text = Base64Encode(frame.Buffer());
            // Puts a backslash and a quote on both sides of the Base64 text. GatewayJson escapes
            // them once more, so they are still part of the string after the client has parsed the
            // JSON.
            if (shape.quoted) text = "\\\"" + text + "\\\"";
            return Answer{200, test::LoopbackGateway::GatewayJson(shape.status, text)};
        });
    }

    std::shared_ptr<test::FakeEndPoint> endPoint = std::make_shared<test::FakeEndPoint>();
    std::shared_ptr<HttpConnection> connection;
    Communicator communicator;
};

TEST_F(HttpConnectionTest, ExchangeRunsTheSameCodecOnBothSides) {
    AnswerWith({[](Packet& reply) {
        auto goods = std::make_shared<gcm::PrBuyShopProduct>();
        // Goods is optional: emplace creates the list, and the item is then added to it.
        goods->Goods.emplace().push_back({Vrel::PellanSupport::GameCommon::Data::GoodsType::Value, 1010001, 300});
        auto change = std::make_shared<gcm::PcUserContextChange>();
        change->UserContextChange = std::vector<uint8_t>{0x0A, 0x00};
        reply.Message = goods;
        reply.AdditionalMessages = MessageList{change};
    }});
    const MessagePtr shop = Shop();
    const auto reply = Send(shop);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Code, 1);
    EXPECT_EQ(reply->MessageName(), "PrBuyShopProduct");
    ASSERT_TRUE(reply->AdditionalMessages);
    ASSERT_EQ(reply->AdditionalMessages->size(), 1u);
    EXPECT_EQ(
        std::dynamic_pointer_cast<gcm::PcUserContextChange>(reply->AdditionalMessages->front())->UserContextChange,
        (std::vector<uint8_t>{0x0A, 0x00}));

    // Requests returns a copy, so it is kept in a local that outlives the reference taken below.
    const auto requests = gateway.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const Received& request = requests[0];
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.path, "/api/Android/46/0/request/" + std::to_string(request.requestId));
    // The client picks the id, so the test checks its range, both ends included. The same number
    // must appear in the path and inside the decoded frame.
    EXPECT_GE(request.requestId, 32767);
    EXPECT_LE(request.requestId, 65534);
    ASSERT_TRUE(request.packet);
    EXPECT_EQ(request.packet->Type, PacketType::Request);
    EXPECT_EQ(request.packet->RequestId, request.requestId);
    const auto received = std::dynamic_pointer_cast<gcm::PqEnterShop>(request.packet->Message);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->LoginToken, kLoginToken);
    EXPECT_EQ(received->UcHash, std::dynamic_pointer_cast<gcm::PqEnterShop>(shop)->UcHash);
}

// Every way an exchange can go wrong ends with a result code on the call (or with none, which the
// request channel turns into -108), never with an error, and no token reaches the log.
TEST_F(HttpConnectionTest, FailuresEndWithTheirResultCodes) {
    // Must exist before the first exchange, since the token check at the end covers the lines of
    // all the cases.
    platform::LogCapture log;
    // Puts both tokens into the reply, so refused frames as well as accepted ones carry something
    // that must not be logged.
    const auto tokens = [](Packet& reply) {
        auto login = std::make_shared<gcm::PrLogin>();
        login->LoginToken = kLoginToken;
        login->GuestAuthToken = kGuestToken;
        reply.Message = login;
    };
    const auto fixed = [this](Answer answer) {
        gateway.SetGatewayAnswer([answer](const Received&) { return answer; });
    };
    // The closing quote and brace are left off, so parsing fails on a text that contains the
    // token.
    const std::string guestJson = std::string(R"({"Status":0,"Reply":")") + kGuestToken;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // Empty means that the call ends without a reply, which differs from a reply with a
        // failure code.
        std::optional<int32_t> code;
    };
    const std::vector<Case> cases = {
        {"server error status",
         [&] {
             fixed({500, "{}"});
         },
         -108},
        {"redirect (not followed)",
         [&] {
             fixed({302, "{}"});
         },
         -108},
        {"negative Status",
         [&] {
             // There is no Reply here either, yet the code is not the -10004 of "no Reply" below:
             // a negative Status is judged first.
             fixed({200, R"({"Status":-3})"});
         },
         -30230},
        {"no Status",
         [&] {
             fixed({200, R"({"Reply":"AAAA"})"});
         },
         -10004},
        {"Status is text",
         [&] {
             fixed({200, R"({"Status":"0","Reply":"AAAA"})"});
         },
         -10004},
        {"not JSON, with a token in it",
         [&] {
             fixed({200, guestJson});
         },
         -10004},
        {"JSON array",
         [&] {
             fixed({200, "[1]"});
         },
         -10004},
        {"no Reply",
         [&] {
             fixed({200, R"({"Status":0})"});
         },
         -10004},
        {"Reply is a number",
         [&] {
             fixed({200, R"({"Status":0,"Reply":5})"});
         },
         -10004},
        {"Reply is not Base64",
         [&] {
             // The JSON itself is in order here, so the failure comes from the frame, and the call
             // ends without a code and not with -10004.
             fixed({200, R"({"Status":0,"Reply":"@@@@"})"});
         },
         std::nullopt},
        {"Reply keyed for another request",
         [&] {
             // The frame names the right request but is keyed with its id plus one. For request
             // 40000 the key is 40001.
             AnswerWith({tokens, 0, 1});
         },
         std::nullopt},
        {"Reply for another request id",
         [&] {
             // The reverse case: the key fits, but the frame says 40001 in answer to request
             // 40000.
             AnswerWith({tokens, 1, 0});
         },
         std::nullopt},
        {"quoted and escaped Reply",
         [&] {
             AnswerWith({tokens, 0, 0, 0, true});
         },
         1},
        {"Status positive",
         [&] {
             // A positive Status is no failure, and it does not become the result: the code is the
             // 1 from the frame, not 7.
             AnswerWith({tokens, 0, 0, 7});
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        std::optional<Reply> reply;
        ASSERT_NO_THROW(reply = Send(Shop()));
        // Stops the test on a mismatch, so the expected code read below is present whenever a
        // reply is.
        ASSERT_EQ(reply.has_value(), c.code.has_value());
        if (reply) {
            EXPECT_EQ(reply->Code, *c.code);
            if (*c.code != 1) {
                EXPECT_FALSE(reply->Message);
            }
        }
    }
    for (const std::string& line : log.Texts()) {
        EXPECT_EQ(line.find(kLoginToken), std::string::npos) << line;
        EXPECT_EQ(line.find(kGuestToken), std::string::npos) << line;
    }
    // Without a single captured line the loop above would pass while checking nothing.
    EXPECT_FALSE(log.Texts().empty());
}

// The id decides whether a frame belongs to the call, not its type. AnswerWith sets code 1, but
// with the type changed to Request the caller sees 0.
TEST_F(HttpConnectionTest, ReplyFrameOfTypeRequestWithTheRightIdIsAccepted) {
    AnswerWith({[](Packet& reply) { reply.Type = PacketType::Request; }});
    const auto reply = Send(Shop());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Code, 0);
}

TEST_F(HttpConnectionTest, TimeoutAndRefusedConnectionSendNothingBack) {
    // The last value is hang: the gateway holds the answer back until it is closed, so the timeout
    // alone can end this call.
    gateway.SetGatewayAnswer([](const Received&) { return Answer{200, "{}", "application/json", true}; });
    Communicator::Call call(Shop(), std::nullopt, /*timeout=*/1);
    auto task = communicator.SendRequest(call);
    // With a timeout of 1 the call must still be open after 55 frames and be over after 75, which
    // leaves some slack around the limit.
    loop.RunFrames(55);
    EXPECT_FALSE(task.IsDone());
    loop.RunFrames(20);
    ASSERT_TRUE(task.IsDone());
    ASSERT_TRUE(call.Reply());
    EXPECT_EQ(call.Reply()->Code, -108);

    // The same connection object picks up the new address, as it reads the end point again for
    // later requests.
    endPoint->gatewayUrl = "http://127.0.0.1:" + std::to_string(test::ClosedPort());
    const auto refused = Send(Shop());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Code, -108);

    // An end point without a gateway gives a path without a host, which the client refuses.
    endPoint->gatewayUrl.reset();
    EXPECT_EQ(connection->RequestUrl(40000), "/api/Android/46/0/request/40000");
    const auto noGateway = Send(Shop());
    ASSERT_TRUE(noGateway);
    EXPECT_EQ(noGateway->Code, -108);
}

// Calls the connection without the communicator, so the test sees the raw callback. Stopping the
// owner's tasks must run it at once with no packet, and later frames must not run it again.
TEST_F(HttpConnectionTest, StoppedExchangeStillAnswersOnce) {
    gateway.SetGatewayAnswer([](const Received&) { return Answer{200, "{}", "application/json", true}; });
    int answers = 0;
    Packet request;
    request.Type = PacketType::Request;
    request.RequestId = 40000;
    connection->Request(request, [&](std::optional<Packet> answer) {
        ++answers;
        EXPECT_FALSE(answer);
    });
    loop.RunFrames(3);
    // The exchange has to be still under way here; otherwise stopping it would prove nothing.
    EXPECT_EQ(answers, 0);
    owner.StopAllTasks();
    EXPECT_EQ(answers, 1);
    loop.RunFrames(3);
    EXPECT_EQ(answers, 1);
}

TEST_F(HttpConnectionTest, GuestSignUp) {
    struct Case {
        Answer answer;
        bool success;
        // Holds the expected token on success and the expected error text on failure. Success with
        // no text means an answer in valid JSON that has no token, which is not treated as an
        // error.
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {{200, std::string(R"({"token":")") + kGuestToken + "\"}"}, true, kGuestToken},
        {{200, R"({"other":1})"}, true, std::nullopt},
        {{404, std::string(R"({"token":")") + kGuestToken + "\"}"}, false, "HTTP/1.1 404 Not Found"},
        {{200, std::string(R"({"token":")") + kGuestToken}, false, "the answer is not JSON"},
    };
    platform::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.body);
        gateway.SetSignUpAnswer(c.answer);
        auto task = communicator.SignUp();
        ASSERT_TRUE(Pump([&] { return task.IsDone(); }));
        // Refers to the result held by the task, so the task must stay in scope while it is used.
        const SignUpResult& result = task.Result();
        EXPECT_EQ(result.Succeeded(), c.success);
        if (c.success) {
            EXPECT_EQ(result.Token(), c.text);
            EXPECT_EQ(result.Error(), "");
        } else {
            EXPECT_EQ(result.Token(), std::nullopt);
            EXPECT_EQ(result.Error(), c.text);
        }
    }
    const auto requests = gateway.Requests();
    // One request per case: neither the 404 nor the broken JSON makes the client try again.
    ASSERT_EQ(requests.size(), cases.size());
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/auth/signup");
    EXPECT_EQ(requests[0].version, "1.4.16");
    for (const std::string& line : log.Texts()) EXPECT_EQ(line.find(kGuestToken), std::string::npos) << line;
}

}  // namespace
}  // namespace qel
