/*
 * Brings the game data up in a fixed sequence and applies server messages to the session state.
 * ProcessReady runs the preload download, the table load, the dialog template, the event channels
 * and the store in that order; ProcessLoadData drives a loader that calls back into OnPreLoad,
 * OnDataLoadedAsync and OnPostLoad. Server messages enter through HandleMessage, which picks a
 * method by the message's runtime type and passes on the completion the request channel waits for.
 * An account overwrite goes to the shared RemoteKeeper and then raises the event channels built by
 * the ready sequence.
 */
#include "app/game_component.h"

#include <chrono>
#include <exception>

#include "app/g.h"
#include "app/i_store_initializer.h"
#include "app/services/analytics_manager.h"
#include "app/services/asset_category_type.h"
#include "app/services/asset_policy.h"
#include "app/services/build_settings.h"
#include "app/services/i_analytics_event_logger.h"
#include "app/services/localization_manager.h"
#include "app/services/preferences.h"
#include "app/services/resource_manager.h"
#include "base/format.h"
#include "core/clock.h"
#include "core/log_manager.h"
#include "core/table_data_encryptor.h"
#include "data/achievement.h"
#include "data/game_data_loader_async.h"
#include "data/pellan_support/discounted_product.h"
#include "data/status_effect.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/http_source.h"
#include "platform/device/device.h"
#include "platform/http/http_client.h"
#include "platform/task/awaitables.h"
#include "platform/task/task_owner.h"
#include "platform/ui/object_template.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pr_login.h"
#include "userdata/statistics_change_event_parameter.h"
#include "userdata/trackable_user_context_keeper.h"
#include "userdata/user_change_event_parameter.h"
#include "userdata/vrel_user_extensions.h"
#include "ui/message_box.h"

namespace qel {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;

namespace {

// One address serves all instances and outlives them. RemoteAssetsUrl returns a reference to it,
// so a later set shows through a reference already held.
std::string& RemoteAssetsUrlSlot() {
    static std::string url;
    return url;
}

// Completes a message exactly once: when called, or when dropped uncalled (a snapshot that
// did not read, a task stopped with its owner), so the channel always moves on.
class CompleteOnce {
  public:
    explicit CompleteOnce(std::function<void()> onComplete) : _onComplete(std::move(onComplete)) {}
    // A copy would carry its own function and complete a second time; owners share one instance
    // instead.
    CompleteOnce(const CompleteOnce&) = delete;
    CompleteOnce& operator=(const CompleteOnce&) = delete;
    // An exception leaving a destructor would end the process, so whatever the completion throws
    // is swallowed here.
    ~CompleteOnce() {
        try {
            (*this)();
        } catch (...) {
        }
    }
    void operator()() {
        if (!_onComplete) return;
        // The function is moved out and the member emptied before the call, so a completion that
        // re-enters or throws cannot be run again by the destructor. The explicit null is needed
        // because a moved-from std::function is not guaranteed to be empty.
        auto onComplete = std::move(_onComplete);
        _onComplete = nullptr;
        onComplete();
    }

