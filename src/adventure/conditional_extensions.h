#pragma once

// A list of conditions holds when every condition holds; a missing or empty list holds.

#include <memory>
#include <vector>

#include "data/stage_event_conditional/i_conditional.h"
#include "data/stage_event_conditional/i_state_parameters.h"

namespace qel::Vrel::Game {

class ConditionalExtensions {
  public:
    ConditionalExtensions() = delete;
    using Conditions = std::vector<std::shared_ptr<GameCommon::Data::StageEventConditional::IConditional>>;

    // In list order, stopping at the first that does not hold; a null entry holds.
    static bool Satisfied(const Conditions* conditions,
                          const GameCommon::Data::StageEventConditional::IStateParameters& state) {
        if (conditions == nullptr) return true;
        for (const auto& condition : *conditions) {
            if (condition && !condition->Evaluate(state)) return false;
        }
        return true;
    }
    static bool Satisfied(const Conditions& conditions,
                          const GameCommon::Data::StageEventConditional::IStateParameters& state) {
        return Satisfied(&conditions, state);
    }
};

}  // namespace qel::Vrel::Game
