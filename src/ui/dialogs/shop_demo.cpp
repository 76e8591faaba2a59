#include "ui/dialogs/shop_demo.h"

#include "app/achievement_manager.h"
#include "app/application_component.h"
#include "app/game_component.h"
#include "app/g.h"
#include "app/global_objects.h"
#include "app/store/in_app_purchase_manager.h"
#include "app/store/store_managers.h"
#include "app/title/starting_screen.h"
#include "app/title/title_scene.h"
#include "platform/assets/asset_loader.h"
#include "platform/ui/node.h"
#include "platform/ui/scene.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/dialogs/shop_dialog.h"
#include "ui/dialogs/shop_dialog_handler.h"
#include "ui/ui_dialog_canvas.h"

namespace qel {

namespace ui = platform::ui;

void OpenShopDemo(platform::AssetLoader& loader) {
    // The standard global objects with the store and the ads, which the shop needs.
    GlobalObjects::RegisterTemplate(loader.Templates(), [](ui::Node& root) {
        if (ui::Node* managers = root.Find(GlobalObjects::ManagersName)) {
            managers->AddComponent<AchievementManager>();
            AddStoreManagers(*managers);
        }
    });
    RegisterTitleScreens(loader, TitleScene::Options{});
    loader.RegisterScreen(std::string(TitleScene::StartingScreenName), [] {
        ui::Node& root = ui::Node::CreateRoot("Starting", ui::Scene::Current());
        auto& screen = root.AddComponent<StartingScreen>();
        screen.BuildUi();
        ShopDialog::RegisterTemplate();
        ui::TemplateBuilder actions = ui::TemplateBuilder(root).AddRow("Actions");
        ui::WeakRef<StartingScreen> runner(&screen);
        dialogs_detail::LocalisedButton(actions, "Shop", "상점", U"s").AddPersistentClickListener([runner] {
            if (StartingScreen* owner = runner.Get()) ShopDialogHandler::Shared().OpenShop(*owner);
        });
        UiDialogCanvas::Build(&root);
        // The prices come from the store, which loads before the first purchase otherwise.
        if (InAppPurchaseManager* iap = G::InAppPurchaseManager()) {
            platform::StartTask(screen, [](InAppPurchaseManager* store) -> platform::Task<void> {
                co_await store->TryToInit();
            }(iap));
        }
    });
    loader.LoadScreen("entry");
}

}  // namespace qel