  private:
    std::function<void()> _onComplete;
};

}  // namespace

// The return type is deduced, so this definition has to stay above any code here that calls it.
auto GameComponent::MessageDispatchMethods() {
    return std::tuple(MessageDispatch(&GameComponent::OnPrLogin), MessageDispatch(&GameComponent::OnUserContextOverwrite),
                      MessageDispatch(&GameComponent::OnUserContextChange));
}

GameComponent::GameComponent()
    : _logger(LogManager::GetLogger("GameComponent")), _decryptor(std::make_unique<TableDataEncryptor>()) {
    _dispatcher.GenerateActionTable(*this);
}

// Tasks stop first because they use the event channels and other members. Dropping a pending
// overwrite also drops its CompleteOnce, which completes the message.
GameComponent::~GameComponent() {
    StopAllTasks();
    ReleaseGameEventAssets();
}

const std::string& GameComponent::RemoteAssetsUrl() {
    return RemoteAssetsUrlSlot();
}

void GameComponent::SetRemoteAssetsUrl(std::string url) {
    RemoteAssetsUrlSlot() = std::move(url);
}

// A manager set on this component wins over the hub's. The hub is read at each call, so one filled
// after construction is seen; the result can still be null.
ResourceManager* GameComponent::Resources() const {
    return _resourceManager != nullptr ? _resourceManager : G::ResourceManager();
}

IAnalyticsEventLogger* GameComponent::Analytics() const {
    return _analytics != nullptr ? _analytics : G::Analytics();
}

// --- ready sequence ---

void GameComponent::Ready(std::string assetsUrl) {
    // Set before the task starts, so the state does not show an earlier run even if the task has
    // not had its first step. ProcessReady sets it again for a caller that awaits it directly.
    _state = ReadyState::Running;
    platform::StartTask(*this, ProcessReady(std::move(assetsUrl)));
}

// Ends in Ready, or in Failed with a text in _readyError. A preload download that reports failure
// does not stop the sequence; a table error or an exception does.
platform::Task<void> GameComponent::ProcessReady(std::string assetsUrl) {
    _state = ReadyState::Running;
    _readyError.clear();
    bool success = true;
    try {
        // An assetsUrl of "base" is stored as "base/Android"; an empty one keeps the location set
        // before.
        if (!assetsUrl.empty()) SetRemoteAssetsUrl(Format("{0}/Android", assetsUrl));
        co_await ProcessDownloadDependencies();
        co_await ProcessLoadData(success);
        if (!success) {
            _state = ReadyState::Failed;
            _readyError = "the design tables did not load";
            co_return;
        }
        // The standard box's template is built in code; registering it stands for its load.
        if (!platform::ui::NodeTemplates::Contains(MessageBox::kTemplateAddress)) MessageBox::RegisterTemplate();
        MessageBox::SetTemplate(platform::ui::ObjectTemplate<MessageBox>(MessageBox::kTemplateAddress));

        // The flag lives in this coroutine's frame, and the callbacks refer to it. The wait holds
        // only if pre has run by the first check, so pre must stay ahead of the first suspension
        // in ProcessLoadGameEventAssets.
        bool waiting = false;
        LoadGameEventAssets([&waiting] { waiting = true; }, [&waiting] { waiting = false; });
        co_await platform::Until([&waiting] { return !waiting; });

        // The store comes last, when the tables and event channels are in place; a component
        // without one still becomes ready.
        if (_store != nullptr) _store->TryToInit();
        _ready = success;
        _state = ReadyState::Ready;
    } catch (const std::exception& e) {
        _logger->Error("GameComponent: the ready sequence stopped", e);
        _state = ReadyState::Failed;
        _readyError = e.what();
    }
}

// _lastDownloadOk has three states: empty when nothing was downloaded, otherwise the result of the
// download.
platform::Task<void> GameComponent::ProcessDownloadDependencies() {
    _lastDownloadOk.reset();
    ResourceManager* resources = Resources();
    platform::AssetLoader* loader = resources != nullptr ? resources->Loader() : nullptr;
    if (loader == nullptr) co_return;
    const std::string& remote = RemoteAssetsUrl();
    if (platform::HttpSource::Serves(remote)) {
        loader->SetRemoteSource(std::make_unique<platform::HttpSource>(platform::HttpClient::Current(), remote));
    } else {
        loader->SetRemoteLocation(remote);
    }
    const auto started = std::chrono::steady_clock::now();
    const platform::DownloadSize size = co_await loader->GetDownloadSize(std::string(PreloadGroup));
    // A failed size query only warns; the byte count decides. At 0 the download is skipped and
    // _lastDownloadOk stays empty.
    if (!size.ok) _logger->WarnFormat("GameComponent: the size of the preload group is unknown: {0}", size.error);
    if (size.bytes == 0) co_return;
    const platform::DownloadResult result = co_await loader->Download(std::string(PreloadGroup));
    _lastDownloadOk = result.ok;
    if (!result.ok) _logger->ErrorFormat("GameComponent: the preload download failed: {0}", result.error);
    // The time includes the size query, since the clock was read before it, and the event is sent
    // whether or not the download succeeded.
    if (IAnalyticsEventLogger* analytics = Analytics()) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        analytics->Event(EventType::AssetBundleDownloadFinish, static_cast<float>(seconds));
    }
}

