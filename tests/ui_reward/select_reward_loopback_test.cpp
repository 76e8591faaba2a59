// A gem refresh of the reward selection against the real loopback server: the request goes through
// the client's request channel, the server checks the hash and spends its own copy's gems, and its
// fault plan makes the attempts fail so that the retries after 5, 10 and 15 s are the real ones.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "adventure/stage_context.h"
#include "app/application_component.h"
#include "app/g.h"
#include "data/design_tables.h"
#include "data/game_rule.h"
#include "data/pellan_support/result_code.h"
#include "data/reward.h"
#include "data/value.h"
#include "platform/config.h"
#include "platform/http/http_client.h"
#include "platform/task/task_owner.h"
#include "protocol/communicator.h"
#include "protocol/http_connection.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/server_end_point_data.h"
#include "support/login_keeping_game.h"
#include "support/loopback_sign_in.h"
#include "support/server_process.h"
#include "ui/dialog_fixture.h"
#include "ui/dialogs/select_reward_dialog.h"
#include "userdata/user_data_extensions.h"

namespace qel {
namespace {

namespace GD = GameCommon::Data;
namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Vrel::PellanSupport::GameCommon::Data::ResultCode;
using Vrel::PellanSupport::GameCommon::Model::UserDataExtensions;

constexpr int32_t kStartGems = 50;
constexpr int32_t kActOnePrice = 10;

// One attempt of the refresh request as the channel answered it.
struct Attempt {
    double at = 0;
    int32_t code = 0;
};

class SelectRewardLoopbackTest : public testing::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The client's rules price act 1 as the sample content the server reads does.
        tables.Load<GD::Value>(R"([{"Id": 1010101, "Name": "공격력"}, {"Id": 1010102, "Name": "방어력"},
            {"Id": 1010106, "Name": "최대 체력"}, {"Id": 1010003, "Name": "골드"}])");
        tables.Load<GD::Reward>(R"([{"Id": 2020001, "Name": "전리품", "Title": "전리품을 하나 고르세요", "PickCount": 2,
            "Again": true, "Rewards": [["V:1010101:2", 1], ["V:1010102:2", 1], ["V:1010106:10", 1], ["V:1010003:5", 1]]}])");
        GD::GameRule rule;
        rule.Load(std::any(std::string(R"({"Stats": {"AttackLimit": 99, "DefenseLimit": 99, "MaxHpLimit": 200},
            "Reward": {"MaxSkillKind": 3, "MaxEmblemKind": 3, "MaxRefreshCount": 3, "RefreshPrice": [10, 20, 30]}})")));
        SelectRewardDialog::RegisterTemplate();
        stage.AdventureContext = &run;
        event.StageContext = &stage;
        run.Act = 1;
    }
    void TearDown() override {
        owner.StopAllTasks();
        if (globals != nullptr) globals->DestroyImmediate();
        G::Clear();
        connection.reset();
        GD::GameRule::SetData(nullptr);
        DialogTest::TearDown();
    }

    // The server with a new account of kStartGems event gems, signed up and logged in through the channel.
    void Enter(const std::string& faults) {
        auto options = test::ServerProcess::Options().WithSettings(R"({"newAccount": {"gemEvent": )" +
                                                                   std::to_string(kStartGems) + "}}");
        const auto assets = test::ServerProcess::PackedAssets();
        ASSERT_TRUE(assets.has_value()) << "the packed sample content is missing";
        options.WithAssets(*assets);
        if (!faults.empty()) options.WithFaults(R"({"rules": [)" + faults + "]}");
        server = std::make_unique<test::ServerProcess>(std::move(options));
        globals = &platform::ui::Node::Create("Globals");
        G::SetApplicationComponent(&globals->AddComponent<ApplicationComponent>());
        game = &globals->AddComponent<test::LoginKeepingGame>();
        G::SetGameComponent(game);

        config = platform::Config::LoadFile(test::ServerProcess::ConfigFile());
        const auto token = test::ConnectAndSignUpGuest({config, http, owner, endPoint, connection, communicator},
                                                       server->Port(), Pumping());
        ASSERT_TRUE(token);
        guest = *token;
        ASSERT_EQ(Login(), 1);
    }

    int32_t Login() { return test::LoginAsGuest(guest, Pumping()); }
    test::PumpUntil Pumping() {
        return [this](const std::function<bool()>& done) { Pump(done); };
    }
    // The gems of the server's own copy, read through a new login.
    int64_t ServerGems() {
        if (Login() != 1 || !game->account || !game->account->User()) return -1;
        return UserDataExtensions::GetGem(*game->account->User());
    }

    // Frames until done: waiting on the socket while a request is out, else in quick steps of game time
    // (the retries wait whole seconds).
    template <class Pred>
    void Pump(Pred done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("nothing happened in 60 s");
            if (inFlight > 0 || !attemptsRunning) {
                http.WaitForActivity(0.01);
                ui.StepFrames(1);
            } else {
                ui.StepSeconds(0.25);
            }
        }
    }

    SelectRewardServices Services() {
        SelectRewardServices services;
        services.IsReachable = [] { return true; };
        services.CloneUser = [this] {
            auto user = game->account->User()->Clone();
            if (tamper) user->SetGemEvent(user->GemEvent() + 1);
            return user;
        };
        services.ChannelReserve = [](std::shared_ptr<ICall> call) { G::ChannelReserve(std::move(call)); };
        services.ChannelSend = [this](std::shared_ptr<ICall> call) { return Recorded(std::move(call)); };
        services.RequestOwner = game;
        return services;
    }
    platform::Task<void> Recorded(std::shared_ptr<ICall> call) {
        const bool attempt = call->Message() != nullptr;
        const double at = ui.Loop().RealTime();
        ++inFlight;
        co_await G::ChannelSend(call);
        --inFlight;
        if (!attempt) {
            ++released;
            co_return;
        }
        attempts.push_back({at, call->Reply() ? call->Reply()->Code : 0});
        // While the request waits to try again, its reserved calls hold the channel.
        if (probeQueue && attempts.size() == 1) {
            auto other = std::make_shared<Communicator::Call>(std::make_shared<gcm::PqEnterShop>(), std::nullopt, 10);
            auto refused = G::ChannelSend(other);
            queueAnswer = other->Reply() ? other->Reply()->Code : 0;
        }
    }

    // Opens the dialog on a new offer and presses the gem refresh.
    SelectRewardDialog* OpenAndRefresh() {
        auto handle = SelectRewardDialog::Prepare(
            platform::ui::ObjectTemplate<SelectRewardDialog>(SelectRewardDialog::kTemplateAddress));
        SelectRewardDialog* dialog = nullptr;
        handle->WithDialog([&](SelectRewardDialog* d) {
            dialog = d;
            d->Services = Services();
            d->Init(GD::Reward::Table()->TryGet(2020001), run, event);
        });
        handle->Show();
        ui.StepFrames(2);
        shown = handle;
        attemptsRunning = true;
        const auto click = ui.Click(dialog->GetNode().Find("Buttons/Refresh/Gem")->Path());
        EXPECT_TRUE(click.clicked) << click.reason;
        return dialog;
    }

    testing::DesignTables tables;
    Vrel::Game::AdventureContext run;
    Vrel::Game::StageContext stage;
    Vrel::Game::Data::StageEventSystem::EventContext event;
    std::unique_ptr<test::ServerProcess> server;
    platform::HttpClient http{ui.Loop()};
    platform::TaskOwner owner;
    platform::Config config;
    std::shared_ptr<ServerEndPointData> endPoint;
    std::shared_ptr<HttpConnection> connection;
    Communicator communicator;
    platform::ui::Node* globals = nullptr;
    test::LoginKeepingGame* game = nullptr;
    std::string guest;
    std::shared_ptr<SelectRewardDialog::HandleEx> shown;
    bool tamper = false;
    bool probeQueue = false;
    bool attemptsRunning = false;
    int inFlight = 0;
    int released = 0;
    std::vector<Attempt> attempts;
    std::optional<int32_t> queueAnswer;
};

