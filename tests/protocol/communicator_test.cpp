/*
 * Checks how a communicator sends a request through a packet sender, waits for the answer and
 * stores it in the call. A fake sender records the requests and either answers through a hook or
 * keeps the callbacks, so a test decides when an answer comes and what it holds. The frame loop
 * moves waiting tasks on, and an answer counts as the reply only if it carries the id of the
 * request. Other tests cover senders that throw or are absent, and signing up.
 */
#include "protocol/communicator.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/random_utility.h"
#include "data/pellan_support/result_code.h"
#include "platform/task/frame_loop.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pr_buy_shop_product.h"
#include "support/scripted_random_generator.h"

namespace qel {
namespace {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Pellan::Core::Message::MessagePtr;
using Pellan::Core::Message::Packet;
using Pellan::Core::Message::PacketType;

class FakeSender final : public IPacketSender {
  public:
    // Answers at once unless a test holds the answer back.
    std::function<void(const Packet& request, ResponseCallback& respond)> onRequest;
    std::vector<Packet> requests;
    // Filled only while onRequest is empty, so its positions match those in requests only if no
    // earlier request went to the hook.
    std::vector<ResponseCallback> held;
    // Starts at a value no test passes, so a timeout that was never set is visible.
    int32_t timeout = -1;
    std::string name = "Localhost";

