#pragma once

// The game's long-lived behaviour on the global objects, reached as G::GameComponent.
//
// Ready sequence (Ready): points the asset loader at the end point's remote asset location
// ("{0}/Android"), downloads the "preload" group when something of it is missing (each file
// checked against the catalogue's size and SHA-256 first), loads every design table through
// the data loader with this component as the provider, derives the status effects'
// stack-down masks, hands the tables to the localisation manager and switches to the
// player's language, loads the message-box template and the three account-change event
// channels, and starts the store. A sequence that fails leaves the component not ready and
// says so through State(), so the title can offer a retry instead of waiting for ever.
//
// Server messages: the fallback handler of reply messages that the caller's handler did not
// take. PrLogin sets the login token, the linked-account flag and the clock (and rebuilds
// the discount schedule on the synchronised clock); PcUserContextOverwrite replaces the
// keeper's account one frame later and raises the three change events; PcUserContextChange
// applies a change set. A message that no handler knows is logged and completed, so the
// channel always moves on.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/game_event.h"
#include "core/i_encryptor.h"
#include "core/i_log.h"
#include "core/parameterized_game_event.h"
#include "data/data_loader.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "platform/ui/object.h"
#include "protocol/i_message_handler.h"
#include "protocol/message/auth_type.h"
#include "protocol/message_dispatcher.h"
#include "userdata/i_user_context_change_caster.h"

namespace qel {

class ResourceManager;
class IAnalyticsEventLogger;
class IStoreInitializer;

namespace Vrel::PellanSupport::GameCommon::Message {
class PrLogin;
class PcUserContextOverwrite;
class PcUserContextChange;
}  // namespace Vrel::PellanSupport::GameCommon::Message

namespace Vrel::PellanSupport::GameCommon::Model {
class TrackableUserContext;
}

class GameComponent : public platform::ui::Component, public IMessageHandler, public Vrel::IUserContextChangeCaster {
  public:
    enum class ReadyState { NotReady, Running, Ready, Failed };
    using Account = Vrel::PellanSupport::GameCommon::Model::TrackableUserContext;

    static constexpr std::string_view PreloadGroup = "preload";
    static constexpr std::string_view EventAssetKey = "Assets/Vrel/UI/SObjects/EventSystem/{0}.asset";

    GameComponent();
    ~GameComponent() override;

    // "{0}/Android" of the last non-empty asset URL given to Ready.
    static const std::string& RemoteAssetsUrl();
    static void SetRemoteAssetsUrl(std::string url);

    // --- configured references (the hub's managers when unset) ---
    void SetResourceManager(ResourceManager* manager) { _resourceManager = manager; }
    void SetAnalytics(IAnalyticsEventLogger* analytics) { _analytics = analytics; }
    void SetStoreInitializer(IStoreInitializer* store) { _store = store; }

    // --- ready sequence ---
    // Starts ProcessReady as a task of this component and returns at once.
    void Ready(std::string assetsUrl);
    platform::Task<void> ProcessReady(std::string assetsUrl);
    bool IsReady() const { return _ready; }
    ReadyState State() const { return _state; }
    // Why the last sequence failed (for the log and the title's box); empty otherwise.
    const std::string& ReadyError() const { return _readyError; }
    void Invalidate() { _ready = false; _state = ReadyState::NotReady; }
    // The outcome of the last "preload" download: none when nothing had to be downloaded.
    const std::optional<bool>& LastDownloadOk() const { return _lastDownloadOk; }
    const DataLoader::TableMap& LoadedTables() const { return _loadedTables; }

    platform::Task<void> ProcessDownloadDependencies();
    platform::Task<void> ProcessLoadData(bool& success);
    platform::Task<void> OnPreLoad();
    platform::Task<void> OnDataLoadedAsync(std::string dataName, DataLoader::Completion onComplete);
    platform::Task<void> OnPostLoad();
    // Sets every achievement's platform id for the running platform and build target.
    static void SelectPlatformAchievementIds(std::string_view platformName, bool devTarget);

    void LoadGameEventAssets(std::function<void()> pre, std::function<void()> post);
    platform::Task<void> ProcessLoadGameEventAssets(std::function<void()> pre, std::function<void()> post);
    void ReleaseGameEventAssets();

    // --- server messages ---
    const std::optional<std::string>& LoginToken() const { return _loginToken; }
    void SetLoginToken(std::optional<std::string> token) { _loginToken = std::move(token); }
    bool HasLinkedAuth() const { return _hasLinkedAuth; }
    static bool IsLinkedAuthType(Vrel::PellanSupport::GameCommon::Message::AuthType authType);

    // Completes every message exactly once; returns whether a handler took it.
    bool HandleMessage(const Pellan::Core::Message::MessagePtr& message, std::function<void()> onComplete) override;

    void OnPrLogin(std::shared_ptr<Vrel::PellanSupport::GameCommon::Message::PrLogin> message,
                   std::function<void()> onComplete);
    void OnUserContextOverwrite(std::shared_ptr<Vrel::PellanSupport::GameCommon::Message::PcUserContextOverwrite> message,
                                std::function<void()> onComplete);
    void OnUserContextChange(std::shared_ptr<Vrel::PellanSupport::GameCommon::Message::PcUserContextChange> message,
                             std::function<void()> onComplete);
    // Bytes that do not read are logged; overwriteWith is then not called and no event is raised.
    platform::Task<void> OverwriteUserContext(std::optional<std::vector<uint8_t>> ucData, bool withTracker,
                                              std::function<void(std::shared_ptr<Account>)> overwriteWith);

    // The handler table's entries (defined where the table is built).
    static auto MessageDispatchMethods();

    // IUserContextChangeCaster: null while the channels are not loaded.
    GameEvent* DeprecatedUserChangeEvent() override { return _deprecatedUserChangeEvent.get(); }
    ParameterizedGameEvent* UserChangeEvent() override { return _userChangeEvent.get(); }
    ParameterizedGameEvent* StatisticsChangeEvent() override { return _statisticsChangeEvent.get(); }

  protected:
    // Handlers of a derived component take a message before the table does; they take over
    // onComplete when they return true and must call it exactly once.
    virtual bool Dispatch(const Pellan::Core::Message::MessagePtr& message, std::function<void()>& onComplete);

  private:
    ResourceManager* Resources() const;
    IAnalyticsEventLogger* Analytics() const;

    std::shared_ptr<ILog> _logger;
    std::unique_ptr<IEncryptor> _decryptor;
    MessageDispatcher<GameComponent> _dispatcher;
    std::optional<std::string> _loginToken;
    bool _hasLinkedAuth = false;
    bool _ready = false;
    ReadyState _state = ReadyState::NotReady;
    std::string _readyError;
    std::optional<bool> _lastDownloadOk;
    bool _loadFailed = false;
    DataLoader::TableMap _loadedTables;
    ResourceManager* _resourceManager = nullptr;
    IAnalyticsEventLogger* _analytics = nullptr;
    IStoreInitializer* _store = nullptr;
    std::unique_ptr<GameEvent> _deprecatedUserChangeEvent;
    std::unique_ptr<ParameterizedGameEvent> _userChangeEvent;
    std::unique_ptr<ParameterizedGameEvent> _statisticsChangeEvent;
};

}  // namespace qel
