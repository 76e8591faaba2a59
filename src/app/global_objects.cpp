/*
 * Builds the process-wide node tree in code and puts one live instance of it behind the hub G.
 * RegisterTemplate only stores a builder under the template address; WithAssets later instantiates
 * it from the loader's template registry, so registration in that registry has to come first. The
 * hub is switched over only after the new tree has proved usable, and until then it keeps pointing
 * at the older set.
 */
#include "app/global_objects.h"

#include <exception>
#include <string>

#include "app/application_component.h"
#include "app/communicator_component.h"
#include "app/g.h"
#include "app/game_component.h"
#include "app/services/analytics_manager.h"
#include "app/services/attribution_manager.h"
#include "app/services/audio_manager.h"
#include "app/services/localization_manager.h"
#include "app/services/preferences.h"
#include "app/services/resource_manager.h"
#include "core/debug_logger_factory_adapter.h"
#include "core/game_event.h"
#include "core/log_manager.h"
#include "platform/config.h"
#include "platform/log.h"
#include "platform/task/awaitables.h"
#include "platform/ui/object_template.h"
#include "ui/ui_services.h"

namespace qel {

void GlobalObjects::RegisterTemplate(platform::TemplateRegistry& registry,
                                     std::function<void(platform::ui::Node& root)> extend) {
    // The builder runs at instantiation, not here; it holds its own copy of extend, which
    // therefore outlives this call.
    platform::ui::NodeTemplates::Register(
        std::string(TemplateAddress),
        [extend](platform::ui::Node& root) {
            auto& globals = root.AddComponent<GlobalObjects>();
            auto& app = root.AddComponent<qel::ApplicationComponent>();
            auto& game = root.AddComponent<qel::GameComponent>();
            globals.SetApplicationComponent(&app);
            globals.SetGameComponent(&game);
            platform::ui::Node& managers = root.AddChild(std::string(ManagersName));
            app.SetManagers(&managers);
            // The order of these components matters: audio and localisation are constructed with a
            // pointer to resources, analytics with one to preferences, and attribution with one to
            // analytics.
            auto& preferences = managers.AddComponent<Preferences>();
            auto& resources = managers.AddComponent<ResourceManager>();
            auto& audio = managers.AddComponent<AudioManager>(&resources);
            auto& localization = managers.AddComponent<LocalizationManager>(&resources);
            // One language-changed channel: the manager raises it, every self-translating text listens.
            auto languageChanged = std::make_shared<GameEvent>();
            localization.SetLanguageChangedEvent(languageChanged);
            UiServices::SetLanguageChanged(languageChanged);
            managers.AddComponent<CommunicatorComponent>();
            auto& analytics = managers.AddComponent<AnalyticsManager>(&preferences);
            auto& attribution = managers.AddComponent<AttributionManager>(&analytics);
            attribution.SetDeveloperKey(platform::Config::Current().GetString("attribution.developerKey", ""));
            audio.SetAudioConfig(preferences.SharedApplicationConfig());
            if (extend) extend(root);
        },
        registry);
}

platform::Task<void> GlobalObjects::WithAssets(platform::AssetLoader& loader) {
    // Logging settings that throw must not stop the start, so the catch falls back to a fixed
    // adapter at Info level.
    try {
        LogManager::SetAdapter(DebugLoggerFactoryAdapter::FromSettings(platform::Config::Current()));
    } catch (const std::exception&) {
        LogManager::SetAdapter(std::make_shared<DebugLoggerFactoryAdapter>(LogLevel::Info, true, true, true));
    }
    // A template instance arrives in a later frame, like every load.
    co_await platform::NextFrame();
    platform::ui::Node* root = nullptr;
    try {
        root = &platform::ui::NodeTemplates::Instantiate(TemplateAddress, nullptr, loader.Templates());
    } catch (const std::exception&) {
        root = nullptr;
    }
    GlobalObjects* globals = root != nullptr ? root->GetComponent<GlobalObjects>() : nullptr;
    // Covers both a failed instantiation and a root without GlobalObjects; in the second case the
    // unusable tree is destroyed.
    if (globals == nullptr) {
        platform::Log::Error("Failed to instantiate GlobalObjects");
        if (root != nullptr) root->Destroy();
        co_return;
    }
    root->SetActive(true);
    // The old component is read before the setters below overwrite it, as its tree is reached
    // through it. It sits on the root node, so that node is the one to destroy.
    if (qel::ApplicationComponent* old = G::ApplicationComponent(); old != nullptr && !old->IsDestroyPending()) {
        old->GetNode().Destroy();
    }
    G::SetApplicationComponent(globals->ApplicationComponent());
    G::SetGameComponent(globals->GameComponent());
    // The builder knows no loader, so the resource manager receives it here, before the hub picks
    // up the managers.
    if (platform::ui::Node* managers = root->Find(ManagersName)) {
        if (auto* resources = managers->GetComponent<ResourceManager>()) resources->SetLoader(&loader);
    }
    G::AssignManagers();
}

}  // namespace qel