// The failure flag is a member that the error callback sets, so it is cleared first; otherwise a
// failure from an earlier run would fail this one too.
platform::Task<void> GameComponent::ProcessLoadData(bool& success) {
    // The stage-script converters join the shared reader settings with the adventure's code.
    _loadFailed = false;
    GameDataLoaderAsync load;
    load.OnPreLoad = [this] { return OnPreLoad(); };
    load.SetOnLoadAsync([this](std::string dataName, DataLoader::Completion onComplete) {
        return OnDataLoadedAsync(std::move(dataName), std::move(onComplete));
    });
    load.OnPostLoad = [this] { return OnPostLoad(); };
    // Only notes the failure. The verdict is drawn at the end, so the localization step still runs
    // after a table has failed.
    load.SetOnError([this](const std::string& dataName, const std::exception& error) {
        _loadFailed = true;
        _logger->ErrorFormat("DataLoader exception. DataName={0}, Error={1}", dataName, std::string(error.what()));
    });
    co_await load.LoadAsync(/*delayedLoad=*/false);
    GameCommon::Data::StatusEffect::FillStackDownAt();
    _loadedTables = load.DataTables();
    if (LocalizationManager* localization = G::LocalizationManager()) {
        localization->SetDataTables(_loadedTables);
        // The configured language wins; without preferences the current one is set again. The
        // reload is requested even if the language stays the same, as the tables have just been
        // handed over.
        const LanguageCode language = G::Preferences() != nullptr
                                          ? G::Preferences()->ApplicationConfig().GetLanguageCode()
                                          : localization->CurrentLanguageCode();
        co_await localization->SetLanguage(language, /*forceReloadNls=*/true);
    }
    success = !_loadFailed;
}

// No failure handled here touches _loadFailed: without a resource manager, a text or a readable
// table, the policy already in force stays and the load goes on.
platform::Task<void> GameComponent::OnPreLoad() {
    ResourceManager* resources = Resources();
    if (resources == nullptr) co_return;
    std::string text;
    std::function<void(std::string)> done = [&text](std::string loaded) { text = std::move(loaded); };
    co_await resources->ProcessLoadAssetPolicyTable(std::string(AssetPolicy::NormalTable), done);
    if (text.empty()) {
        _logger->Error("GameComponent: the asset-policy table is missing; the elementary one stays");
        co_return;
    }
    const auto plain = _decryptor->Decrypt(text);
    if (!plain) {
        _logger->Error("GameComponent: the asset-policy table does not decrypt; the elementary one stays");
        co_return;
    }
    AssetPolicy::Load(*plain);
}

// Each path that returns calls onComplete once. A missing or undecryptable table hands over an
// empty value, and whether that counts as a failure is left to the loader.
platform::Task<void> GameComponent::OnDataLoadedAsync(std::string dataName, DataLoader::Completion onComplete) {
    ResourceManager* resources = Resources();
    // The optional tells an asset that was not delivered from one with empty text; the latter
    // still goes through decryption.
    std::optional<std::string> text;
    if (resources != nullptr) {
        ResourceManager::Callback<platform::TextAsset> done = [&text](std::shared_ptr<const platform::TextAsset> asset) {
            if (asset) text = asset->text;
        };
        co_await resources->ProcessLoadAsset<platform::TextAsset>(AssetCategoryType::Table, dataName, done);
    }
    if (!text) {
        onComplete({});
        co_return;
    }
    // The trace carries the text as stored, before decryption.
    _logger->TraceFormat("{0}\n{1}", dataName, *text);
    auto plain = _decryptor->Decrypt(*text);
    if (plain) {
        onComplete(std::move(*plain));
    } else {
        _logger->ErrorFormat("GameComponent: the table {0} does not decrypt", dataName);
        onComplete({});
    }
}

