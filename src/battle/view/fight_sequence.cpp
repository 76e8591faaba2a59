/*
 * Runs one battle from preparing the screen to returning its outcome, as a coroutine that suspends
 * while the anchors load, while the controller prepares and while the fight runs. The FightRoad
 * callbacks supply the context and take the results back, and the shared context carries the state
 * between them. The screen is shown only after Prepare has finished.
 */
#include "battle/view/fight_sequence.h"

#include "app/services/event_type.h"
#include "app/services/i_analytics_event_logger.h"
#include "base/errors.h"
#include "battle/view/battle_view.h"
#include "ui/ui_services.h"

namespace qel {

// Both parameters are taken by value, so the callbacks stay alive in the coroutine across its
// suspensions.
platform::Task<BattleOutcome> FightSequence(platform::ui::ObjectTemplate<BattleView> battleTemplate, FightRoad road) {
    if (!battleTemplate.IsRegistered()) throw InvalidOperationError("FightSequence: the battle screen has no template");
    auto handle = BattleView::PrepareModal(battleTemplate);
    BattleView* view = nullptr;
    handle->WithDialog([&view](BattleView* dialog) { view = dialog; });
    if (view == nullptr) throw InvalidOperationError("FightSequence: the battle screen could not be prepared");
    // Runs before the BonesGiven check, so a callback that sets bones itself spares the load.
    if (road.OnPrepared) road.OnPrepared(*view);
    // The game's fighter anchors, once per screen: a pooled screen keeps them for its next battles.
    if (!view->BonesGiven()) {
        // The screen can be destroyed during the await, so the raw pointer is fetched again from a
        // weak reference before it is used.
        const platform::ui::WeakRef<BattleView> alive(view);
        std::shared_ptr<const ICombatEntryBoneContainer> bones = co_await BattleView::LoadGameBones();
        view = alive.Get();
        if (view == nullptr) throw InvalidOperationError("FightSequence: the battle screen went away");
        view->SetBones(std::move(bones));
    }
    // A missing builder and a builder that returns null end the same way: the prepared screen is
    // closed, then the error is thrown.
    std::shared_ptr<BattleContext> context = road.BuildContext ? road.BuildContext() : nullptr;
    if (!context) {
        handle->Close();
        throw InvalidOperationError("FightSequence: no battle context");
    }
    UiServices::PlaySfx("SFX_StartBattle");
    BattleController& controller = view->Controller();
    controller.Analytics = road.Analytics;
    co_await controller.Prepare(context);
    handle->Show();
    view->ShowCurtain(false);
    co_await controller.Fight();

    const BattleOutcome outcome = BattleController::Outcome(*context);
    if (road.ApplyChanges) road.ApplyChanges(*context);
    handle->Close();
    // Stays empty when the context has no monster spec; the event is still sent. The context
    // outlives Close because this coroutine shares its ownership.
    const std::string monsterId = context->MonsterSpec ? std::to_string(context->MonsterSpec->Id) : std::string();
    switch (outcome) {
        case BattleOutcome::Defeat:
            if (road.Analytics != nullptr) road.Analytics->Event(EventType::BattleDefeated, -1.0f, monsterId);
            UiServices::PlaySfx("SFX_GameOver");
            break;
        case BattleOutcome::Win:
            UiServices::PlaySfx("SFX_EndBattle");
            if (road.Analytics != nullptr) road.Analytics->Event(EventType::BattleWin, -1.0f, monsterId);
            break;
        case BattleOutcome::Retreat:
            UiServices::PlaySfx("SFX_EndBattle");
            if (road.Analytics != nullptr) road.Analytics->Event(EventType::BattleRetreat, -1.0f, monsterId);
            break;
    }
    co_return outcome;
}

}  // namespace qel
