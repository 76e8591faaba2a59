/*
 * Exercises the request channel behind G::ChannelSend and G::ChannelReserve with a fake
 * communicator in place of the network. The channel admits a call, queues it or refuses it, and
 * the fake records what reaches it and answers when the test allows. Messages in the reply then go
 * one by one to the caller's handler and, unless that takes them, to the game component. Handler
 * and component write into one journal, which shows the order. The fixture puts all parts into G
 * before a test sends anything.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application_component.h"
#include "app/g.h"
#include "app/game_component.h"
#include "app_fixture.h"
#include "protocol/sign_up_result.h"
#include "data/pellan_support/result_code.h"
#include "platform/ui/node.h"
#include "protocol/communicator.h"
#include "protocol/message/pc_first.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pq_login.h"
#include "protocol/message/pr_login.h"

namespace qel {
namespace {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Pellan::Core::Message::MessageList;
using Pellan::Core::Message::MessagePtr;
using Pellan::Core::Message::Reply;
using platform::Task;
using Vrel::PellanSupport::GameCommon::Data::ResultCode;

// The tests see both codes on calls that got no reply packet, so it is the client side that fills
// them in.
constexpr int32_t kQueueFull = static_cast<int32_t>(ResultCode::RequestQueueFull);
constexpr int32_t kSendFail = static_cast<int32_t>(ResultCode::ClientSendFail);

// Answers each request with the reply the test chose, when the test lets it.
class FakeCommunicator final : public ICommunicator {
  public:
    std::string name = "Localhost";
    bool hold = false;
    // While hold is set, the nth request is answered once this reaches n. With released at 1 the
    // first request finishes and a second would still wait.
    size_t released = 0;
    std::function<std::optional<Reply>(const ICall&)> answer = [](const ICall&) { return Reply(1); };
    // Plain pointers, used to compare identity and order. The tests keep the calls alive through
    // their own shared pointers.
    std::vector<const ICall*> sent;
    // One entry per request, taken at the moment of sending, so a token that changes later does
    // not alter it.
    std::vector<std::optional<std::string>> tokens;

    const std::string& EndPointName() const override { return name; }
    void SetPacketSender(std::shared_ptr<IPacketSender>) override {}
    Task<SignUpResult> SignUp() override { co_return SignUpResult::Failure("not used"); }
    Task<void> SendRequest(ICall& call) override {
        sent.push_back(&call);
        // A message that is not a session message records no token, which looks the same as a
        // session message whose token is unset.
        const auto* session = dynamic_cast<const gcm::SessionMessageBase*>(call.Message().get());
        tokens.push_back(session != nullptr ? session->LoginToken : std::nullopt);
        // The position is fixed before suspending, because sent can grow while this request waits.
        // It counts from 1, as the call has already been added.
        const size_t index = sent.size();
        co_await platform::Until([this, index] { return !hold || released >= index; });
        // An answer without a value stands for a request that came back without a reply packet.
        call.SetReply(answer(call));
    }
};

// Writes who saw which message into a shared log; completes at once or when released.
struct Journal {
    std::vector<std::string> entries;
    std::vector<std::function<void()>> pending;
    void ReleaseAll() {
        // The list is moved out before any callback runs, since a completion may lead to the next
        // message and add a new entry while the loop is going. The clear puts the moved-from
        // vector into a known empty state.
        auto all = std::move(pending);
        pending.clear();
        for (auto& done : all) done();
    }
};

// Replaces the handling step of the real component, so a message is recorded instead of changing
// tokens or accounts. The journal pointer must be set before the first message arrives.
class RecordingGame final : public GameComponent {
  public:
    Journal* journal = nullptr;
    bool holdCompletion = false;

  protected:
    bool Dispatch(const MessagePtr& message, std::function<void()>& onComplete) override {
        journal->entries.push_back("game:" + Pellan::Core::Message::GetMessageName(message.get()));
        if (holdCompletion) {
            // Moving the callback out leaves the message open until the test calls ReleaseAll. The
            // result is still true: taking a message and completing it are separate matters.
            journal->pending.push_back(std::move(onComplete));
        } else {
            onComplete();
        }
        return true;
    }
};

class RecordingHandler final : public IMessageHandler {
  public:
    // The flag decides the return value and nothing else: the completion runs either way, so a
    // handler that declines does not hold up the channel.
    RecordingHandler(Journal& journal, bool takes) : _journal(journal), _takes(takes) {}
    bool HandleMessage(const MessagePtr& message, std::function<void()> onComplete) override {
        _journal.entries.push_back("caller:" + Pellan::Core::Message::GetMessageName(message.get()));
        onComplete();
        return _takes;
    }

  private:
    // A reference, so the journal has to outlive the handler. Both are tied to the fixture or to
    // the test body.
    Journal& _journal;
    bool _takes;
};

// The message may be null. That makes a call which can hold a reserved place and later give it up.
std::shared_ptr<Communicator::Call> MakeCall(MessagePtr message) {
    return std::make_shared<Communicator::Call>(std::move(message), std::nullopt, 10);
}

class RequestChannelTest : public testing::AppTest {
  protected:
    RequestChannelTest() {
        platform::ui::Node& root = platform::ui::Node::Create("Globals");
        app = &root.AddComponent<ApplicationComponent>();
        game = &root.AddComponent<RecordingGame>();
        // Set before the component becomes reachable through G, because Dispatch uses the pointer
        // without testing it.
        game->journal = &journal;
        G::SetApplicationComponent(app);
        G::SetGameComponent(game);
        G::SetComm(&comm);
    }

    // Gives no value for a call without a reply, so a missing reply cannot be mistaken for a code.
    std::optional<int32_t> CodeOf(const std::shared_ptr<Communicator::Call>& call) {
        if (!call->Reply()) return std::nullopt;
        return call->Reply()->Code;
    }

    FakeCommunicator comm;
    Journal journal;
    ApplicationComponent* app = nullptr;
    RecordingGame* game = nullptr;
};

// The first call is held inside the communicator. The second is refused during its own
// ChannelSend, with no frame stepped in between, and it is neither queued nor passed on: the
// communicator has seen one request at the end.
TEST_F(RequestChannelTest, ASecondUnreservedSendIsRefusedWhileTheFirstIsInFlight) {
    comm.hold = true;
    auto first = MakeCall(std::make_shared<gcm::PqEnterShop>());
    auto second = MakeCall(std::make_shared<gcm::PqEnterShop>());
    Task<void> sendingFirst = G::ChannelSend(first);
    ui.StepFrames(1);
    Task<void> sendingSecond = G::ChannelSend(second);

    EXPECT_TRUE(sendingSecond.IsDone());
    EXPECT_EQ(CodeOf(second), kQueueFull);
    EXPECT_FALSE(app->IsQueued(*second));
    EXPECT_FALSE(sendingFirst.IsDone());

    // Lets request number 1 go, which is the only one recorded.
    comm.released = 1;
    ASSERT_TRUE(ui.StepUntil([&] { return sendingFirst.IsDone(); }, 10));
    EXPECT_EQ(CodeOf(first), 1);
    EXPECT_EQ(comm.sent.size(), 1u);
    EXPECT_FALSE(app->IsChannelBusy());
}

// Places are given out by ChannelReserve, not by ChannelSend. Reserved as a, b, c and sent as c,
// a, b, the communicator gets a and then c. The call b has no message, so it merely frees its
// place; without that step c would wait behind it for good.
TEST_F(RequestChannelTest, ReservedCallsGoInReservationOrderAndAnEmptyOneReleasesItsPlace) {
    auto a = MakeCall(std::make_shared<gcm::PqEnterShop>());
    auto b = MakeCall(nullptr);  // reserved, then found unneeded
    auto c = MakeCall(std::make_shared<gcm::PqEnterShop>());
    G::ChannelReserve(a);
    G::ChannelReserve(b);
    G::ChannelReserve(c);
    G::ChannelReserve(a);  // already queued: kept once
    EXPECT_EQ(app->QueuedCallCount(), 3u);

    // An unreserved call is refused while reservations wait.
    auto stranger = MakeCall(std::make_shared<gcm::PqEnterShop>());
    Task<void> refused = G::ChannelSend(stranger);
    EXPECT_EQ(CodeOf(stranger), kQueueFull);

    // c waits for a and b even though it was sent first.
    Task<void> sendingC = G::ChannelSend(c);
    // Several frames pass to show that c is really waiting and not just slow to start.
    ui.StepFrames(3);
    EXPECT_FALSE(sendingC.IsDone());
    EXPECT_TRUE(comm.sent.empty());

    Task<void> sendingA = G::ChannelSend(a);
    Task<void> sendingB = G::ChannelSend(b);
    ASSERT_TRUE(ui.StepUntil([&] { return sendingC.IsDone(); }, 20));
    EXPECT_TRUE(sendingA.IsDone());
    EXPECT_TRUE(sendingB.IsDone());
    // Two requests for three reserved calls, because b does not reach the communicator.
    ASSERT_EQ(comm.sent.size(), 2u);
    EXPECT_EQ(comm.sent[0], a.get());
    EXPECT_EQ(comm.sent[1], c.get());
    EXPECT_FALSE(b->Reply().has_value()) << "a call without a message leaves without a reply";
    EXPECT_EQ(app->QueuedCallCount(), 0u);
}

// A missing communicator and a missing reply packet both end in the send-fail code, while a code
// that comes with a reply, here -104, is kept unchanged. In each case the channel has to be free
// afterwards, or the next round would be refused.
TEST_F(RequestChannelTest, FailuresOfTheChannelItself) {
    struct Case {
        const char* name;
        bool withComm;
        std::function<std::optional<Reply>(const ICall&)> answer;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"no communicator", false, nullptr, kSendFail},
        {"no reply packet", true, [](const ICall&) { return std::optional<Reply>(); }, kSendFail},
        {"a transport error code", true, [](const ICall&) { return std::optional<Reply>(Reply(-104)); }, -104},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the communicator anew each round, so the null of the first case does not carry
        // over.
        G::SetComm(c.withComm ? &comm : nullptr);
        // The first case has no answer of its own, as nothing is asked of the communicator there.
        if (c.answer) comm.answer = c.answer;
        journal.entries.clear();
        auto call = MakeCall(std::make_shared<gcm::PqEnterShop>());
        Task<void> sending = G::ChannelSend(call, std::make_shared<RecordingHandler>(journal, false));
        ASSERT_TRUE(ui.StepUntil([&] { return sending.IsDone(); }, 10));
        EXPECT_EQ(CodeOf(call), c.expected);
        EXPECT_TRUE(journal.entries.empty()) << "no handler runs without a reply message";
        EXPECT_FALSE(app->IsChannelBusy());
    }
}

// The reply message comes first, then the additional ones in list order. For each, the caller's
// handler runs before the game component, and the following message waits until the component has
// completed the current one.
TEST_F(RequestChannelTest, ReplyMessagesReachTheHandlersInOrderEachCompletedBeforeTheNext) {
    comm.answer = [](const ICall&) {
        MessageList more{std::make_shared<gcm::PcUserContextChange>(), std::make_shared<gcm::PcFirst>()};
        return std::optional<Reply>(Reply(1, std::make_shared<gcm::PrLogin>(), more));
    };
    game->holdCompletion = true;
    auto call = MakeCall(std::make_shared<gcm::PqLogin>());
    Task<void> sending = G::ChannelSend(call, std::make_shared<RecordingHandler>(journal, false));
    ui.StepFrames(3);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"caller:PrLogin", "game:PrLogin"}))
        << "the next message waits for the game component's completion";
    // One release completes just the message that is open, so three messages need three releases.
    // The frames in between let the channel deliver the next one, whose completion is then pending
    // in its turn.
    journal.ReleaseAll();
    ui.StepFrames(2);
    journal.ReleaseAll();
    ui.StepFrames(2);
    journal.ReleaseAll();
    ASSERT_TRUE(ui.StepUntil([&] { return sending.IsDone(); }, 10));
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"caller:PrLogin", "game:PrLogin", "caller:PcUserContextChange",
                                        "game:PcUserContextChange", "caller:PcFirst", "game:PcFirst"}));
}

// All three rounds get the same single reply message. The handler's return value makes the
// difference: false passes PrLogin on to the game component, true ends it there, and without a
// handler the component gets it directly.
TEST_F(RequestChannelTest, TheCallersHandlerDecidesWhetherTheGameComponentSeesAMessage) {
    comm.answer = [](const ICall&) { return std::optional<Reply>(Reply(1, std::make_shared<gcm::PrLogin>())); };
    struct Case {
        const char* name;
        std::shared_ptr<IMessageHandler> handler;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"no handler", nullptr, {"game:PrLogin"}},
        {"a handler that declines",
         std::make_shared<RecordingHandler>(journal, false),
         {"caller:PrLogin", "game:PrLogin"}},
        {"a handler that takes", std::make_shared<RecordingHandler>(journal, true), {"caller:PrLogin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handlers were built with the fixture's journal, so entries of the previous round
        // have to go first.
        journal.entries.clear();
        auto call = MakeCall(std::make_shared<gcm::PqLogin>());
        Task<void> sending = G::ChannelSend(call, c.handler);
        ASSERT_TRUE(ui.StepUntil([&] { return sending.IsDone(); }, 10));
        EXPECT_EQ(journal.entries, c.expected);
    }
}

// The test puts no token on any message. The channel adds the one the game component holds when a
// session request is sent: none for the first, "token-2" for the second. The login goes out last,
// while a token is held, so its empty entry shows that it was passed over and not sent too early.
TEST_F(RequestChannelTest, SessionRequestsCarryTheLatestLoginTokenOthersAreLeftAlone) {
    auto before = MakeCall(std::make_shared<gcm::PqEnterShop>());
    Task<void> one = G::ChannelSend(before);
    ASSERT_TRUE(ui.StepUntil([&] { return one.IsDone(); }, 10));

    game->SetLoginToken("token-2");
    auto login = std::make_shared<gcm::PqLogin>();
    auto after = MakeCall(std::make_shared<gcm::PqEnterShop>());
    auto loginCall = MakeCall(login);
    Task<void> two = G::ChannelSend(after);
    ASSERT_TRUE(ui.StepUntil([&] { return two.IsDone(); }, 10));
    Task<void> three = G::ChannelSend(loginCall);
    ASSERT_TRUE(ui.StepUntil([&] { return three.IsDone(); }, 10));

    ASSERT_EQ(comm.tokens.size(), 3u);
    EXPECT_EQ(comm.tokens[0], std::nullopt);
    EXPECT_EQ(comm.tokens[1], std::optional<std::string>("token-2"));
    EXPECT_EQ(comm.tokens[2], std::nullopt);
}

TEST_F(RequestChannelTest, TheExchangeCompletesWhenTheCallerGoesAway) {
    comm.hold = true;
    auto call = MakeCall(std::make_shared<gcm::PqEnterShop>());
    {
        Task<void> sending = G::ChannelSend(call);
        // Lets the request reach the communicator, where it is held, before the caller's task is
        // destroyed at the end of this scope.
        ui.StepFrames(1);
    }  // the caller's task is gone
    // The answer arrives when no caller is left to wait for it. The exchange must not depend on
    // the caller's task, or the call would stay without a reply and the channel would remain busy
    // for later requests.
    comm.released = 1;
    ui.StepFrames(3);
    EXPECT_EQ(CodeOf(call), 1);
    EXPECT_FALSE(app->IsChannelBusy());
}

}  // namespace
}  // namespace qel
