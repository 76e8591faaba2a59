// The game component's server-message handlers: the login reply, the account snapshot and
// messages nobody handles.
#include "app/game_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/g.h"
#include "app_fixture.h"
#include "core/i_game_event_listener.h"
#include "core/i_parameterized_game_event_listener.h"
#include "platform/task/task_owner.h"
#include "platform/ui/node.h"
#include "protocol/message/pc_first.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pr_login.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_context_keeper.h"

namespace qel {
namespace {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Account = Vrel::PellanSupport::GameCommon::Model::TrackableUserContext;

// Implements both listener interfaces, so one object can be registered on channels with and
// without a parameter and keep a single total.
struct Counter final : IGameEventListener, IParameterizedGameEventListener {
    int raised = 0;
    void OnEventRaised() override { ++raised; }
    void OnEventRaised(const IGameEventParameter*) override { ++raised; }
};

class GameComponentTest : public testing::AppTest {
  protected:
    // The remote keeper is reached through G and outlives a test, so it is emptied here and again
    // in the destructor. Otherwise an account held by one test would be visible in the next.
    GameComponentTest() {
        platform::ui::Node& root = platform::ui::Node::Create("Globals");
        game = &root.AddComponent<GameComponent>();
        G::SetGameComponent(game);
        G::RemoteKeeper().SetTrackableUserContext(nullptr);
    }
    ~GameComponentTest() override { G::RemoteKeeper().SetTrackableUserContext(nullptr); }

    // Loads the three channels and counts every raise on them.
    void ListenToChannels() {
        bool loaded = false;
        // Loading finishes through a callback in a later frame or at once. The channels are
        // fetched after it has run, because the listener is registered on the loaded objects.
        game->LoadGameEventAssets({}, [&loaded] { loaded = true; });
        ASSERT_TRUE(ui.StepUntil([&loaded] { return loaded; }));
        game->DeprecatedUserChangeEvent()->RegisterListener(&counter);
        game->UserChangeEvent()->RegisterListener(&counter);
        game->StatisticsChangeEvent()->RegisterListener(&counter);
    }

    GameComponent* game = nullptr;
    Counter counter;
};

// The handler finishes inside HandleMessage: no frame is stepped before the checks. One component
// takes all three replies, so each must overwrite the last. The linked flag goes from false for
// Guest to true, and the missing token of the third reply replaces the empty text of the second.
TEST_F(GameComponentTest, TheLoginReplySetsTheTokenAndTheLinkedFlagAtOnce) {
    struct Case {
        gcm::AuthType with;
        std::optional<std::string> token;
        bool linked;
    };
    for (const Case& c : {Case{gcm::AuthType::Guest, "token-a", false}, Case{gcm::AuthType::GameCenter, "", true},
                          Case{gcm::AuthType::PlayGamesSignIn, std::nullopt, true}}) {
        auto reply = std::make_shared<gcm::PrLogin>();
        reply->WithAuthType = c.with;
        reply->LoginToken = c.token;
        int completed = 0;
        EXPECT_TRUE(game->HandleMessage(reply, [&completed] { ++completed; }));
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(game->HasLinkedAuth(), c.linked);
        EXPECT_EQ(game->LoginToken(), c.token);
    }
}

// The false result says the message was not taken, yet the completion still runs once. A sender
// that waits for completion before passing on the next message would otherwise wait forever.
TEST_F(GameComponentTest, AMessageWithoutAHandlerIsCompletedAndNotTaken) {
    int completed = 0;
    EXPECT_FALSE(game->HandleMessage(std::make_shared<gcm::PcFirst>(), [&completed] { ++completed; }));
    EXPECT_EQ(completed, 1);
}

// An empty byte list is a readable account and differs from having no bytes at all. Completion is
// 0 on return and 1 after one frame. The single counter listens on three channels, so one
// announcement on each gives 3.
TEST_F(GameComponentTest, ASnapshotReplacesTheAccountOneFrameLaterAndAnnouncesIt) {
    ListenToChannels();
    auto snapshot = std::make_shared<gcm::PcUserContextOverwrite>();
    snapshot->UserContext = std::vector<uint8_t>{};  // an empty account
    int completed = 0;
    ASSERT_TRUE(game->HandleMessage(snapshot, [&completed] { ++completed; }));
    EXPECT_EQ(completed, 0);
    ui.StepFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(G::RemoteKeeper().HasUserContext());
    EXPECT_EQ(counter.raised, 3);
}

// Bytes that do not read keep the account held and announce nothing; without bytes the
// message completes in its own frame.
TEST_F(GameComponentTest, ASnapshotThatDoesNotReadKeepsTheHeldAccount) {
    ListenToChannels();
    auto held = std::make_shared<Account>();
    G::RemoteKeeper().SetTrackableUserContext(held);
    struct Case {
        std::optional<std::vector<uint8_t>> bytes;
        // Frames to step before completion is due: 1 for bytes that have to be read, 0 when there
        // are none.
        int framesToComplete;
    };
    for (const Case& c : {Case{std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x07}, 1}, Case{std::nullopt, 0}}) {
        auto snapshot = std::make_shared<gcm::PcUserContextOverwrite>();
        snapshot->UserContext = c.bytes;
        int completed = 0;
        ASSERT_TRUE(game->HandleMessage(snapshot, [&completed] { ++completed; }));
        ui.StepFrames(c.framesToComplete);
        EXPECT_EQ(completed, 1);
        // The extra frames would expose a second completion or a late change of the account.
        ui.StepFrames(2);
        EXPECT_EQ(completed, 1);
        // Compares pointers, so an equal but newly built account would fail too.
        EXPECT_EQ(G::RemoteKeeper().TrackableUserContext(), held);
        EXPECT_EQ(counter.raised, 0);
    }
}

// An account is held, so the absent bytes are the one thing that leaves this change set with
// nothing to apply.
TEST_F(GameComponentTest, AChangeSetWithoutBytesCompletesInItsFrame) {
    G::RemoteKeeper().SetTrackableUserContext(std::make_shared<Account>());
    auto change = std::make_shared<gcm::PcUserContextChange>();
    int completed = 0;
    ASSERT_TRUE(game->HandleMessage(change, [&completed] { ++completed; }));
    EXPECT_EQ(completed, 1);
}

// A snapshot still being read when the component goes away completes its message.
TEST_F(GameComponentTest, AStoppedSnapshotStillCompletesItsMessage) {
    auto snapshot = std::make_shared<gcm::PcUserContextOverwrite>();
    snapshot->UserContext = std::vector<uint8_t>{};
    int completed = 0;
    ASSERT_TRUE(game->HandleMessage(snapshot, [&completed] { ++completed; }));
    game->StopAllTasks();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(G::RemoteKeeper().HasUserContext());
}

}  // namespace
}  // namespace qel
