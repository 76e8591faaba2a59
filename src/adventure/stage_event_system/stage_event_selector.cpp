/*
 * Chooses the next stage event of a run. The constructor narrows the event table to the scenario's
 * events once; Next then picks one from that list, or takes the forced event, and counts its use.
 * The counts feed back into eligibility, so an event that has reached its allowed count is passed
 * over in later calls.
 */
#include "adventure/stage_event_system/stage_event_selector.h"

#include "adventure/conditional_extensions.h"
#include "core/eid_helper.h"
#include "core/random_utility.h"

#include <limits>

namespace qel::Vrel::Game::Data::StageEventSystem {

namespace {

constexpr bool Shares(GameCommon::Data::StageEventType a, GameCommon::Data::StageEventType b) {
    return (static_cast<int32_t>(a) & static_cast<int32_t>(b)) != 0;
}

}  // namespace

StageEventSelector::StageEventSelector(const GameCommon::Data::IScenario& scenario, Counter& occurredEventCount)
    : _scenarioId(scenario.GetId()), _maxAct(scenario.GetMaxAct()), _occuredEventCount(occurredEventCount) {
    for (const auto& ev : StageEvent::Table()->Values()) {
        if (ev && IsStageContainedIn(ev->Id, scenario)) _stageEventList.push_back(ev);
    }
}

// Compares the scenario's number with the leading digits of the event's data number. 1,200,345
// gives 12 and belongs to scenario 12; 1,900,001 gives 19, which ends in 9, so it is cut to 1, and
// 2,000,001 likewise becomes 2. Numbers from 9,000,000 up belong to every scenario.
bool StageEventSelector::IsStageContainedIn(int32_t stageId, const GameCommon::Data::IScenario& scenario) {
    const int32_t d = Ostrel::GameCommon::Data::EidHelper::GetData(stageId);
    if (d > 8'999'999) return true;
    int32_t n = d / 100'000;
    if (n % 10 == 9 || n % 10 == 0) n = d / 1'000'000;
    return n == Ostrel::GameCommon::Data::EidHelper::GetData(scenario.GetId());
}

StageEventSelector::EventPtr StageEventSelector::Next(const IParameter& param) {
    EventPtr ev = NextInternal(param);
    if (ev) IncreaseUsedCount(*ev);
    return ev;
}

// The order matters: a run with no hp left ends in game over even when its last act is done. A
// forced event that is not eligible gives way to a normal one, and game over is the last resort.
// Null is possible when that finds nothing either.
StageEventSelector::EventPtr StageEventSelector::NextInternal(const IParameter& param) const {
    if (IsGameOver(param)) return FindStageEvent(param, StageEventType::GameOver);
    if (IsGameClear(param)) return FindStageEvent(param, StageEventType::GameClear);
    if (const auto next = param.GetNext(); next && IsEligible(*next, param)) return next;
    if (auto normal = FindStageEvent(param, StageEventType::Normal)) return normal;
    return FindStageEvent(param, StageEventType::GameOver);
}

StageEventSelector::EventPtr StageEventSelector::FindStageEvent(const IParameter& param, StageEventType types) const {
    std::vector<EventPtr> group;
    for (const auto& ev : _stageEventList) {
        if (!Shares(ev->Type, types) || !IsEligible(*ev, param)) continue;
        // The smallest Priority wins, and a smaller one restarts the group. Priorities 5, 3, 3, 4
        // leave the two events with 3, and one of them is drawn at random.
        if (group.empty() || ev->Priority < group.front()->Priority) {
            group.assign(1, ev);
        } else if (ev->Priority == group.front()->Priority) {
            group.push_back(ev);
        }
    }
    if (group.empty()) return nullptr;
    const int32_t index =
        Ostrel::Core::Utility::RandomUtility::GetRandomIndex(static_cast<int32_t>(group.size()));
    return group[static_cast<size_t>(index)];
}

bool StageEventSelector::IsGameOver(const GameCommon::Data::StageEventConditional::IStateParameters& param) const {
    return param.GetHp() <= 0;
}

bool StageEventSelector::IsGameClear(const GameCommon::Data::StageEventConditional::IStateParameters& param) const {
    // With three acts, act 3 is still played and act 4 means the scenario is cleared.
    return param.GetAct() > _maxAct;
}

bool StageEventSelector::IsEligible(const StageEvent& ev,
                                    const GameCommon::Data::StageEventConditional::IStateParameters& param) const {
    return IsWithinAllowedCount(ev) && ConditionalExtensions::Satisfied(ev.Conditions, param);
}

bool StageEventSelector::IsWithinAllowedCount(const StageEvent& ev) const {
    const int32_t* count = _occuredEventCount.Find(ev.Id);
    // With an AllowedCount of 2, an event that has occurred once may come again, but not after the
    // second time.
    return count == nullptr || *count < ev.AllowedCount;
}

void StageEventSelector::IncreaseUsedCount(const StageEvent& ev) {
    if (int32_t* count = _occuredEventCount.Find(ev.Id)) {
        // Stops at the largest int32, since counting past it would overflow.
        if (*count < std::numeric_limits<int32_t>::max()) ++*count;
    } else {
        _occuredEventCount.Add(ev.Id, 1);
    }
}

}  // namespace qel::Vrel::Game::Data::StageEventSystem
