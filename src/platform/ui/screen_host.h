#pragma once

// Shows the asset loader's screens as roots of a scene. A screen is a node template: loading
// it instantiates the template as a new root, after the root of the screen it replaces has
// been destroyed (in the ScreenLoad phase, where nothing walks the tree).

#include <string>

#include "platform/assets/asset_loader.h"
#include "platform/ui/object.h"

namespace qel::platform::ui {

class Node;
class Scene;

class ScreenHost {
  public:
    ScreenHost(AssetLoader& loader, Scene& scene);
    ~ScreenHost();
    ScreenHost(const ScreenHost&) = delete;
    ScreenHost& operator=(const ScreenHost&) = delete;

    // Registers the screen name with the loader, built from the node template at address.
    void RegisterScreen(std::string name, std::string templateAddress);

    // The root of the screen shown now, or nullptr.
    Node* CurrentRoot() const noexcept { return _root.Get(); }

  private:
    AssetLoader& _loader;
    Scene& _scene;
    WeakRef<Node> _root;
};

}  // namespace qel::platform::ui
