#pragma once

// Chooses the event of each stage from the scenario's pool: game over at hp 0 or less, game clear past
// the last act, else the forced next event when it is eligible, else an eligible normal event of the
// lowest priority at random, else game over. Every event it hands out is counted in the run's counter,
// so an event's AllowedCount holds over acts and over a resumed run.
//
//   StageEventSelector selector(*scenario, run.OccurredEventCounter);
//   auto boss = selector.Boss(state);   // not counted
//   auto next = selector.Next(state);   // counted; null when none fits

#include <cstdint>
#include <memory>
#include <vector>

#include "adventure/stage_event_system/i_parameter.h"
#include "base/ordered_dictionary.h"
#include "data/i_scenario.h"
#include "data/stage_event.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

class StageEventSelector {
  public:
    using StageEvent = GameCommon::Data::StageEvent;
    using StageEventType = GameCommon::Data::StageEventType;
    using EventPtr = std::shared_ptr<const StageEvent>;
    using Counter = OrderedDictionary<int32_t, int32_t>;

    // The counter belongs to the run and must outlive the selector.
    StageEventSelector(const GameCommon::Data::IScenario& scenario, Counter& occurredEventCount);

    EventPtr Next(const IParameter& param);
    EventPtr Boss(const IParameter& param) const { return FindStageEvent(param, StageEventType::Boss); }

    // d = the data part of the id: shared above 8,999,999; else d / 100,000, or d / 1,000,000 when that
    // ends in 9 or 0, is the scenario's serial.
    static bool IsStageContainedIn(int32_t stageId, const GameCommon::Data::IScenario& scenario);

    const std::vector<EventPtr>& Pool() const { return _stageEventList; }

    EventPtr NextInternal(const IParameter& param) const;
    EventPtr FindStageEvent(const IParameter& param, StageEventType types) const;
    bool IsGameOver(const GameCommon::Data::StageEventConditional::IStateParameters& param) const;
    bool IsGameClear(const GameCommon::Data::StageEventConditional::IStateParameters& param) const;
    bool IsEligible(const StageEvent& ev, const GameCommon::Data::StageEventConditional::IStateParameters& param) const;
    bool IsWithinAllowedCount(const StageEvent& ev) const;
    void IncreaseUsedCount(const StageEvent& ev);

  private:
    int32_t _scenarioId;
    int32_t _maxAct;
    Counter& _occuredEventCount;
    std::vector<EventPtr> _stageEventList;
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
