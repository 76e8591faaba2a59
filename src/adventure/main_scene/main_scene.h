#pragma once

// The main screen ("starting"): where every run is played, from its first frame to its end.
//
// Readiness (when made): without an application component that is not marked for rebuild, a ready game
// component and an account, the screen only loads "title". Otherwise, at its first frame, the start
// routine: the gems on the top bar; the saved run (a pending end result is sent again and the screen
// restarts; a run that cannot be resumed is deleted and the title shown); else scenario, difficulty and
// character selection (each dialog prepared while the other shows); the fallbacks (scenario 1080001, the
// warrior 1060001, Hard 2030002); then the run: acts with their music, stages of ActEventCount slots with
// the boss forced into the last one, a save before every ordinary event, final events recorded through
// the end-result sync before their script plays, and the restart through "title".
//
// The whole run is one task tree on this component; the give-up stops it before anything of it is
// recorded. A run whose selector hands out no event is a problem run: its save is deleted and the title
// shown, without an advertisement.
//
// Keys of the menu: b boss, i information, s shop, l play log, o settings, a achievements, t tutorial;
// Esc asks whether to quit. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adventure/end_result_sync.h"
#include "adventure/game_context.h"
#include "adventure/main_scene/main_scene_top_accessor.h"
#include "adventure/saved_adventure.h"
#include "adventure/script_player/play_result.h"
#include "adventure/script_player/script_player.h"
#include "adventure/state_condition.h"
#include "core/i_log.h"
#include "data/character.h"
#include "data/pellan_support/difficulty.h"
#include "data/monster.h"
#include "data/scenario.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"
#include "platform/ui/component.h"
#include "platform/ui/input.h"
#include "platform/ui/object.h"
#include "userdata/trackable_user_context_keeper.h"

namespace qel {
class AchievementManager;
class IAnalyticsEventLogger;
class IBuyShopProductProcess;
class IPlayLogRules;
namespace platform {
class AssetLoader;
}
}  // namespace qel

namespace qel::Vrel::Game {

// The shop the top bar and the selection dialogs open: ShopDialogHandler's unless set before the main
// screen is made (the UI demo sets its own).
struct MainSceneDialogs {
    // ShopDialogHandler::OpenShop: the shop, its tasks run on runner.
    std::function<void(platform::TaskOwner& runner)> OpenShop;

    static MainSceneDialogs& Current();
};

class MainScene final : public platform::ui::Component, public platform::ui::BackReceiver {
  public:
    using PlayResult = Data::StageEventSystem::PlayResult;
    using DifficultyKind = GameContext::DifficultyKind;
    using StageEventScript = Data::StageEventSystem::StageEventScript;

    static constexpr std::string_view ScreenName = "starting";
    static constexpr std::string_view TitleScreenName = "title";
    // The stored integer that lets the rating prompt show once on a device.
    static constexpr std::string_view RateDialogKey = "ShowRateDialog";

    struct Options {
        // The screen loader; the resource manager's when null.
        platform::AssetLoader* loader = nullptr;
        // Called with the main screen when it hides the title's interface, and when the restart shows
        // it again (true).
        std::function<void(bool shown)> titleUi;
    };

    MainScene();
    explicit MainScene(Options options);
    ~MainScene() override;

    // The screen's tree under this component's node: the top bar, the script player, the menu.
    void BuildUi();

    // What a choice becomes before the run: a scenario the account does not own is scenario 1 (1080001);
    // a difficulty without a row is Hard (none when that is missing too); a scenario id without a row
    // plays the row with the lowest id; an unowned character that is not the scenario's own is the
    // warrior (1060001).
    struct ResolvedChoice {
        int32_t ScenarioId = 0;
        int32_t CharacterId = 0;
        DifficultyKind Difficulty{};
        std::shared_ptr<const PellanSupport::GameCommon::Data::Difficulty> DifficultyRow;
        std::shared_ptr<const GameCommon::Data::Scenario> Scenario;
    };
    static ResolvedChoice ResolveChoice(int32_t scenarioId, int32_t characterId, DifficultyKind difficulty,
                                        const PellanSupport::GameCommon::Model::IUserContext* account);

    // The store page of the application (the title screen's too-old-version gate uses it too); the
    // device layer records and logs it, never opens it.
    static void OpenMarketUrl();

