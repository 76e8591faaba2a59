#pragma once

// The shop of `qel --ui-demo`, against the game server the settings name (scripts/play starts
// one): the demo gives way to the game's own start-up (title, service configuration, login, the
// tables), whose starting screen here carries a shop button, until the main screen has its own.

namespace qel::platform {
class AssetLoader;
}

namespace qel {

// Registers the start-up's screens, with the store and ad managers among the global objects and
// the shop on the starting screen, and loads the entry screen. The loader must outlive the demo.
void OpenShopDemo(platform::AssetLoader& loader);

}  // namespace qel
