/*
 * Gets the result of an ended run recorded by the server before the game moves on.
 * EnsureEndResultSyncedOrExitGame fixes the change set once and sends it through
 * ProcessApplyPlayLogChanges until the answer is final or the player quits. GiveUp and
 * ResendPendingEndResult both lead into it and hand it StartRestartGame as the step that follows.
 * While it runs, _syncing makes OnRequestRestart_ByUser refuse a second start. The tasks and
 * callbacks use this object across waits, so it must outlive them.
 */
#include "adventure/end_result_sync.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adventure/play_log_component.h"
#include "app/application_component.h"
#include "app/g.h"
#include "app/services/resource_manager.h"
#include "base/base64.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "data/game_rule.h"
#include "platform/assets/asset_loader.h"
#include "platform/task/awaitables.h"
#include "protocol/communicator.h"
#include "protocol/message/pq_apply_play_log_context_change.h"
#include "ui/message_box.h"
#include "userdata/trackable_user_statistics.h"
#include "userdata/user_extensions.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::Vrel::Game {

namespace {

using Code = EndResultSync::ResultCode;
using Rules = PellanSupport::GameCommon::Model::UserExtensions;

// Codes after which retrying cannot change the server's answer.
bool EndsTheSync(Code code) {
    // Any other code, ClientSendFail included, leads to the question whether to try again.
    return code == Code::Ok || code == Code::IntegrityFail || code == Code::PlayLogDropNotAcceptable;
}

std::string CodeText(Code code) {
    return std::to_string(static_cast<int32_t>(code));
}

std::vector<uint8_t> HashBytes(const platform::crypto::Sha256Digest& digest) {
    return {digest.begin(), digest.end()};
}

// Clears the syncing flag and closes the blocker however the sync ends, a stopped task included.
struct SyncGuard {
    // Refers to the member of EndResultSync, which must therefore still exist when the coroutine
    // frame is destroyed.
    bool& syncing;
    std::shared_ptr<UiDialog::Handle> blocker;
    ~SyncGuard() {
        syncing = false;
        if (blocker) blocker->Close();
    }
};

}  // namespace

EndResultSync::EndResultSync(platform::TaskOwner& owner, const SavedAdventure& saved,
                             const TrackableUserContextKeeper& keeper)
    : _owner(owner), _saved(saved), _keeper(keeper), _logger(LogManager::GetLogger("MainScene")) {}

