#pragma once

// What the store tests share: the packed sample content loaded once (the shop table), a headless
// loop and scene, the real qel-server on a loopback port, the client's request channel and a
// game component that keeps the account snapshot of each login, the simulated billing service
// with a purchase file of the test's own, and scripted boxes.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/application_component.h"
#include "app/g.h"
#include "app/game_component.h"
#include "app/services/online_services_manager.h"
#include "app/store/in_app_purchase_manager.h"
#include "app/store/purchase_prompts.h"
#include "core/clock.h"
#include "core/table_data_encryptor.h"
#include "data/pellan_support/discounted_product.h"
#include "data/asset_data_provider.h"
#include "data/game_data_loader_async.h"
#include "data/table_list.h"
#include "platform/config.h"
#include "platform/http/http_client.h"
#include "platform/services/signed_code.h"
#include "platform/task/task_owner.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/node.h"
#include "protocol/communicator.h"
#include "protocol/http_connection.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pq_login.h"
#include "protocol/message/pr_login.h"
#include "protocol/server_end_point_data.h"
#include "protocol/sign_up_result.h"
#include "support/login_keeping_game.h"
#include "support/server_process.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::testing {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Pellan::Core::Message::MessagePtr;
using StoreAccount = Vrel::PellanSupport::GameCommon::Model::TrackableUserContext;