// Writes into the loaded rows themselves. On Android the dev target selects HotAchievementID and
// other builds GoogleAchievementID; on any other platform name than the two tested, the row's id
// stays as loaded. The flag follows the result: an Apple row without an id gets an empty string
// and false.
void GameComponent::SelectPlatformAchievementIds(std::string_view platformName, bool devTarget) {
    using GameCommon::Data::Achievement;
    const auto& table = Achievement::Table();
    if (!table) return;
    for (const auto& row : table->Values()) {
        if (!row) continue;
        if (platformName == "Android") {
            row->PlatformAchievementId = devTarget ? row->HotAchievementID : row->GoogleAchievementID;
        } else if (platformName == "IPhonePlayer") {
            row->PlatformAchievementId = row->AppleAchievementId.value_or(std::string());
        }
        row->HasPlatformAchievementId = row->PlatformAchievementId && !row->PlatformAchievementId->empty();
    }
}

platform::Task<void> GameComponent::OnPostLoad() {
    SelectPlatformAchievementIds(platform::Device::Current().PlatformName(), BuildSettings::IsDevTarget());
    Vrel::PellanSupport::GameCommon::Data::DiscountedProduct::Load(Clock::DateLineNow());
    // Nothing is awaited here; this statement makes the function a coroutine, as the Task return
    // type needs.
    co_return;
}

// Do not count on the channels when this returns; post marks the moment when all three exist.
void GameComponent::LoadGameEventAssets(std::function<void()> pre, std::function<void()> post) {
    platform::StartTask(*this, ProcessLoadGameEventAssets(std::move(pre), std::move(post)));
}

platform::Task<void> GameComponent::ProcessLoadGameEventAssets(std::function<void()> pre, std::function<void()> post) {
    if (pre) pre();
    // From here the channels are missing for a few frames. The null tests in OverwriteUserContext
    // cover an account message that lands in that window.
    ReleaseGameEventAssets();
    // The channels are built in code, one after the other and a frame apart, as the loads
    // of their assets would arrive.
    co_await platform::NextFrame();
    _deprecatedUserChangeEvent = std::make_unique<GameEvent>();
    co_await platform::NextFrame();
    _userChangeEvent = std::make_unique<ParameterizedGameEvent>();
    co_await platform::NextFrame();
    _statisticsChangeEvent = std::make_unique<ParameterizedGameEvent>();
    if (post) post();
}

void GameComponent::ReleaseGameEventAssets() {
    _deprecatedUserChangeEvent.reset();
    _userChangeEvent.reset();
    _statisticsChangeEvent.reset();
}

// --- server messages ---

bool GameComponent::IsLinkedAuthType(gcm::AuthType authType) {
    return authType == gcm::AuthType::PlayGamesSignIn || authType == gcm::AuthType::GameCenter;
}

// Three stages: Dispatch, the method table, then an error for an unknown or null message. Taking a
// message means taking on its completion; on false it has already been called here, so the caller
// must not complete again.
bool GameComponent::HandleMessage(const Pellan::Core::Message::MessagePtr& message, std::function<void()> onComplete) {
    if (message && Dispatch(message, onComplete)) return true;
    if (message) {
        if (const auto* method = _dispatcher.GetMethod(typeid(*message))) {
            (*method)(*this, message, std::move(onComplete));
            return true;
        }
    }
    _logger->ErrorFormat("Cannot find method. Msg={0}", Pellan::Core::Message::GetMessageName(message.get()));
    if (onComplete) onComplete();
    return false;
}

// Takes nothing, so HandleMessage goes on to the method table. The completion comes by reference:
// moving it out and still returning false would leave the table's method an empty one.
bool GameComponent::Dispatch(const Pellan::Core::Message::MessagePtr&, std::function<void()>&) {
    return false;
}

