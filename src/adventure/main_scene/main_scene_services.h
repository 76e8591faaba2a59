#pragma once

// How the main screen reaches the game's services: the templates of its dialogs, the purchase road and
// the play-log rules as the dialogs ask for them, the interstitial between runs, the stage-event texts,
// and the script player's services over the audio, the battle screen and the reward dialog.

#include <functional>
#include <memory>

#include "adventure/i_new_adventure_ad.h"
#include "adventure/script_player/script_services.h"
#include "platform/ui/node.h"
#include "ui/dialogs/dialog_services.h"

namespace qel {
class SettingDialog;
}

namespace qel::Vrel::Game {

class MainScene;

// The tutorial window's template address.
inline constexpr const char* kTutorialTemplate = "Tutorial";

// The dialogs, the battle screen, the message box and the tutorial (each only once per process), the
// last chance's rewarded ad, and the shop (ShopDialogHandler) unless another opener was set.
void RegisterMainSceneTemplates();

// BuyShopProductProcess on node, as the selection dialogs call it.
std::unique_ptr<IBuyShopProductProcess> MakeBuyShopProductProcess(platform::ui::Node& node);
// PlayLogComponent, as the settings and play-log dialogs call it.
std::unique_ptr<IPlayLogRules> MakePlayLogRules();
// Points the play log's reached grade at the hub's achievement manager (the GetGrade situation), for every
// run's final event and give-up.
void InstallGradeAchievement();
// The ad manager's interstitial; null without an ad manager.
INewAdventureAd* NewAdventureAd();
// The shop over a selection dialog (MainSceneDialogs::OpenShop); logs when there is none.
OpenShopAction DialogShopOpener();

// Points the stage-event texts at the localisation assets and the localisation manager's switch at them,
// and gives the manager and the UI one language-changed channel.
void InstallScriptTexts();

// The settings dialog's channels: the toggles stored and applied, the give-up to the scene.
void BindSettingChannels(SettingDialog& dialog, MainScene& scene);

// Pace, pictures, sounds, analytics, flags and the battle screen's fight road.
Data::StageEventSystem::ScriptServices MakeGameScriptServices();
// The reward dialog with the game's services; saveRewardContext after every new offer.
Data::StageEventSystem::ScriptServices::RewardSelector MakeRewardSelector(std::function<void()> saveRewardContext);

}  // namespace qel::Vrel::Game
