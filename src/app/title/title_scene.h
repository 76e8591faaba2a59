#pragma once

// The title screen: runs the whole start-up and then waits for the player's touch.
//
// First visit of a process: the instant managers (elementary asset policy, language table,
// device language) -> the service configuration loop (retry box, QA elevation, maintenance,
// minimum version) -> the global objects and the hub -> the game component's ready sequence
// -> login (with its retry box) -> personal discounts and achievements -> touch -> loading
// view -> the "starting" screen. Later visits skip what is already done.
//
// The title's own message box is a panel of this screen ("Title/Box"); its answer counts as
// Yes only when Yes was clicked. The back key answers a showing box with Yes and otherwise
// starts a graceful exit.
//
// A ready sequence that fails is reported here: a Yes/No box offers a retry (the sequence
// runs again) or the exit, instead of waiting for ever.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/i_graceful_exit.h"
#include "core/game_event.h"
#include "core/i_game_event_listener.h"
#include "core/i_log.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "platform/ui/input.h"
#include "platform/ui/object.h"
#include "protocol/login/authenticator.h"

namespace qel::platform {
class AssetLoader;
class Config;
class HttpClient;
namespace services {
class GameServices;
}
namespace ui {
class Node;
class Text;
}  // namespace ui
}  // namespace qel::platform

namespace qel {

class ServerEndPointData;
class LocalizationManager;
class ILocaleInitializer;
class PoorMessageBox;

class TitleScene final : public platform::ui::Component,
                         public IGracefulExit,
                         public platform::ui::BackReceiver,
                         public platform::ui::TapReceiver,
                         public IGameEventListener {
  public:
    enum class ConnectionState : int32_t { Exit = -1, Continue = 0, Retry = 1 };
    enum class BoxType { Ok, YesNo };
    enum class BoxResult { None, Ok, Yes, No };

    static constexpr std::string_view ScreenName = "title";
    static constexpr std::string_view StartingScreenName = "starting";
    static constexpr int32_t EndPointTimeout = 10;
    static constexpr int32_t QaTimeout = 2;
    static constexpr double MaintenanceWait = 2;

    struct Options {
        platform::AssetLoader* loader = nullptr;
        // The end points' settings; Config::Current() when null.
        const platform::Config* config = nullptr;
        // HttpClient::Current() when null.
        platform::HttpClient* http = nullptr;
        // GameServices::Current() when null.
        platform::services::GameServices* services = nullptr;
    };

    explicit TitleScene(Options options);
    ~TitleScene() override;

    // The screen's UI under this component's node: logo, step line, touch line, version line
    // and the message box.
    void BuildUi();

    platform::Task<void> ProcessStart();
    platform::Task<void> ProcessInitInstantManagers(std::function<void(LocalizationManager*)> onComplete);
    platform::Task<void> ProcessConnectToService(std::shared_ptr<ServerEndPointData> endPoint,
                                                 std::function<void(ConnectionState)> state,
                                                 std::function<void(std::shared_ptr<ServerEndPointData>)> onReplaceEndPoint);
    platform::Task<void> ProcessConnectToQa(std::function<void(bool)> onElevated,
                                            std::function<void(ConnectionState)> elevatedState,
                                            std::function<void(std::shared_ptr<ServerEndPointData>)> onReplaceEndPoint);
    platform::Task<void> TryInitG(bool rebuild, std::shared_ptr<ServerEndPointData> endPoint,
                                  const ILocaleInitializer* localeInitializer);

    platform::Task<BoxResult> ShowAndWaitMessageBox(std::string title, std::string message, BoxType type,
                                                    std::function<void()> onClose = {});
    bool IsBoxShowing() const;
    void ClickYes();

    // Answers a showing box with Yes; false when none shows.
    bool HandleBackKey();
    void OnScreenTouched();
    void ShowUserTag();
    void ExitGame();
    void Exit(bool force) override;

    // The store page; recorded and logged by the device layer, never opened.
    static void OpenMarketUrl();

    bool IsReadyShown() const { return _isReady; }
    bool WaitingForTouch() const { return _waitForTouch; }
    // The step line as shown.
    const std::string& StepText() const { return _stepText; }
    const std::shared_ptr<GameEvent>& LanguageChangedEvent() const { return _languageChangedEvent; }

    bool OnBack() override;
    bool OnTap() override;
    // The title's own lines in the language just made current.
    void OnEventRaised() override { ApplyTexts(); }

  protected:
    void OnStart() override;
    void OnDestroy() override;

  private:
    platform::Task<bool> PlatformAuthFail(Authenticator::AuthType authType);
    void SetReady(bool ready);
    void ApplyTexts();
    void SetStep(std::string text);
    const platform::Config& EndPointConfig() const;
    platform::HttpClient& Http() const;
    std::shared_ptr<ServerEndPointData> MakeEndPoint(bool allowElevation, std::string_view name, int32_t timeout) const;

    Options _options;
    std::shared_ptr<ILog> _logger;
    bool _waitForTouch = false;
    bool _isReady = false;
    std::string _stepText;
    platform::ui::WeakRef<platform::ui::Node> _ui;
    platform::ui::WeakRef<platform::ui::Text> _subtitleText;
    platform::ui::WeakRef<platform::ui::Text> _touchLabel;
    platform::ui::WeakRef<platform::ui::Node> _prepareText;
    platform::ui::WeakRef<platform::ui::Node> _readyText;
    platform::ui::WeakRef<platform::ui::Node> _touchButton;
    platform::ui::WeakRef<platform::ui::Node> _versionText;
    platform::ui::WeakRef<platform::ui::Node> _scriptTf;
    platform::ui::WeakRef<platform::ui::Node> _loadingTf;
    platform::ui::WeakRef<PoorMessageBox> _messageBox;
    std::shared_ptr<GameEvent> _languageChangedEvent;
};

// Registers the entry, "title" and "starting" screens and the global-objects template
// (with the achievement manager among the managers) with the loader. Each screen's root is
// destroyed when the next screen loads.
void RegisterTitleScreens(platform::AssetLoader& loader, TitleScene::Options options);

}  // namespace qel