void GameComponent::OnPrLogin(std::shared_ptr<gcm::PrLogin> message, std::function<void()> onComplete) {
    _hasLinkedAuth = IsLinkedAuthType(message->WithAuthType);
    // The token kept here is the one G::SetLoginToken copies into later session requests.
    _loginToken = message->LoginToken;
    // Has to precede the schedule load, which takes its date from this clock.
    Clock::UpdateSyncData(message->ClockSyncData);
    // The schedule built at start read the device clock; the server's clock decides.
    Vrel::PellanSupport::GameCommon::Data::DiscountedProduct::Load(Clock::DateLineNow());
    if (onComplete) onComplete();
}

void GameComponent::OnUserContextOverwrite(std::shared_ptr<gcm::PcUserContextOverwrite> message,
                                           std::function<void()> onComplete) {
    // There is no account to apply, so the message is completed on the spot and no task starts.
    if (!message->UserContext) {
        if (onComplete) onComplete();
        return;
    }
    // std::function needs a copyable closure and CompleteOnce cannot be copied, hence the shared
    // pointer. For a snapshot that does not read, overwriteWith is never called; the last closure
    // to go destroys the object, and that completes the message.
    auto complete = std::make_shared<CompleteOnce>(std::move(onComplete));
    std::function<void(std::shared_ptr<Account>)> overwriteWith = [complete](std::shared_ptr<Account> account) {
        G::RemoteKeeper().SetTrackableUserContext(std::move(account));
        (*complete)();
    };
    platform::StartTask(*this, OverwriteUserContext(message->UserContext, /*withTracker=*/false, std::move(overwriteWith)));
}

// The bytes are taken by value because the work resumes a frame later, when the message may be
// gone.
platform::Task<void> GameComponent::OverwriteUserContext(std::optional<std::vector<uint8_t>> ucData, bool withTracker,
                                                         std::function<void(std::shared_ptr<Account>)> overwriteWith) {
    if (!ucData) co_return;
    co_await platform::NextFrame();
    std::shared_ptr<Account> account;
    try {
        account = Vrel::UserExtensions::LoadFromSnapshot(*ucData, withTracker);
    } catch (const std::exception& e) {
        _logger->Error("TrackableUserContext: the snapshot raised an error", e);
        account = nullptr;
    }
    if (!account) {
        // Emptying the account for bytes that do not read would log the player out of a
        // working session; the account held stays and nothing is announced.
        _logger->ErrorFormat("TrackableUserContext: the account snapshot of {0} bytes does not read; the held account "
                             "is kept",
                             static_cast<int64_t>(ucData->size()));
        co_return;
    }
    // The new account is in place before the events go out, so listeners read it and not the old
    // one. In the overwrite message's case the completion also runs inside this call, ahead of the
    // listeners.
    overwriteWith(std::move(account));
    _logger->Trace("TrackableUserContext: OverwriteUserContext has been done.");
    if (GameEvent* deprecated = DeprecatedUserChangeEvent()) deprecated->Raise();
    // The parameter lives only for this block, so a listener must not keep the pointer past Raise.
    // It is the empty one, as the whole account was replaced and no single change is named.
    if (ParameterizedGameEvent* user = UserChangeEvent()) {
        const Vrel::UserChangeEventParameter parameter(Vrel::UserChangeEventParameter::Empty());
        user->Raise(&parameter);
    }
    if (ParameterizedGameEvent* statistics = StatisticsChangeEvent()) {
        const Vrel::StatisticsChangeEventParameter parameter(Vrel::StatisticsChangeEventParameter::Empty());
        statistics->Raise(&parameter);
    }
}

void GameComponent::OnUserContextChange(std::shared_ptr<gcm::PcUserContextChange> message,
                                        std::function<void()> onComplete) {
    // The caller's completion runs before the trace line. The closure uses this, which holds
    // because it travels in a task that the destructor stops.
    std::function<void()> done = [this, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        _logger->Trace("TrackableUserContext: ApplyUserContextChange has been done.");
    };
    // Uc() is called here, as the message arrives, and not when the task gets to the change.
    platform::StartTask(*this, Vrel::UserExtensions::ApplyUserContextChange(G::RemoteKeeper().Uc(), this,
                                                                            message->UserContextChange, std::move(done)));
}

}  // namespace qel
