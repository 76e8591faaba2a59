/*
 * Keeps one root node in step with the asset loader: the unload hook destroys the current root,
 * and the callback registered for a screen instantiates the next one.
 */
#include "platform/ui/screen_host.h"

#include "platform/ui/object_template.h"
#include "platform/ui/scene.h"

namespace qel::platform::ui {

ScreenHost::ScreenHost(AssetLoader& loader, Scene& scene) : _loader(loader), _scene(scene) {
    _loader.SetScreenUnloadHook([this](const std::string&) {
        if (Node* root = _root.Get()) root->DestroyImmediate();
        _root.Reset();
    });
}

ScreenHost::~ScreenHost() {
    // The hook captures this, so it must not outlive the host.
    _loader.SetScreenUnloadHook({});
}

void ScreenHost::RegisterScreen(std::string name, std::string templateAddress) {
    _loader.RegisterScreen(std::move(name), [this, address = std::move(templateAddress)] {
        Scene::Scope scope(_scene);
        _root = &NodeTemplates::Instantiate(address, nullptr, _loader.Templates());
    });
}

}  // namespace qel::platform::ui