// The context is taken by value, so the coroutine keeps the run alive across its waits. With
// playLogChanged false nothing is sent and the result counts as recorded.
platform::Task<void> EndResultSync::EnsureEndResultSyncedOrExitGame(std::shared_ptr<GameContext> context,
                                                                    std::function<void()> onComplete, bool saveWhenExit,
                                                                    bool playLogChanged) {
    _syncing = true;
    SyncGuard guard{_syncing, MessageBox::Show(Nls::Str("알림"), Nls::Str("점수를 기록하는 중입니다."),
                                               MessageBox::Type::NoButton)};
    if (context == nullptr || context->AdventureContext == nullptr) {
        _logger->Error("EnsureEndResultSyncedOrExitGame: there is no run to record");
        // Without a run the completion still follows, so the caller's next step is not lost.
        if (guard.blocker) guard.blocker->Close();
        guard.blocker.reset();
        if (onComplete) onComplete();
        co_return;
    }
    AdventureContext& run = *context->AdventureContext;
    // Computed once: every attempt, and a re-send after a restart, carries the same change set.
    if (run.EndResult == nullptr) {
        auto endResult = std::make_shared<EndResult>();
        std::vector<uint8_t> changes;
        try {
            if (context->LogUc) changes = UserExtensions::ComputeChanges(*context->LogUc);
        } catch (const std::exception& e) {
            // Sent empty, the server refuses it for good; nothing else could ever be recorded.
            _logger->Error(std::string("the play-log changes cannot be written: ") + e.what());
        }
        endResult->PlayLogContextChange = Base64Encode(changes);
        run.EndResult = std::move(endResult);
    }
    // Kept before anything is sent: a kill from here on cannot bring back the run before its end, and
    // the next start sends this result.
    if (saveWhenExit && playLogChanged) _saved.SaveAdventureNow(*context);

    while (true) {
        // Starting from Ok lets a run without play-log changes go straight to the cleanup below.
        Code code = Code::Ok;
        if (playLogChanged) {
            // A copy, because the callee holds a reference to it across its wait and run.EndResult
            // could be replaced meanwhile.
            const EndResult endResult = *run.EndResult;
            code = co_await ProcessApplyPlayLogChanges(endResult);
        }
        if (EndsTheSync(code)) {
            if (code != Code::Ok) _logger->Warn("the end result was refused for good: " + CodeText(code));
            // The result in memory and the saved run go together; a saved run left behind would
            // bring the settled result back at the next start.
            run.EndResult = nullptr;
            _saved.ClearSavedAdventure();
            co_await platform::NextFrame();
            break;
        }

        _logger->Warn("the end result was not recorded: " + CodeText(code));
        auto question = MessageBox::Show(
            Nls::Str("에러"),
            Nls::Str("모험 결과 기록에 실패했습니다.\n다시 시도할까요?\n(아니오를 누르면 앱이 종료됩니다.)"),
            MessageBox::Type::YesNo);
        co_await question->WaitForHidden();
        // Only an explicit Yes tries again; any other way of closing the box leads to the exit.
        if (MessageBox::ValueOf(question->Result()) == MessageBox::ResultValue::Yes) {
            co_await platform::NextFrame();
            continue;
        }
        // Saved with EndResult still set, so the same change set can be sent later. The save is
        // awaited before the exit is requested.
        if (saveWhenExit) co_await _saved.SaveAdventure(*context);
        // The exit is not forced and may take effect later, so the code below still runs,
        // onComplete included; RestartGame checks for the pending exit itself.
        ExitGame();
        co_await platform::NextFrame();
        break;
    }
    // Closed before onComplete so that the blocker does not cover what comes next, and reset so
    // that the guard does not close it twice. The syncing flag stays set until the coroutine ends.
    if (guard.blocker) guard.blocker->Close();
    guard.blocker.reset();
    if (onComplete) onComplete();
}

// The end result is taken by reference, so the caller must keep it alive until the task is done.
platform::Task<EndResultSync::ResultCode> EndResultSync::ProcessApplyPlayLogChanges(const EndResult& endResult) {
    std::optional<std::vector<uint8_t>> changes;
    if (endResult.PlayLogContextChange) changes = TryBase64Decode(*endResult.PlayLogContextChange);
    if (!changes) {
        _logger->Error("ProcessApplyPlayLogChanges: the end result holds no readable change set");
        // A final code, because each retry would decode the same text; the caller then drops the
        // result instead of asking again.
        co_return Code::PlayLogDropNotAcceptable;
    }
    auto request = std::make_shared<PellanSupport::GameCommon::Message::PqApplyPlayLogContextChange>();
    request->PlayLogContextChange = std::move(*changes);
    // Hashed anew for every attempt: server messages may have changed the account since the last one.
    const auto& account = _keeper.TrackableUserContext();
    request->UcHash = HashBytes(UserExtensions::ComputeHash(account.get()));
    // Without an account both hashes are computed from null pointers and the request is still
    // sent.
    const PellanSupport::GameCommon::Model::TrackableUserStatistics* statistics =
        account ? account->Statistics().get() : nullptr;
    request->StatisticsHash = HashBytes(UserExtensions::ComputeHash(statistics));
    auto call = std::make_shared<Communicator::Call>(std::move(request), std::nullopt, kRequestTimeout);
    co_await G::ChannelSend(call, nullptr);
    // No reply counts as a failed send, which the caller treats as worth another try.
    co_return call->Reply() ? static_cast<Code>(call->Reply()->Code) : Code::ClientSendFail;
}