    platform::Task<SignUpResult> SignUp() override { co_return SignUpResult::Success("guest"); }
    void Request(const Packet& request, ResponseCallback onResponse) override {
        // Recorded before the hook runs, so a request is on the list even when the hook throws.
        requests.push_back(request);
        if (onRequest) {
            onRequest(request, onResponse);
        } else {
            held.push_back(std::move(onResponse));
        }
    }
    void SetTimeout(int32_t seconds) override { timeout = seconds; }
    const std::string& EndPointName() const override { return name; }
};

// Copies the request's id, because the communicator matches answers by it. Tests that need a stale
// answer change the id afterwards.
Packet ReplyTo(const Packet& request, int32_t code, MessagePtr message = nullptr) {
    Packet reply;
    reply.Type = PacketType::Reply;
    reply.RequestId = request.RequestId;
    reply.ReplyCode = code;
    reply.Message = std::move(message);
    return reply;
}

class CommunicatorTest : public ::testing::Test {
  protected:
    // The scope is built from the loop, so loop must be declared before it and is destroyed after
    // it. The sender is shared with the communicator, which lets a test change the hook after this
    // line.
    CommunicatorTest() : scope(loop) { communicator.SetPacketSender(sender); }

    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope;
    std::shared_ptr<FakeSender> sender = std::make_shared<FakeSender>();
    Communicator communicator;
    MessagePtr shop = std::make_shared<gcm::PqEnterShop>();
};

TEST_F(CommunicatorTest, AnAnswerGivenAtOnceCostsNoFrame) {
    const auto goods = std::make_shared<gcm::PrBuyShopProduct>();
    sender->onRequest = [&](const Packet& request, IPacketSender::ResponseCallback& respond) {
        respond(ReplyTo(request, 1, goods));
    };
    Communicator::Call call(shop, std::nullopt, 10);
    auto task = communicator.SendRequest(call);
    // Done without a single RunFrames: the answer came inside Request, so the task never had to
    // wait.
    EXPECT_TRUE(task.IsDone());
    ASSERT_TRUE(call.Reply());
    EXPECT_EQ(call.Reply()->Code, 1);
    EXPECT_EQ(call.Reply()->Message, goods);
    // The last argument of the call reaches the sender as its timeout.
    EXPECT_EQ(sender->timeout, 10);
    ASSERT_EQ(sender->requests.size(), 1u);
    EXPECT_EQ(sender->requests[0].Type, PacketType::Request);
    EXPECT_EQ(sender->requests[0].Message, shop);
    EXPECT_EQ(communicator.EndPointName(), "Localhost");
}

TEST_F(CommunicatorTest, WaitsFrameByFrameForALateAnswer) {
    Communicator::Call call(shop, std::nullopt, 5);
    auto task = communicator.SendRequest(call);
    loop.RunFrames(3);
    EXPECT_FALSE(task.IsDone());
    ASSERT_EQ(sender->held.size(), 1u);
    // The packet type of the answer plays no part; its request id does.
    Packet answer = ReplyTo(sender->requests[0], 7);
    answer.Type = PacketType::Request;
    // The answer arrives between two frames; one more frame is enough for the waiting task to
    // finish.
    sender->held[0](answer);
    loop.RunFrames(1);
    EXPECT_TRUE(task.IsDone());
    ASSERT_TRUE(call.Reply());
    EXPECT_EQ(call.Reply()->Code, 7);
}

TEST_F(CommunicatorTest, OnlyTheAnswerToThisRequestBecomesItsReply) {
    sender->onRequest = [](const Packet& request, IPacketSender::ResponseCallback& respond) {
        Packet stale = ReplyTo(request, 1);
        // One below the id just sent. Such an answer still ends the wait, but the call stays
        // without a reply.
        stale.RequestId = request.RequestId - 1;
        respond(stale);
    };
    Communicator::Call call(shop, std::nullopt, 5);
    auto task = communicator.SendRequest(call);
    EXPECT_TRUE(task.IsDone());
    EXPECT_FALSE(call.Reply());

    // An answer without a packet ends the call in the same way.
    sender->onRequest = [](const Packet&, IPacketSender::ResponseCallback& respond) { respond(std::nullopt); };
    auto none = communicator.SendRequest(call);
    EXPECT_FALSE(call.Reply());
}

TEST_F(CommunicatorTest, ACallSentAgainStartsWithoutItsPreviousReply) {
    sender->onRequest = [](const Packet& request, IPacketSender::ResponseCallback& respond) {
        respond(ReplyTo(request, 1));
    };
    Communicator::Call call(shop, std::nullopt, 5);
    auto first = communicator.SendRequest(call);
    ASSERT_TRUE(call.Reply());

    // Without the hook the sender keeps the callback, so the second exchange stays open while the
    // reply is checked.
    sender->onRequest = nullptr;
    auto second = communicator.SendRequest(call);
    EXPECT_FALSE(call.Reply());  // not the first exchange's reply while the second is on its way
    // The second request is requests[1], but its callback is held[0], since the hook answered the
    // first one.
    Packet stale = ReplyTo(sender->requests[1], 1);
    // Flipping the lowest bit always gives another id: 40000 becomes 40001 and 40001 becomes
    // 40000.
    stale.RequestId ^= 1;
    sender->held[0](stale);
    loop.RunFrames(1);
    EXPECT_TRUE(second.IsDone());
    EXPECT_FALSE(call.Reply());
}

TEST_F(CommunicatorTest, RequestIdsSpan32767To65534) {
    auto scripted = std::make_shared<ScriptedRandomGenerator>();
    scripted->Ints({32767, 65534});
    // The generator is shared by everything that uses RandomUtility, so the previous one is kept
    // and put back.
    const auto previous = RandomUtility::SetGenerator(scripted);
    sender->onRequest = [](const Packet& request, IPacketSender::ResponseCallback& respond) {
        respond(ReplyTo(request, 1));
    };
    Communicator::Call call(shop, std::nullopt, 5);
    auto first = communicator.SendRequest(call);
    auto second = communicator.SendRequest(call);
    // Put back before the first ASSERT, which could leave the test early. Both ids are drawn by
    // then, because each request was sent inside SendRequest.
    RandomUtility::SetGenerator(previous);
    ASSERT_EQ(sender->requests.size(), 2u);
    EXPECT_EQ(sender->requests[0].RequestId, 32767);
    EXPECT_EQ(sender->requests[1].RequestId, 65534);
    // Both draws ask for 32767 to 65535 with the upper end left out, so 65534 is the highest id.
    EXPECT_EQ(scripted->IntDraws(), (std::vector<ScriptedRandomGenerator::IntDraw>{{32767, 65535}, {32767, 65535}}));
}

TEST_F(CommunicatorTest, TransportTroubleNeverRaises) {
    // An answer that comes after the waiting task is gone is dropped.
    {
        // The call outlives the task: the inner braces end the task while the sender still holds
        // its callback, and that callback must then leave the call alone.
        Communicator::Call call(shop, std::nullopt, 5);
        { auto task = communicator.SendRequest(call); }
        sender->held.at(0)(ReplyTo(sender->requests.at(0), 1));
        EXPECT_FALSE(call.Reply());
    }
    // A sender that throws ends the call without a reply.
    sender->onRequest = [](const Packet&, IPacketSender::ResponseCallback&) { throw std::runtime_error("down"); };
    Communicator::Call call(shop, std::nullopt, 5);
    auto task = communicator.SendRequest(call);
    EXPECT_TRUE(task.IsDone());
    EXPECT_FALSE(call.Reply());

    // Without a sender the call ends with ClientSendFail.
    Communicator alone;
    // The same call is used again: it had no reply after the throwing sender, so the code found
    // below was made by the communicator itself.
    auto lonely = alone.SendRequest(call);
    EXPECT_TRUE(lonely.IsDone());
    ASSERT_TRUE(call.Reply());
    EXPECT_EQ(call.Reply()->Code,
              static_cast<int32_t>(Vrel::PellanSupport::GameCommon::Data::ResultCode::ClientSendFail));
    EXPECT_THROW(alone.EndPointName(), InvalidOperationError);
}

TEST_F(CommunicatorTest, SignUpAnswersWithTheSendersResult) {
    auto task = communicator.SignUp();
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Result().Succeeded());
    EXPECT_EQ(task.Result().Token(), "guest");
    EXPECT_EQ(task.Result().Error(), "");

    Communicator alone;
    auto lonely = alone.SignUp();
    ASSERT_TRUE(lonely.IsDone());
    // SignUp itself returns normally and its task is done; the exception comes out only when the
    // result is asked for. SendRequest differs: without a sender it gives a reply with an error
    // code.
    EXPECT_THROW(lonely.Result(), InvalidOperationError);
}

TEST_F(CommunicatorTest, ResetMessageLetsAReservedCallCarryAnotherRequest) {
    // A call may be made before its message is known; Message() is then empty until ResetMessage
    // fills it.
    Communicator::Call call(nullptr, std::nullopt, 5);
    EXPECT_FALSE(call.Message());
    call.ResetMessage(shop);
    EXPECT_EQ(call.Message(), shop);
}

}  // namespace
}  // namespace qel
