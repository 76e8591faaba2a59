#pragma once

// The shop of `qel --ui-demo`, against the game server the settings name (scripts/play starts
// one): the demo gives way to the game's own start-up (title, service configuration, login, the
// tables), and the main screen's shop and the selection dialogs' gem buttons open the shop.

namespace qel::platform {
class AssetLoader;
}

namespace qel {

// Registers the start-up's screens with the shop behind the main screen's shop hook and loads the
// entry screen. The loader must outlive the demo.
void OpenShopDemo(platform::AssetLoader& loader);

}  // namespace qel
