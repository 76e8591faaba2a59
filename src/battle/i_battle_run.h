#pragma once

// What a battle reads and changes of the run around it: whether the stage event is a boss event, the
// run's retreats and its revivals. The adventure's run state implements it; BattleRunCounters is the
// plain form the headless tool and the tests use.

#include <cstdint>

#include "data/class_type.h"

namespace qel {

namespace Vrel::Game {
class AdventureContext;
}

class IBattleRun {
  public:
    virtual ~IBattleRun() = default;

    // The stage event's type has the Boss bit: no retreat.
    virtual bool IsBossEvent() const = 0;
    virtual int32_t MaxRetreatCount() const = 0;
    virtual int32_t RetreatCount() const = 0;
    virtual void SetRetreatCount(int32_t count) = 0;
    virtual int32_t RevivedCount() const = 0;
    virtual void SetRevivedCount(int32_t count) = 0;
    virtual GameCommon::Data::ClassType Class() const { return GameCommon::Data::ClassType::None; }
    // The run's state, for the character information; none outside a run.
    virtual const Vrel::Game::AdventureContext* Adventure() const { return nullptr; }

  protected:
    IBattleRun() = default;
    IBattleRun(const IBattleRun&) = default;
    IBattleRun& operator=(const IBattleRun&) = default;
};

struct BattleRunCounters final : IBattleRun {
    bool Boss = false;
    int32_t MaxRetreats = 0;
    int32_t Retreats = 0;
    int32_t Revivals = 0;

    bool IsBossEvent() const override { return Boss; }
    int32_t MaxRetreatCount() const override { return MaxRetreats; }
    int32_t RetreatCount() const override { return Retreats; }
    void SetRetreatCount(int32_t count) override { Retreats = count; }
    int32_t RevivedCount() const override { return Revivals; }
    void SetRevivedCount(int32_t count) override { Revivals = count; }
};

}  // namespace qel