inline std::filesystem::path ScratchPath(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Loads the packed sample content into the tables, once per process.
inline void LoadSampleContent() {
    static bool loaded = false;
    if (loaded) return;
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(QEL_BINARY_DIR) / "assets";
    if (!fs::exists(assets / ".qel-assets")) throw std::runtime_error("no packed content; build qel_content");
    const TableDataEncryptor encryptor(platform::Config::LoadFile(fs::path(QEL_SOURCE_DIR) / "config/qel.json"));
    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope{loop};
    platform::AssetLoader loader(platform::AssetLoader::Options{assets, assets / ".cache", "", nullptr});
    AssetDataProvider provider(loader, encryptor);
    GameDataLoaderAsync load;
    load.OnPreLoad = [&provider] { return provider.LoadPolicy(); };
    load.SetOnLoadAsync(provider.AsProvider());
    auto task = load.LoadAsync(/*delayedLoad=*/false);
    if (!loop.RunUntil([&] { return task.IsDone(); }, 1000) || !task.Result())
        throw std::runtime_error("the sample content did not load");
    // As the ready sequence does after the tables: the running promotions.
    Vrel::PellanSupport::GameCommon::Data::DiscountedProduct::Load(Clock::DateLineNow());
    loaded = true;
}

// The boxes of the road, answered from a script: each question takes the next answer (Yes when
// the script is empty).
class ScriptedPrompts final : public IPurchasePrompts {
  public:
    void ShowOk(const std::string& caption, const std::string& text) override {
        captions.push_back(caption);
        oks.push_back(text);
    }
    platform::Task<bool> AskYesNo(const std::string&, const std::string& text) override {
        questions.push_back(text);
        bool answer = true;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        co_await platform::NextFrame();
        co_return answer;
    }
    int64_t ShowLoading(const std::string&, const std::string&) override {
        ++loadingShown;
        loadingOpen = true;
        return loadingShown;
    }
    void CloseLoading(int64_t) override { loadingOpen = false; }

    std::vector<std::string> captions;
    std::vector<std::string> oks;
    std::vector<std::string> questions;
    std::deque<bool> answers;
    int loadingShown = 0;
    bool loadingOpen = false;
};

struct OnlineServices final : IOnlineServicesState {
    bool initialized = true;
    bool failed = false;
    bool IsInitialized() const override { return initialized; }
    bool IsInitFailed() const override { return failed; }
};

// The result of one purchase road.
struct Road {
    int exits = 0;
    int purchased = 0;
    int resultBoxes = 0;
    std::vector<int32_t> failures;
};

class StoreWorld {
  public:
    static std::string Settings(int gemEvent) {
        return R"({"newAccount": {"scenarios": [1080001], "characters": [1060001], "gemEvent": )" +
               std::to_string(gemEvent) + R"(, "fateLevel": 1}})";
    }

    // externalPort: a server already running (its port); none is started then.
    // gemEvent: the event gems of a new account.
    explicit StoreWorld(std::string faults = "", std::filesystem::path storeFile = {}, int externalPort = 0,
                        int gemEvent = 0)
        : scratch(ScratchPath("qel-store")),
          server(Options(std::move(faults), externalPort != 0, gemEvent)),
          port(externalPort != 0 ? externalPort : server.Port()),
          http(ui.Loop()),
          config(platform::Config::LoadFile(test::ServerProcess::ConfigFile())),
          file(storeFile.empty() ? scratch / "store_purchases.json" : std::move(storeFile)) {
        LoadSampleContent();
        G::Clear();
        config.SetOverride("serverEndPoints.Localhost.host", "127.0.0.1");
        config.SetOverride("serverEndPoints.Localhost.port", std::to_string(port));
        endPoint = std::make_shared<ServerEndPointData>(/*allowElevation=*/false, "Localhost", 10, config);
        platform::ui::Node& root = platform::ui::Node::Create("Globals");
        app = &root.AddComponent<ApplicationComponent>();
        game = &root.AddComponent<test::LoginKeepingGame>();
        G::SetApplicationComponent(app);
        G::SetGameComponent(game);
        manager = &root.AddComponent<InAppPurchaseManager>();
        manager->SetPrompts(&prompts);
        manager->SetLinkedAuthQuery([] { return true; });
        manager->UseStore(MakeStore());
        G::SetInAppPurchaseManager(manager);
    }
    ~StoreWorld() {
        owner.StopAllTasks();
        G::Clear();
        connection.reset();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }

    static test::ServerProcess::Options Options(std::string faults, bool deferred, int gemEvent) {
        auto options = test::ServerProcess::Options().WithSettings(Settings(gemEvent));
        if (deferred) options.Deferred();
        if (const auto assets = test::ServerProcess::PackedAssets()) options.WithAssets(*assets);
        if (!faults.empty()) options.WithFaults(std::move(faults));
        return options;
    }

    platform::StoreBillingService::Options StoreOptions() const {
        platform::StoreBillingService::Options options;
        options.file = file;
        options.secret = *platform::services::SigningSecret(config, platform::services::SignedPurpose::StoreReceipt);
        return options;
    }

    std::unique_ptr<IapStoreGooglePlay> MakeStore() {
        auto store = std::make_unique<IapStoreGooglePlay>(&online, StoreOptions());
        store->SetWaitLimitSeconds(5);
        return store;
    }
    IapStoreGooglePlay& Store() { return static_cast<IapStoreGooglePlay&>(*manager->Store()); }

    template <class Pred>
    void Pump(Pred done, double seconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no answer in time");
            http.WaitForActivity(0.01);
            ui.StepFrames(1);
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            http.WaitForActivity(0.001);
            ui.StepFrames(1);
        }
    }

    void Connect() {
        std::optional<bool> loaded;
        auto task = endPoint->ProcessLoadServiceConfig([&](bool ok, std::optional<std::string>) { loaded = ok; }, http);
        Pump([&] { return task.IsDone(); });
        if (!loaded.value_or(false)) throw std::runtime_error("no service configuration");
        connection = std::make_shared<HttpConnection>(endPoint, owner, http, "Android", "0.1.0");
        communicator.SetPacketSender(connection);
        G::SetComm(&communicator);
    }

    std::string SignUp() {
        auto task = communicator.SignUp();
        Pump([&] { return task.IsDone(); });
        const SignUpResult result = std::move(task).Result();
        if (!result.Succeeded() || !result.Token()) throw std::runtime_error("sign-up failed");
        return *result.Token();
    }

    int32_t Send(MessagePtr message) {
        auto call = std::make_shared<Communicator::Call>(std::move(message), std::nullopt, 10);
        auto task = G::ChannelSend(call);
        Pump([&] { return task.IsDone(); });
        return call->Reply() ? call->Reply()->Code : -108;
    }

    int32_t Login(const std::string& guestToken) {
        auto login = std::make_shared<gcm::PqLogin>();
        login->AuthType = gcm::AuthType::Guest;
        login->AuthToken = guestToken;
        login->LinkedGuestAuthToken = guestToken;
        return Send(login);
    }

    // Connects, signs up and logs in; the guest token.
    std::string Enter(std::string existingGuest = "") {
        Connect();
        guest = existingGuest.empty() ? SignUp() : std::move(existingGuest);
        if (Login(guest) != 1) throw std::runtime_error("login failed");
        return guest;
    }

    // The gems bought with money, as the server keeps them (read through a new login).
    int32_t ServerGemCash() {
        if (Login(guest) != 1 || !game->account) return -1;
        return game->account->User()->GemCash();
    }

    void LoadStore() {
        auto init = manager->TryToInit();
        Pump([&] { return Store().IsReadyToProcessUnfinishedPurchases(); }, 10);
    }

    Road Buy(int32_t productId) {
        Road road;
        auto* result = &road;
        manager->Purchase(
            productId,
            [result](const InAppPurchaseManager::ShopProduct&) -> platform::Task<void> {
                ++result->resultBoxes;
                co_return;
            },
            [result] { ++result->purchased; }, [result](int32_t code) { result->failures.push_back(code); },
            [result] { ++result->exits; });
        Pump([&] { return road.exits > 0 && !manager->IsPurchaseRunning(); });
        Frames(2);
        return road;
    }

    void Resume() {
        ASSERT_TRUE(manager->TryResumeUnfinishedPurchases());
        Frames(2);
        Pump([&] { return !manager->IsResuming(); });
        Frames(2);
    }

    std::filesystem::path scratch;
    test::ServerProcess server;
    int port = 0;
    platform::ui::HeadlessDriver ui;
    platform::HttpClient http;
    platform::TaskOwner owner;
    platform::Config config;
    std::filesystem::path file;
    std::shared_ptr<ServerEndPointData> endPoint;
    std::shared_ptr<HttpConnection> connection;
    Communicator communicator;
    OnlineServices online;
    ScriptedPrompts prompts;
    ApplicationComponent* app = nullptr;
    test::LoginKeepingGame* game = nullptr;
    InAppPurchaseManager* manager = nullptr;
    std::string guest;
};

}  // namespace qel::testing