    // --- the run loop ---
    platform::Task<void> StartGame();
    void PrepareNewEnv(bool restored);
    platform::Task<PlayResult> StarteNewAdventure(std::shared_ptr<const GameCommon::Data::Character> character);
    platform::Task<PlayResult> PlayAdventure(AdventureContext& context);
    platform::Task<PlayResult> PlayStage(StageContext& context);
    platform::Task<PlayResult> PlayEvent(Data::StageEventSystem::EventContext& context,
                                         std::shared_ptr<const StageEventScript> preparedScript);
    platform::Task<void> ProcessSetBossInfo(StageContext& context);
    void SetPreparedRecordTextIfNeeded(int32_t scenarioId, DifficultyKind difficulty);
    void ShowFateExpInformIfNeeded(int32_t before, int32_t eventId);
    void ShowRatingDialog();

    // --- top bar and menu ---
    void DisplayAdventureContext();
    void DisplayStageContext();
    void UpdateTopAccessor();
    void UpdateHpInfo();
    void UpdateGemInfo();
    void UpdateFateExpMarker();
    void OnLanguageChanged();
    void OnBossInfoClick();
    void OnInfoClick();
    void OnShopClick();
    void BlockShopButton(bool block);
    void OnPlayLogClick();
    void OnAchievementClick();
    void OnTutorialClick();
    void OnSettingsButtonClick();
    // The settings dialog's give-up: stops the run, records the give-up and restarts.
    void OnRequestRestart_ByUser();
    void onBackBtnPressed();
    void ExitGame();

    bool OnBack() override;

    // For tests and the presenter.
    bool GoesToTitle() const { return _goToTitle; }
    bool AllowRestart() const { return _allowRestart; }
    const std::shared_ptr<GameContext>& CurrentGame() const { return _gameContext; }
    MainSceneTopAccessor* TopAccessor() const { return _topAccessor.Get(); }
    Data::StageEventSystem::ScriptPlayer* Player() const { return _scriptPlayer.Get(); }
    EndResultSync* Sync() const { return _sync.get(); }
    const platform::TaskHandle& RunTask() const { return _runTask; }

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    struct Choice;
    platform::Task<void> ProcessWithSavedAdventure(bool& syncEndResult, bool& hasProblem);
    platform::Task<void> SelectScenarioAndCharacter(Choice& choice);
    platform::Task<void> PrepareAndPlay(Choice choice, bool restored);
    platform::Task<std::shared_ptr<const StageEventScript>> LoadScript(int32_t eventId);
    platform::Task<PlayResult> ProcessPlayScript(GameCommon::Data::StageEventType type,
                                                 const Data::StageEventSystem::ScriptElements& elements,
                                                 Data::StageEventSystem::EventContext& context);
    platform::Task<void> LoadScreen(std::string name);
    platform::Task<void> ProblemRun();
    Data::StageEventSystem::ScriptServices MakeScriptServices();
    void ShowTitleUi(bool shown);
    std::shared_ptr<PellanSupport::GameCommon::Model::TrackableUserContext> Account() const;
    platform::AssetLoader* Screens() const;

    Options _options;
    std::shared_ptr<ILog> _logger;
    std::shared_ptr<GameContext> _gameContext;
    std::shared_ptr<const GameCommon::Data::Scenario> _scenario;
    std::unique_ptr<StateCondition> _stateCondition;
    IAnalyticsEventLogger* _analytics = nullptr;
    AchievementManager* _achievement = nullptr;
    const TrackableUserContextKeeper* _remoteKeeper = nullptr;
    bool _goToTitle = false;
    bool _allowRestart = false;
    std::unique_ptr<SavedAdventure> _saved;
    std::unique_ptr<EndResultSync> _sync;
    std::unique_ptr<IBuyShopProductProcess> _buyShopProduct;
    std::unique_ptr<IPlayLogRules> _playLogRules;
    platform::TaskHandle _runTask;
    platform::ui::WeakRef<platform::ui::Node> _mainUi;
    platform::ui::WeakRef<MainSceneTopAccessor> _topAccessor;
    platform::ui::WeakRef<Data::StageEventSystem::ScriptPlayer> _scriptPlayer;
    platform::ui::WeakRef<platform::ui::Button> _shopButton;
    // The menu's labels with their source texts, written again on a language change.
    std::vector<std::pair<platform::ui::WeakRef<platform::ui::Text>, std::string>> _menuLabels;
    std::shared_ptr<class MainSceneListeners> _listeners;
};

}  // namespace qel::Vrel::Game
