#pragma once

// The end-result sync against the real qel-server: the client's own end point, HTTP connection and
// communicator behind G::ChannelSend, a game component that keeps G::RemoteKeeper as the server's
// messages change it, the sample design tables, a dialog canvas for the message boxes, stored settings
// for the saved run, and a "title" screen to restart into. The server starts per test with its fault plan.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "adventure/end_result_sync.h"
#include "adventure/play_log_component.h"
#include "adventure/saved_adventure.h"
#include "app/app_fixture.h"
#include "app/application_component.h"
#include "app/g.h"
#include "app/game_component.h"
#include "data/game_data_loader.h"
#include "data/scenario.h"
#include "data/stage_event.h"
#include "data/table_list.h"
#include "data/table_type.h"
#include "platform/config.h"
#include "platform/http/http_client.h"
#include "platform/task/task_owner.h"
#include "platform/ui/node.h"
#include "platform/ui/template_builder.h"
#include "protocol/communicator.h"
#include "protocol/http_connection.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pr_login.h"
#include "protocol/server_end_point_data.h"
#include "support/loopback_sign_in.h"
#include "support/sample_files.h"
#include "support/server_process.h"
#include "ui/message_box.h"
#include "ui/ui_dialog_canvas.h"
#include "ui/ui_dialog_manager.h"
#include "ui/ui_services.h"
#include "userdata/trackable_user_context_keeper.h"
#include "userdata/trackable_user_context_tracker.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::Vrel::Game::synctest {

namespace gcm = PellanSupport::GameCommon::Message;
using Pellan::Core::Message::MessagePtr;
using Account = PellanSupport::GameCommon::Model::TrackableUserContext;
using Kind = GameContext::DifficultyKind;

// Keeps the login token and the keeper's account as the game component's handlers do.
class KeepingGame final : public GameComponent {
  protected:
    bool Dispatch(const MessagePtr& message, std::function<void()>& onComplete) override {
        if (auto login = std::dynamic_pointer_cast<gcm::PrLogin>(message)) {
            SetLoginToken(login->LoginToken);
        } else if (auto snapshot = std::dynamic_pointer_cast<gcm::PcUserContextOverwrite>(message)) {
            if (snapshot->UserContext)
                G::RemoteKeeper().SetTrackableUserContext(
                    UserExtensions::LoadFromSnapshot(*snapshot->UserContext, /*withTracker=*/false));
        } else if (auto change = std::dynamic_pointer_cast<gcm::PcUserContextChange>(message)) {
            platform::StartTask(
                *this, UserExtensions::ApplyUserContextChange(G::RemoteKeeper().TrackableUserContext(), nullptr,
                                                              change->UserContextChange, std::move(onComplete)));
            return true;
        } else {
            return false;
        }
        onComplete();
        return true;
    }
};

// The interstitial: closes at once without showing, counting the calls.
class CountingAd final : public INewAdventureAd {
  public:
    void RunNewAdventureInterstitialAd(std::function<void(bool)> onClosed) override {
        ++runs;
        onClosed(false);
    }
    int runs = 0;
};

class SyncTest : public qel::testing::AppTest {
  protected:
    static constexpr const char* kNewAccount =
        R"({"newAccount": {"scenarios": [1080001], "characters": [1060001], "gemEvent": 100, "fateLevel": 1}})";

    static void SetUpTestSuite() {
        designLoader = new GameDataLoader();
        designLoader->OnLoad = qel::testing::SampleTableDatum;
        ASSERT_TRUE(designLoader->Load(/*delayedLoad=*/false));
    }
    static void TearDownTestSuite() {
        for (const qel::TableType* type : qel::TableList::TableTypes()) type->StoreTable(nullptr);
        delete designLoader;
        designLoader = nullptr;
    }

    SyncTest() : http(ui.Loop()), config(platform::Config::LoadFile(qel::test::ServerProcess::ConfigFile())) {
        UiServices::Reset();
        MessageBox::RegisterTemplate();
        MessageBox::SetTemplate(platform::ui::ObjectTemplate<MessageBox>(MessageBox::kTemplateAddress));
        platform::ui::Node& screen = platform::ui::Node::Create("Screen");
        UiDialogCanvas::Build(&screen);
        platform::ui::Node& root = platform::ui::Node::Create("Globals");
        app = &root.AddComponent<ApplicationComponent>();
        app->SetQuitHook([this] { ++quits; });
        root.AddComponent<KeepingGame>();
        G::SetApplicationComponent(app);
        G::SetGameComponent(root.GetComponent<KeepingGame>());
        G::RemoteKeeper().SetTrackableUserContext(nullptr);
        loader.RegisterScreen("title", [this] { ++titles; });
        sync = std::make_unique<EndResultSync>(screenTasks, saved, G::RemoteKeeper());
        sync->SetAd(&ad);
        sync->SetScreenLoader(&loader);
        sync->SetShowTitleUi([this] { ++titleUis; });
    }
    ~SyncTest() override {
        screenTasks.StopAllTasks();
        sync.reset();
        G::RemoteKeeper().SetTrackableUserContext(nullptr);
        MessageBox::SetTemplate({});
        UiServices::Reset();
        G::Clear();
        connection.reset();
    }

    // Starts the server with the fault plan, signs a guest up and logs in through the channel.
    void Start(const std::string& faults = "") {
        auto options = qel::test::ServerProcess::Options().WithSettings(kNewAccount);
        const auto assets = qel::test::ServerProcess::PackedAssets();
        ASSERT_TRUE(assets) << "the build did not pack the sample content";
        options.WithAssets(*assets);
        if (!faults.empty()) options.WithFaults(faults);
        server = std::make_unique<qel::test::ServerProcess>(options);
        const auto token = qel::test::ConnectAndSignUpGuest(
            {config, http, connectionTasks, endPoint, connection, communicator}, server->Port(), Pumping());
        ASSERT_TRUE(token);
        guest = *token;
        Login();
    }

