#pragma once

// The service hub: how every subsystem reaches the process-wide services. Filled once per
// process when the global objects are built (G::WithAssets) and then only read; a member
// the managers object does not carry is null, so code that may run before the hub is built
// tests for null. Members are non-owning: the global objects own the managers.
//
// G::ChannelSend is the only road of a gateway request. One call is in flight at a time;
// an unreserved call sent while another is queued ends at once with -109, every send
// without a communicator with -108. The reply's messages go, one at a time and each
// completed before the next, to the caller's handler and, when it does not take one, to
// the game component.
//
//   auto call = std::make_shared<Communicator::Call>(request, std::nullopt, /*timeout=*/10);
//   co_await G::ChannelSend(call, std::make_shared<BypassHandler<PrLogin>>());
//   if (call->Reply() && call->Reply()->Code == 1) ...
//
// Main thread only.

#include <memory>
#include <string_view>

#include "core/i_log.h"
#include "platform/task/task.h"
#include "protocol/i_call.h"
#include "protocol/i_communicator.h"
#include "protocol/i_message_handler.h"
#include "protocol/message_base.h"

namespace qel {

namespace platform {
class AssetLoader;
}

class ApplicationComponent;
class Preferences;
class ResourceManager;
class AudioManager;
class LocalizationManager;
class UiManager;
class AdvertManager;
class InAppPurchaseManager;
class AchievementManager;
class GameComponent;
class IAnalyticsEventLogger;
namespace Vrel {
class TrackableUserContextKeeper;
}

class G {
  public:
    G() = delete;

    static qel::ApplicationComponent* ApplicationComponent();
    static void SetApplicationComponent(qel::ApplicationComponent* component);
    static qel::Preferences* Preferences();
    static void SetPreferences(qel::Preferences* preferences);
    static qel::ResourceManager* ResourceManager();
    static void SetResourceManager(qel::ResourceManager* manager);
    static qel::AudioManager* AudioManager();
    static void SetAudioManager(qel::AudioManager* manager);
    static qel::LocalizationManager* LocalizationManager();
    static void SetLocalizationManager(qel::LocalizationManager* manager);
    // The managers built outside the services (dialogs, ads, store, achievements) set
    // themselves in when their objects are made; AssignManagers leaves them as they are.
    static qel::UiManager* UiManager();
    static void SetUiManager(qel::UiManager* manager);
    static qel::AdvertManager* AdvertManager();
    static void SetAdvertManager(qel::AdvertManager* manager);
    static qel::InAppPurchaseManager* InAppPurchaseManager();
    static void SetInAppPurchaseManager(qel::InAppPurchaseManager* manager);
    static qel::AchievementManager* AchievementManager();
    static void SetAchievementManager(qel::AchievementManager* manager);
    static qel::GameComponent* GameComponent();
    static void SetGameComponent(qel::GameComponent* component);
    static ICommunicator* Comm();
    static void SetComm(ICommunicator* communicator);
    static IAnalyticsEventLogger* Analytics();
    static void SetAnalytics(IAnalyticsEventLogger* analytics);
    // Made at the first use and never replaced.
    static Vrel::TrackableUserContextKeeper& RemoteKeeper();

    static std::shared_ptr<ILog> GetLogger(std::string_view key);

    // Builds the global objects from their template through the loader and fills the hub
    // (GlobalObjects::WithAssets).
    static platform::Task<void> WithAssets(platform::AssetLoader& loader);
    // Fills the hub's manager members from the application component's managers object, in
    // a fixed order, and starts the attribution manager.
    static void AssignManagers();
    // Every member back to null (tests, a rebuild).
    static void Clear();

    // --- request channel ---
    static void ChannelReserve(std::shared_ptr<ICall> call);
    // Runs as a task of the application component, so it completes even when the caller
    // goes away; the caller waits for it. handler may be null.
    static platform::Task<void> ChannelSend(std::shared_ptr<ICall> call,
                                            std::shared_ptr<IMessageHandler> handler = nullptr);
    static platform::Task<void> ChannelSendInternal(std::shared_ptr<ICall> call,
                                                    std::shared_ptr<IMessageHandler> handler);
    // Copies the game component's login token into a session request; nothing for others.
    static void SetLoginToken(Pellan::Core::Message::MessageBase* message);
    // The two-stage handler chain for one message.
    static platform::Task<void> HandleMessage(Pellan::Core::Message::MessagePtr message,
                                              std::shared_ptr<IMessageHandler> handler);
};

}  // namespace qel
