/*
 * Registers the title screens and points the main scene's OpenShop hook at the shared
 * ShopDialogHandler, both before the entry screen is loaded.
 */
#include "ui/dialogs/shop_demo.h"

#include "adventure/main_scene/main_scene.h"
#include "app/title/title_scene.h"
#include "platform/assets/asset_loader.h"
#include "ui/dialogs/shop_dialog_handler.h"

namespace qel {

void OpenShopDemo(platform::AssetLoader& loader) {
    RegisterTitleScreens(loader, TitleScene::Options{});
    Vrel::Game::MainSceneDialogs::Current().OpenShop = [](platform::TaskOwner& runner) {
        ShopDialogHandler::Shared().OpenShop(runner);
    };
    loader.LoadScreen("entry");
}

}  // namespace qel
