/*
 * Holds the process's borrowed service pointers in one static record behind get and set pairs, and
 * carries gateway requests from a caller to the reply handlers. AssignManagers fills part of the
 * record from the managers object, so the application component has to be set first. A send goes
 * from ChannelSend, which starts a task on the application component, to ChannelSendInternal,
 * which stamps the login token and gives the channel HandleMessage as the step for each reply
 * message. HandleMessage asks the caller's handler first and the game component second.
 */
#include "app/g.h"

#include "app/application_component.h"
#include "app/communicator_component.h"
#include "app/game_component.h"
#include "app/global_objects.h"
#include "app/services/analytics_manager.h"
#include "app/services/attribution_manager.h"
#include "app/services/audio_manager.h"
#include "app/services/localization_manager.h"
#include "app/services/preferences.h"
#include "app/services/resource_manager.h"
#include "core/log_manager.h"
#include "data/pellan_support/result_code.h"
#include "platform/task/awaitables.h"
#include "platform/task/task_owner.h"
#include "protocol/message/session_message_base.h"
#include "userdata/trackable_user_context_keeper.h"

namespace qel {

namespace {

using Pellan::Core::Message::MessagePtr;
using Pellan::Core::Message::Reply;
using Vrel::PellanSupport::GameCommon::Data::ResultCode;

// Null means the service is absent. Clear assigns a default Hub, so a new member with a null
// default is reset without further code.
struct Hub {
    qel::ApplicationComponent* applicationComponent = nullptr;
    qel::Preferences* preferences = nullptr;
    qel::ResourceManager* resourceManager = nullptr;
    qel::AudioManager* audioManager = nullptr;
    qel::LocalizationManager* localizationManager = nullptr;
    qel::UiManager* uiManager = nullptr;
    qel::AdvertManager* advertManager = nullptr;
    qel::InAppPurchaseManager* inAppPurchaseManager = nullptr;
    qel::AchievementManager* achievementManager = nullptr;
    qel::GameComponent* gameComponent = nullptr;
    ICommunicator* comm = nullptr;
    IAnalyticsEventLogger* analytics = nullptr;
};

// The function-local static is built at the first call, so a setter that runs early never meets an
// unbuilt record.
Hub& TheHub() {
    static Hub hub;
    return hub;
}

}  // namespace

qel::ApplicationComponent* G::ApplicationComponent() {
    return TheHub().applicationComponent;
}
void G::SetApplicationComponent(qel::ApplicationComponent* component) {
    TheHub().applicationComponent = component;
}
qel::Preferences* G::Preferences() {
    return TheHub().preferences;
}
void G::SetPreferences(qel::Preferences* preferences) {
    TheHub().preferences = preferences;
}
qel::ResourceManager* G::ResourceManager() {
    return TheHub().resourceManager;
}
void G::SetResourceManager(qel::ResourceManager* manager) {
    TheHub().resourceManager = manager;
}
qel::AudioManager* G::AudioManager() {
    return TheHub().audioManager;
}
void G::SetAudioManager(qel::AudioManager* manager) {
    TheHub().audioManager = manager;
}
qel::LocalizationManager* G::LocalizationManager() {
    return TheHub().localizationManager;
}
void G::SetLocalizationManager(qel::LocalizationManager* manager) {
    TheHub().localizationManager = manager;
}
qel::UiManager* G::UiManager() {
    return TheHub().uiManager;
}
void G::SetUiManager(qel::UiManager* manager) {
    TheHub().uiManager = manager;
}
qel::AdvertManager* G::AdvertManager() {
    return TheHub().advertManager;
}
void G::SetAdvertManager(qel::AdvertManager* manager) {
    TheHub().advertManager = manager;
}
qel::InAppPurchaseManager* G::InAppPurchaseManager() {
    return TheHub().inAppPurchaseManager;
}
void G::SetInAppPurchaseManager(qel::InAppPurchaseManager* manager) {
    TheHub().inAppPurchaseManager = manager;
}
qel::AchievementManager* G::AchievementManager() {
    return TheHub().achievementManager;
}
void G::SetAchievementManager(qel::AchievementManager* manager) {
    TheHub().achievementManager = manager;
}
qel::GameComponent* G::GameComponent() {
    return TheHub().gameComponent;
}
void G::SetGameComponent(qel::GameComponent* component) {
    TheHub().gameComponent = component;
}
ICommunicator* G::Comm() {
    return TheHub().comm;
}
void G::SetComm(ICommunicator* communicator) {
    TheHub().comm = communicator;
}
IAnalyticsEventLogger* G::Analytics() {
    return TheHub().analytics;
}
void G::SetAnalytics(IAnalyticsEventLogger* analytics) {
    TheHub().analytics = analytics;
}

// Stands outside the Hub, so Clear leaves the account it holds alone and references to it stay
// valid.
Vrel::TrackableUserContextKeeper& G::RemoteKeeper() {
    static Vrel::TrackableUserContextKeeper keeper;
    return keeper;
}

std::shared_ptr<ILog> G::GetLogger(std::string_view key) {
    return LogManager::GetLogger(key);
}

platform::Task<void> G::WithAssets(platform::AssetLoader& loader) {
    co_await GlobalObjects::WithAssets(loader);
}

// Drops the pointers only; no service is destroyed. Until the application component is set again,
// ChannelSend answers with ClientSendFail.
void G::Clear() {
    TheHub() = Hub{};
}

// A manager that is not found is still assigned, as null, so a second run replaces a stale pointer
// instead of keeping it. Without an application component nothing changes.
void G::AssignManagers() {
    qel::ApplicationComponent* app = ApplicationComponent();
    if (app == nullptr) return;
    app->AssignManager<qel::Preferences>([](qel::Preferences* found) { SetPreferences(found); });
    app->AssignManager<qel::ResourceManager>([](qel::ResourceManager* found) { SetResourceManager(found); });
    app->AssignManager<qel::AudioManager>([](qel::AudioManager* found) { SetAudioManager(found); });
    app->AssignManager<qel::LocalizationManager>(
        [](qel::LocalizationManager* found) { SetLocalizationManager(found); });
    // The hub points at the communicator inside the component, so the entry is good only while
    // that component lives.
    app->AssignManager<CommunicatorComponent>(
        [](CommunicatorComponent* found) { SetComm(found != nullptr ? &found->Communicator() : nullptr); });
    app->AssignManager<AnalyticsManager>([](AnalyticsManager* found) { SetAnalytics(found); });
    // This manager gets no hub entry; it is only started, and again on each run of AssignManagers.
    app->AssignManager<AttributionManager>([](AttributionManager* found) {
        if (found != nullptr) found->Init();
    });
}

// Without an application component the reservation is dropped silently; the later send is what
// reports the failure.
void G::ChannelReserve(std::shared_ptr<ICall> call) {
    if (qel::ApplicationComponent* app = ApplicationComponent()) app->ChannelReserve(std::move(call));
}

platform::Task<void> G::ChannelSend(std::shared_ptr<ICall> call, std::shared_ptr<IMessageHandler> handler) {
    if (!call) co_return;
    qel::ApplicationComponent* app = ApplicationComponent();
    if (app == nullptr) {
        // No channel without the application component: nothing can be sent.
        call->SetReply(Reply(static_cast<int32_t>(ResultCode::ClientSendFail)));
        co_return;
    }
    // The work belongs to the application component and this task only polls its handle, so
    // dropping the caller's task ends the polling and not the request.
    const platform::TaskHandle work = platform::StartTask(*app, ChannelSendInternal(call, std::move(handler)));
    co_await platform::Until([&work] { return !work.IsRunning(); });
}

platform::Task<void> G::ChannelSendInternal(std::shared_ptr<ICall> call, std::shared_ptr<IMessageHandler> handler) {
    ICommunicator* comm = Comm();
    qel::ApplicationComponent* app = ApplicationComponent();
    if (comm == nullptr || app == nullptr) {
        call->SetReply(Reply(static_cast<int32_t>(ResultCode::ClientSendFail)));
        co_return;
    }
    // The token is stamped before the call enters the channel, so a call that then waits its turn
    // carries the token held at this moment.
    SetLoginToken(call->Message().get());
    qel::ApplicationComponent::MessageFunction run = [handler](MessagePtr message) {
        return HandleMessage(std::move(message), handler);
    };
    // With A queued, an unreserved B is refused with -109, while a B reserved earlier is let
    // through to take its turn.
    co_await app->ChannelSend(/*exitIfFull=*/true, comm, call, run);
}

// The cast gives null for a null message as well as for other types, so a call without a message
// passes. Without a game component any token already set is replaced by none.
void G::SetLoginToken(Pellan::Core::Message::MessageBase* message) {
    auto* session = dynamic_cast<Vrel::PellanSupport::GameCommon::Message::SessionMessageBase*>(message);
    if (session == nullptr) return;
    qel::GameComponent* game = GameComponent();
    session->LoginToken = game != nullptr ? game->LoginToken() : std::nullopt;
}

platform::Task<void> G::HandleMessage(MessagePtr message, std::shared_ptr<IMessageHandler> handler) {
    // Shared with the completions: a handler may complete after this task is gone.
    auto waiting = std::make_shared<bool>(false);
    bool taken = false;
    if (handler) {
        *waiting = true;
        // The flag goes up before the call because the completion may run inside it; raised
        // afterwards it would never come down. A handler that returns false must complete too,
        // since the wait below does not look at the result.
        taken = handler->HandleMessage(message, [waiting] { *waiting = false; });
    }
    co_await platform::Until([&waiting] { return !*waiting; });
    if (taken) co_return;
    qel::GameComponent* game = GameComponent();
    if (game == nullptr) co_return;
    *waiting = true;
    // The result can be ignored: a message without a method is completed there as well. The flag
    // is the one the first stage used, so a handler that completed twice would end this wait
    // early.
    game->HandleMessage(message, [waiting] { *waiting = false; });
    co_await platform::Until([&waiting] { return !*waiting; });
}

}  // namespace qel
