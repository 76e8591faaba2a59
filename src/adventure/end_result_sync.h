#pragma once

// The end of a run on the server, the restart and the give-up: the main screen's part after a final
// event. A run's end result (the Base64 change set of its play-log copy) is computed once, kept in the
// saved run before the first attempt, and sent until the server records it (1) or refuses it for good
// (-70001, -71101); any other code asks the player to retry or to quit, and quitting leaves the result in
// the saved run for the next start.
//
//   EndResultSync sync(mainScene, saved, G::RemoteKeeper());   // mainScene owns the tasks started here
//   sync.SetAd(&ad);
//   co_await sync.EnsureEndResultSyncedOrExitGame(context, nullptr, /*saveWhenExit=*/true, changed);
//   co_await sync.ResendPendingEndResult(restored);            // a start with a pending result
//   sync.OnRequestRestart_ByUser(context, runTask);             // the settings dialog's give-up
//
// The object must outlive the tasks it starts on its owner: the main screen holds it and stops its
// tasks in its own destructor. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "adventure/game_context.h"
#include "adventure/i_new_adventure_ad.h"
#include "adventure/saved_adventure.h"
#include "core/i_log.h"
#include "data/pellan_support/result_code.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"
#include "userdata/trackable_user_context_keeper.h"

namespace qel::platform {
class AssetLoader;
}

namespace qel::Vrel::Game {

class EndResultSync {
  public:
    using ResultCode = PellanSupport::GameCommon::Data::ResultCode;

    // Seconds a request of the end result may take.
    static constexpr int32_t kRequestTimeout = 10;

    // owner: the main screen, on which the give-up and the restart run. saved and keeper must outlive
    // this object.
    EndResultSync(platform::TaskOwner& owner, const SavedAdventure& saved, const TrackableUserContextKeeper& keeper);

    // The interstitial between runs; none skips it.
    void SetAd(INewAdventureAd* ad) { _ad = ad; }
    // Shows the title screen's interface again before the restart (GameComponent.TitleUi).
    void SetShowTitleUi(std::function<void()> show) { _showTitleUi = std::move(show); }
    // The screen loader of the restart; none: the resource manager's loader (G::ResourceManager).
    void SetScreenLoader(platform::AssetLoader* loader) { _screens = loader; }

    // A sync is under way (a give-up meanwhile is refused).
    bool IsSyncing() const { return _syncing; }

    // Records and sends the run's end result behind the blocker "점수를 기록하는 중입니다.". With
    // playLogChanged false nothing is sent and the saved run is deleted as after success. saveWhenExit
    // saves the run, holding its end result, before the first attempt and again when the player quits;
    // without it (the re-send at start) the stored run is left as it is. onComplete (may be empty) runs
    // once at the end, after a quit too.
    platform::Task<void> EnsureEndResultSyncedOrExitGame(std::shared_ptr<GameContext> context,
                                                         std::function<void()> onComplete, bool saveWhenExit,
                                                         bool playLogChanged);

    // One request of the end result, with the hashes of the keeper's account as it is now; the reply's
    // code, -108 when none came. A change set that is not Base64 can never be recorded: -71101 without
    // a request.
    platform::Task<ResultCode> ProcessApplyPlayLogChanges(const EndResult& endResult);

    // A start that found a saved run with a pending end result: the notice "기록에 실패한 모혐 결과가
    // 있습니다.", then the sync without saving anew, then the restart.
    platform::Task<void> ResendPendingEndResult(std::shared_ptr<GameContext> context);

    // One frame, the title interface, the interstitial unless a free pass holds, then the "title" screen;
    // nothing while the application is quitting.
    platform::Task<void> RestartGame();
    // Starts RestartGame on the owner.
    void StartRestartGame();

    // The account holds a valid package listed in GameRule Adventure.Revival.FreePass.
    bool CheckFreePass() const;

    // The give-up. The run's task tree (run) is stopped first, so nothing of the old run types, fights,
    // records a second final event or saves again; then the act's give-up event is recorded into LogUc
    // and the end result synced on the owner, and the restart follows. The handle of that task; an
    // empty one, with nothing done, while a sync is under way or without a run.
    platform::TaskHandle OnRequestRestart_ByUser(std::shared_ptr<GameContext> context, platform::TaskHandle run);

    // A graceful quit of the application (it waits while anything holds the quit back).
    void ExitGame();

  private:
    platform::Task<void> GiveUp(std::shared_ptr<GameContext> context, bool changed);

    platform::TaskOwner& _owner;
    const SavedAdventure& _saved;
    const TrackableUserContextKeeper& _keeper;
    INewAdventureAd* _ad = nullptr;
    std::function<void()> _showTitleUi;
    platform::AssetLoader* _screens = nullptr;
    bool _syncing = false;
    std::shared_ptr<ILog> _logger;
};

}  // namespace qel::Vrel::Game
