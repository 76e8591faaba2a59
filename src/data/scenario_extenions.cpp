#include "data/scenario_extenions.h"

namespace qel::GameCommon::Data {

bool ScenarioExtenions::IsFirst(const Scenario& scenario) {
    for (const auto& row : Scenario::Table()->Values()) {
        if (row && row->SortOrder < scenario.SortOrder) return false;
    }
    return true;
}

bool ScenarioExtenions::IsLast(const Scenario& scenario) {
    for (const auto& row : Scenario::Table()->Values()) {
        if (row && row->SortOrder > scenario.SortOrder) return false;
    }
    return true;
}

std::shared_ptr<Scenario> ScenarioExtenions::Next(const Scenario& scenario) {
    // The smallest larger SortOrder; the first such row in table order wins a tie.
    std::shared_ptr<Scenario> next;
    for (const auto& row : Scenario::Table()->Values()) {
        if (!row || row->SortOrder <= scenario.SortOrder) continue;
        if (!next || row->SortOrder < next->SortOrder) next = row;
    }
    return next;
}

std::shared_ptr<Scenario> ScenarioExtenions::Prev(const Scenario& scenario) {
    // The largest smaller SortOrder; the last such row in table order wins a tie.
    std::shared_ptr<Scenario> prev;
    for (const auto& row : Scenario::Table()->Values()) {
        if (!row || row->SortOrder >= scenario.SortOrder) continue;
        if (!prev || row->SortOrder >= prev->SortOrder) prev = row;
    }
    return prev;
}

}  // namespace qel::GameCommon::Data
