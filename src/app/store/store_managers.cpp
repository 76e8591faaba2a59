#include "app/store/store_managers.h"

#include "app/g.h"
#include "app/game_component.h"
#include "app/services/advert_manager.h"
#include "app/services/online_services_manager.h"
#include "app/store/in_app_purchase_manager.h"
#include "app/store/message_box_prompts.h"
#include "platform/config.h"

namespace qel {

void AddStoreManagers(platform::ui::Node& managers, IPurchasePrompts* prompts) {
    auto& online = managers.AddComponent<OnlineServicesManager>();
    auto& purchases = managers.AddComponent<InAppPurchaseManager>(&online);
    // Without boxes of the caller's, the game's message boxes; one set for the whole process.
    static MessageBoxPrompts messageBoxes;
    purchases.SetPrompts(prompts != nullptr ? prompts : &messageBoxes);
    // Read at each purchase: the login that set it may come after the managers were made.
    purchases.SetLinkedAuthQuery([] {
        const GameComponent* game = G::GameComponent();
        return game != nullptr && game->HasLinkedAuth();
    });
    auto& adverts = managers.AddComponent<AdvertManager>();
    adverts.Configure(platform::Config::Current());
    // The ready sequence starts loading the store, so the shop's prices are there when it opens.
    if (GameComponent* game = managers.GetComponentInParent<GameComponent>())
        game->SetStoreInitializer(&purchases.StoreInitializer());
    G::SetInAppPurchaseManager(&purchases);
    G::SetAdvertManager(&adverts);
}

}  // namespace qel
