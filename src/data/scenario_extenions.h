#pragma once

// Paging through the scenario table by SortOrder, as the scenario selection and the play log do. Ties
// keep the table's load order; a table that never loaded has no scenarios.

#include <memory>

#include "data/scenario.h"

namespace qel::GameCommon::Data {

class ScenarioExtenions {
  public:
    ScenarioExtenions() = delete;

    // No scenario has a smaller SortOrder.
    static bool IsFirst(const Scenario& scenario);
    // No scenario has a larger SortOrder.
    static bool IsLast(const Scenario& scenario);
    // The first, in ascending SortOrder, of the scenarios with a larger SortOrder; null when none.
    static std::shared_ptr<Scenario> Next(const Scenario& scenario);
    // The last, in ascending SortOrder, of the scenarios with a smaller SortOrder; null when none.
    static std::shared_ptr<Scenario> Prev(const Scenario& scenario);
};

}  // namespace qel::GameCommon::Data