    // A login as at a new start: the keeper holds the server's account afterwards.
    void Login() {
        G::RemoteKeeper().SetTrackableUserContext(nullptr);
        ASSERT_EQ(qel::test::LoginAsGuest(guest, Pumping()), 1);
        ASSERT_TRUE(G::RemoteKeeper().HasUserContext());
    }

    int32_t Send(MessagePtr message) { return qel::test::SendOnChannel(std::move(message), Pumping()); }

    qel::test::PumpUntil Pumping() {
        return [this](const std::function<bool()>& done) { Pump(done); };
    }

    // Steps frames while the network is waited for, answering every box that has buttons from the script
    // (the blocker has none and is only recorded).
    template <class Pred>
    void Pump(Pred done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (true) {
            Answer();
            if (done()) break;
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("nothing happened in 60 s");
            http.WaitForActivity(0.02);
            ui.StepFrames(1);
        }
    }

    void Answer() {
        MessageBox* box = OpenBox();
        if (box == nullptr) return;
        const std::string message = box->_message ? box->_message->GetText() : std::string();
        if (seen.empty() || seen.back() != message) seen.push_back(message);
        const bool question = box->_yesbtn && box->_yesbtn->ActiveSelf();
        const bool notice = box->_okbtn && box->_okbtn->ActiveSelf();
        if ((!question && !notice) || answers.empty()) return;
        const MessageBox::ResultValue answer = answers.front();
        answers.pop_front();
        if (answer == MessageBox::ResultValue::No) {
            box->ClickNo();
        } else {
            box->ClickYes();
        }
    }

    static MessageBox* OpenBox() { return dynamic_cast<MessageBox*>(UiDialogManager::Current().GetTopmost()); }

    // A warrior's run of the first scenario at Hard, in an act, as the run loop holds it at a final event
    // (or, with a give-up, in an ordinary one): its log copy counts the new run.
    std::shared_ptr<GameContext> MakeRun(int32_t act = 1, Kind difficulty = Kind::Hard, int32_t event = 10100001) {
        auto context = std::make_shared<GameContext>();
        context->CharacterTableId = 1060001;
        context->ScenarioTableId = 1080001;
        context->Difficulty = difficulty;
        context->DifficultiySpec =
            PellanSupport::GameCommon::Data::Difficulty::Table()->TryGet(2030000 + static_cast<int32_t>(difficulty));
        context->AdventureContext = std::make_shared<AdventureContext>();
        context->AdventureContext->Act = act;
        context->AdventureContext->Class = GameCommon::Data::ClassType::Warrior;
        context->StageContext = std::make_shared<StageContext>();
        context->EventContext = std::make_shared<Data::StageEventSystem::EventContext>();
        context->EventContext->Current = GameCommon::Data::StageEvent::Table()->TryGet(event)->MakeAlias();
        context->Link();
        context->LogUc = G::RemoteKeeper().CloneUserContext();
        context->LogUc->SetTracker(std::make_shared<PellanSupport::GameCommon::Model::TrackableUserContextTracker>());
        context->LogUc->Statistics()->SetPlayCount(context->LogUc->Statistics()->PlayCount() + 1);
        return context;
    }

    // The run ended by a game over, recorded into its log copy.
    std::shared_ptr<GameContext> GameOverRun() {
        auto context = MakeRun(1, Kind::Hard, 10100901);
        const auto gameOver = GameCommon::Data::StageEvent::Table()->TryGet(10100901);
        EXPECT_TRUE(PlayLogComponent::LogFinalEvent(gameOver.get(), *context));
        return context;
    }

    // Runs the sync of a final event to its end; the number of onComplete calls.
    int SyncFinalEvent(const std::shared_ptr<GameContext>& context, bool changed = true) {
        int completed = 0;
        std::function<void()> onComplete = [&completed] { ++completed; };
        auto task = sync->EnsureEndResultSyncedOrExitGame(context, onComplete, /*saveWhenExit=*/true, changed);
        Pump([&] { return task.IsDone(); });
        task.Result();
        return completed;
    }

    // The account on the server, through a new login (the keeper then holds it).
    std::shared_ptr<Account> ServerAccount() {
        Login();
        return G::RemoteKeeper().TrackableUserContext();
    }

    // Requests of the end result the server has seen.
    int ResultRequests() const {
        int count = 0;
        for (const auto& line : server->LogLines())
            if (line.find("PqApplyPlayLogContextChange") != std::string::npos) ++count;
        return count;
    }

    static GameDataLoader* designLoader;

    std::unique_ptr<qel::test::ServerProcess> server;
    platform::HttpClient http;
    platform::TaskOwner connectionTasks;
    platform::TaskOwner screenTasks;
    platform::Config config;
    std::shared_ptr<ServerEndPointData> endPoint;
    std::shared_ptr<HttpConnection> connection;
    Communicator communicator;
    UiDialogManager manager;
    UiDialogManager::Scope managerScope{manager};
    ApplicationComponent* app = nullptr;
    std::string guest;
    SavedAdventure saved{settings, "Localhost", SavedAdventure::MakeContextEncryptorKey("Guest#sync")};
    CountingAd ad;
    std::unique_ptr<EndResultSync> sync;
    std::deque<MessageBox::ResultValue> answers;
    std::vector<std::string> seen;
    int quits = 0;
    int titles = 0;
    int titleUis = 0;
};

inline GameDataLoader* SyncTest::designLoader = nullptr;

}  // namespace qel::Vrel::Game::synctest
