#pragma once

// The global objects: one node tree made once per process, on the first title visit, and
// kept across screen changes. Its root carries GlobalObjects (naming the application and the
// game component) and a "Managers" child whose components are the process-wide managers.
//
// The tree is the node template "GlobalObjects", built in code (RegisterTemplate); the
// game's other managers (dialogs, ads, store, achievements) add their components to the
// managers node in their own builders.

#include <functional>
#include <string_view>

#include "platform/assets/asset_loader.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"

namespace qel {

class ApplicationComponent;
class GameComponent;

class GlobalObjects final : public platform::ui::Component {
  public:
    static constexpr std::string_view TemplateAddress = "GlobalObjects";
    static constexpr std::string_view ManagersName = "Managers";

    qel::ApplicationComponent* ApplicationComponent() const { return _application.Get(); }
    void SetApplicationComponent(qel::ApplicationComponent* component) { _application = component; }
    qel::GameComponent* GameComponent() const { return _game.Get(); }
    void SetGameComponent(qel::GameComponent* component) { _game = component; }

    // Registers the standard tree: the application and game components, and the managers
    // (preferences, resources, audio, localisation, communicator, analytics, attribution)
    // wired to one another. extend runs last, on the root, for the managers built elsewhere.
    static void RegisterTemplate(platform::TemplateRegistry& registry,
                                 std::function<void(platform::ui::Node& root)> extend = {});

    // Builds the global objects from the template through the loader and fills the hub; an
    // older set is destroyed. On failure logs "Failed to instantiate GlobalObjects" and the
    // hub keeps its members.
    static platform::Task<void> WithAssets(platform::AssetLoader& loader);

  private:
    platform::ui::WeakRef<qel::ApplicationComponent> _application;
    platform::ui::WeakRef<qel::GameComponent> _game;
};

}  // namespace qel
