#pragma once

// The inputs of every condition, supplied by the running game.

#include <cstdint>

#include "base/ordered_dictionary.h"
#include "data/user_stage_event_flag.h"

namespace qel::GameCommon::Data::StageEventConditional {

class IStateParameters {
  public:
    virtual ~IStateParameters() = default;

    // The account's play count.
    virtual int32_t GetPlayCount() const = 0;
    // The current act, from 1.
    virtual int32_t GetAct() const = 0;
    // The stage within the act, from 1.
    virtual int32_t GetProgress() const = 0;
    virtual int32_t GetHp() const = 0;
    virtual int32_t GetGold() const = 0;
    // The row id of the run's character.
    virtual int32_t GetCharacter() const = 0;
    // The run's stage-event flags by flag id.
    virtual const OrderedDictionary<int32_t, Model::UserStageEventFlag>& GetFlags() const = 0;

  protected:
    IStateParameters() = default;
    IStateParameters(const IStateParameters&) = default;
    IStateParameters& operator=(const IStateParameters&) = default;
};

}  // namespace qel::GameCommon::Data::StageEventConditional