platform::Task<void> EndResultSync::ResendPendingEndResult(std::shared_ptr<GameContext> context) {
    auto notice =
        MessageBox::Show(Nls::Str("알림"), Nls::Str("기록에 실패한 모혐 결과가 있습니다.\n기록을 다시 시도합니다."),
                         MessageBox::Type::Ok);
    co_await notice->WaitForHidden();
    std::function<void()> restart = [this] { StartRestartGame(); };
    // With saveWhenExit false, quitting after a failure writes no new save, so whatever is stored
    // stays as it was.
    co_await EnsureEndResultSyncedOrExitGame(std::move(context), std::move(restart), /*saveWhenExit=*/false,
                                             /*playLogChanged=*/true);
}

platform::Task<void> EndResultSync::RestartGame() {
    co_await platform::NextFrame();
    // A player who chose to quit gets no advertisement and no new title screen while the quit waits.
    if (const ApplicationComponent* app = G::ApplicationComponent(); app != nullptr && app->IsExiting()) co_return;
    if (_showTitleUi) _showTitleUi();
    // The advertisement is skipped for holders of a free pass and when no ad service is set.
    if (!CheckFreePass() && _ad != nullptr) {
        // The flag is shared with the callback, which may still fire after a stopped task has
        // destroyed this frame. The callback's own argument is ignored, so the wait ends however
        // the advertisement went.
        auto closed = std::make_shared<bool>(false);
        _ad->RunNewAdventureInterstitialAd([closed](bool) { *closed = true; });
        const auto isClosed = [closed] { return *closed; };
        co_await platform::Until(isClosed);
    }
    platform::AssetLoader* screens = _screens;
    // The resource manager's loader is used only when no loader was set on this object.
    if (screens == nullptr && G::ResourceManager() != nullptr) screens = G::ResourceManager()->Loader();
    if (screens == nullptr) {
        _logger->Error("RestartGame: there is no screen loader; the title screen cannot be loaded");
        co_return;
    }
    auto loaded = std::make_shared<bool>(false);
    // The outcome passed to the callback is not looked at: the wait ends once loading has
    // finished, whether it succeeded or not.
    screens->LoadScreen("title", [loaded](bool) { *loaded = true; });
    const auto isLoaded = [loaded] { return *loaded; };
    co_await platform::Until(isLoaded);
}

// Starts a task of its own under _owner, since onComplete is a plain function that cannot wait and
// the sync task ends right after calling it.
void EndResultSync::StartRestartGame() {
    platform::StartTask(_owner, RestartGame());
}

bool EndResultSync::CheckFreePass() const {
    const auto rule = GameCommon::Data::GameRule::Data();
    const auto& account = _keeper.TrackableUserContext();
    // Missing data counts as no free pass.
    if (rule == nullptr || account == nullptr) return false;
    for (const int32_t id : rule->Adventure.Revival.FreePass)
        if (Rules::IsPurchasedAndValidPackageProduct(*account, id)) return true;
    return false;
}

platform::TaskHandle EndResultSync::OnRequestRestart_ByUser(std::shared_ptr<GameContext> context,
                                                            platform::TaskHandle run) {
    if (_syncing || context == nullptr || context->AdventureContext == nullptr) {
        _logger->Warn("OnRequestRestart_ByUser: refused while a result is being recorded or without a run");
        return {};
    }
    // Stopped first, so the run's task cannot go on changing the context while the final event is
    // logged and the changes are computed.
    run.Stop();
    // The returned flag decides whether the sync sends anything at all.
    const bool changed = PlayLogComponent::LogFinalEvent(nullptr, *context);
    return platform::StartTask(_owner, GiveUp(std::move(context), changed));
}

platform::Task<void> EndResultSync::GiveUp(std::shared_ptr<GameContext> context, bool changed) {
    std::function<void()> restart = [this] { StartRestartGame(); };
    // With saveWhenExit true a changed result is saved before the first send, so it survives if
    // the app is killed during the sync.
    co_await EnsureEndResultSyncedOrExitGame(std::move(context), std::move(restart), /*saveWhenExit=*/true, changed);
}

void EndResultSync::ExitGame() {
    if (ApplicationComponent* app = G::ApplicationComponent()) {
        app->Exit(/*force=*/false);
    } else {
        _logger->Warn("ExitGame: there is no application component");
    }
}

}  // namespace qel::Vrel::Game