// What an attempt's answer means to the request.
std::string Outcome(int32_t code) {
    if (code == static_cast<int32_t>(ResultCode::Ok)) return "ok";
    if (code == static_cast<int32_t>(ResultCode::IntegrityFail)) return "integrity";
    return "failed";
}

struct RefreshCase {
    const char* name;
    const char* faults;
    // The client's copy of the user record is not the server's.
    bool tamper;
    std::vector<std::string> outcomes;
    // Reserved calls given back unsent after a final answer.
    int released;
    int64_t serverGems;
};

class GemRefreshTest : public SelectRewardLoopbackTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(GemRefreshTest, TheRequestIsRetriedAfter5And10SecondsUntilAFinalAnswer) {
    const RefreshCase& c = GetParam();
    tamper = c.tamper;
    probeQueue = c.outcomes.size() > 1;
    ASSERT_NO_FATAL_FAILURE(Enter(c.faults));
    SelectRewardDialog* dialog = OpenAndRefresh();
    ASSERT_NE(dialog, nullptr);
    // Spent at once on the dialog's copy, whatever the server answers later.
    EXPECT_EQ(UserDataExtensions::GetGem(*dialog->GemUser()), kStartGems - kActOnePrice + (c.tamper ? 1 : 0));
    EXPECT_EQ(dialog->UsedCount(), 1);
    // The request runs on the game component: it goes on after the dialog closed.
    shown->Close();
    Pump([&] { return attempts.size() == c.outcomes.size() && released == c.released && inFlight == 0; });
    // After the last failed attempt the request still waits; then the channel is free.
    if (c.outcomes.back() == "failed") ui.StepSeconds(16);
    attemptsRunning = false;

    std::vector<std::string> outcomes;
    for (const Attempt& a : attempts) outcomes.push_back(Outcome(a.code));
    EXPECT_EQ(outcomes, c.outcomes);
    for (size_t k = 1; k < attempts.size(); ++k) {
        EXPECT_NEAR(attempts[k].at - attempts[k - 1].at, 5.0 * static_cast<double>(k), 0.5) << "attempt " << k;
    }
    // While the request waits to try again, its reserved calls keep every other request out.
    if (probeQueue) {
        EXPECT_EQ(queueAnswer, static_cast<int32_t>(ResultCode::RequestQueueFull));
    }
    EXPECT_FALSE(G::ApplicationComponent()->IsChannelBusy());
    EXPECT_EQ(ServerGems(), c.serverGems);
}

INSTANTIATE_TEST_SUITE_P(
    ByServerAnswer, GemRefreshTest,
    ::testing::Values(
        RefreshCase{"AnsweredAtOnce", "", false, {"ok"}, 2, kStartGems - kActOnePrice},
        RefreshCase{"TwoRefusalsThenTaken",
                    R"({"endpoint": "gateway", "message": "PqRefreshReward", "fault": "replyCode", "replyCode": -1,
                        "count": 2})",
                    false,
                    {"failed", "failed", "ok"},
                    0,
                    kStartGems - kActOnePrice},
        RefreshCase{"NeverDelivered",
                    R"({"endpoint": "gateway", "message": "PqRefreshReward", "fault": "drop", "count": -1})",
                    false,
                    {"failed", "failed", "failed"},
                    0,
                    kStartGems},
        RefreshCase{"AnotherCopy", "", true, {"integrity"}, 2, kStartGems}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qel
