#pragma once

// The whole start-up in process against the real loopback server: the entry, title and
// "starting" (main) screens on a headless scene, the game's own HTTP client, a device, stored
// settings and simulated game services of the test's own. The asset root holds only what the
// application ships (the App folder); every table arrives through the "preload" download.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/application_component.h"
#include "app/g.h"
#include "app/game_component.h"
#include "app/services/build_settings.h"
#include "app/title/title_scene.h"
#include "app_fixture.h"
#include "platform/config.h"
#include "platform/device/device.h"
#include "platform/http/http_client.h"
#include "platform/services/game_services.h"
#include "platform/services/signed_code.h"
#include "platform/term/terminal_driver.h"
#include "support/server_process.h"
#include "ui/dialogs/select_scenario_dialog.h"
#include "userdata/trackable_user_context_keeper.h"

namespace qel::testing {

class TitleTest : public AppTest {
  protected:
    using Mode = platform::services::GameServices::SignInMode;

    TitleTest()
        : config(CurrentConfig()),
          device(config, scratch.path / "data", [](const std::string& name) -> std::optional<std::string> {
              if (name == "LANG") return "ko_KR.UTF-8";
              return std::nullopt;
          }),
          deviceScope(device),
          http(ui.Loop()),
          httpScope(http) {
        G::RemoteKeeper().SetTrackableUserContext(nullptr);
        GameComponent::SetRemoteAssetsUrl("");
        BuildSettings::SetTarget("Localhost");
        device.SetExitHook([this] { ++quits; });
        const auto packed = test::ServerProcess::PackedAssets();
        if (!packed) throw std::runtime_error("the packed assets are missing");
        const auto app = std::filesystem::path("Assets") / "AssetDatabase" / "App";
        std::filesystem::create_directories(scratch.path / "assets" / app);
        std::filesystem::copy(*packed / app, scratch.path / "assets" / app, std::filesystem::copy_options::recursive);
        UseServices(Mode::Success);
    }
    ~TitleTest() override {
        ui.GetScene().Clear();
        G::RemoteKeeper().SetTrackableUserContext(nullptr);
        BuildSettings::SetTarget(std::string(BuildSettings::PublicTarget));
        platform::Config::SetCurrent(platform::Config());
    }

    // The shipped settings become the process's, as the program loads them; the end points
    // are pointed at the test's server.
    static platform::Config& CurrentConfig() {
        platform::Config::SetCurrent(platform::Config::LoadFile(test::ServerProcess::ConfigFile()));
        return platform::Config::Current();
    }

    void UseServices(Mode mode, double timeoutSeconds = 120) {
        platform::services::GameServices::Options options;
        options.signIn = mode;
        options.player = "player-under-test";
        options.secret = platform::services::SigningSecret(config, platform::services::SignedPurpose::GameServicesSignIn);
        options.achievementsFile = scratch.path / "data" / "achievements.json";
        options.timeoutSeconds = timeoutSeconds;
        servicesScope.reset();
        services = std::make_unique<platform::services::GameServices>(options, &ui.Loop());
        servicesScope.emplace(*services);
    }

    void StartServer(test::ServerProcess::Options options = {}) {
        options.WithAssets(*test::ServerProcess::PackedAssets());
        server = std::make_unique<test::ServerProcess>(std::move(options));
        for (const char* name : {"Localhost", "Public", "Qa"}) {
            config.SetOverride(std::string("serverEndPoints.") + name + ".host", "127.0.0.1");
            config.SetOverride(std::string("serverEndPoints.") + name + ".port", std::to_string(server->Port()));
        }
    }

    // Starts the game as the program does: the entry screen, which loads the title.
    void Launch() {
        TitleScene::Options options;
        options.config = &config;
        options.http = &http;
        options.services = services.get();
        RegisterTitleScreens(loader, options);
        loader.LoadScreen("entry");
        Pump([this] { return Title() != nullptr; });
    }

    // A later start of the process: the hub, the tables and the account are gone.
    void Restart() {
        ui.GetScene().Clear();
        ui.StepFrames(2);
        G::Clear();
        G::RemoteKeeper().SetTrackableUserContext(nullptr);
        BuildSettings::SetTarget("Localhost");
        Launch();
    }

    TitleScene* Title() const {
        platform::ui::Node* node = ui.Find("Title");
        return node != nullptr ? node->GetComponent<TitleScene>() : nullptr;
    }

    template <class Pred>
    void Pump(Pred done, int seconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("nothing happened in time; the screen:\n" + ui.Dump());
            }
            http.WaitForActivity(0.01);
            ui.StepFrames(1);
        }
    }

    // Until the title shows a box, waits for the touch, or the game quit.
    void UntilTitleStops() {
        Pump([this] {
            TitleScene* title = Title();
            return quits > 0 || title == nullptr || title->IsBoxShowing() || title->WaitingForTouch();
        });
    }

    // The active dialog of class T anywhere in the scene, or null.
    template <class T>
    T* ShownDialog() const {
        for (platform::ui::Node* root : ui.GetScene().Roots())
            if (T* found = root->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    bool ScenarioSelectionShown() const { return ShownDialog<SelectScenarioDialog>() != nullptr; }

    std::string BoxTitle() const { return ui.ReadText("Title/Box/Title").value_or(""); }
    std::string BoxMessage() const { return ui.ReadText("Title/Box/Message").value_or(""); }
    void Answer(std::string_view button) {
        auto clicked = ui.Click("Title/Box/Buttons/" + std::string(button));
        ASSERT_TRUE(clicked.clicked) << clicked.reason;
    }

    // From the touch to the "starting" screen.
    void TouchToStart() {
        ASSERT_TRUE(Title() && Title()->WaitingForTouch());
        ui.Tap();
        Pump([this] { return loader.CurrentScreen() == "starting"; });
        // The title's objects go at the end of the frame that loaded the next screen.
        ui.StepFrames(1);
    }

    // The screen at 80x24 against its golden file under tests/app/golden; the account's tag,
    // new on every run, reads as "TAG-TEST".
    void ExpectGoldenScreen(const std::string& name) {
        std::string screen = term.ScreenText();
        const std::string tag = G::RemoteKeeper().HasUserContext() ? G::RemoteKeeper().GetUserTag() : std::string();
        for (size_t at; !tag.empty() && (at = screen.find(tag)) != std::string::npos;) screen.replace(at, tag.size(), "TAG-TEST");
        const std::string difference = platform::term::CompareWithGolden(
            screen, std::filesystem::path(QEL_SOURCE_DIR) / "tests/app/golden" / (name + ".txt"));
        if (!difference.empty()) ADD_FAILURE() << difference;
    }

    platform::Config& config;
    platform::term::TerminalDriver term{ui.Loop(), ui.GetScene()};
    platform::Device device;
    platform::Device::Scope deviceScope;
    platform::HttpClient http;
    platform::HttpClient::Scope httpScope;
    std::unique_ptr<platform::services::GameServices> services;
    std::optional<platform::services::GameServices::Scope> servicesScope;
    std::unique_ptr<test::ServerProcess> server;
    int quits = 0;
};

}  // namespace qel::testing
