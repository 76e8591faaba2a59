#pragma once

// Puts the online-services initialiser, the purchase manager and the ad manager on the global
// objects' managers node and into the service hub, and makes the purchase manager the store step
// of the game component's ready sequence. The purchase manager warns before paying unless the
// hub's game component logged in with a linked platform account. For GlobalObjects::RegisterTemplate's extend
// step:
//
//   GlobalObjects::RegisterTemplate(registry, [](Node& root) {
//       AddStoreManagers(*root.Find(GlobalObjects::ManagersName));
//   });

#include "platform/ui/node.h"

namespace qel {

class IPurchasePrompts;

// prompts: the purchase boxes; the game's message boxes when null.
void AddStoreManagers(platform::ui::Node& managers, IPurchasePrompts* prompts = nullptr);

}  // namespace qel
