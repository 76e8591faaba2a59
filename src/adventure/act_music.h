#pragma once

// The music of an act: the scenario's BgmList entry for it (acts count from 1). A list shorter than the
// scenario's acts plays no music for the acts it lacks, rather than reading past its end.

#include <cstdint>
#include <optional>
#include <string>

#include "data/i_scenario.h"

namespace qel::Vrel::Game {

inline std::optional<std::string> ActBgm(const GameCommon::Data::IScenario& scenario, int32_t act) {
    const auto& list = scenario.GetBgmList();
    if (act < 1 || static_cast<size_t>(act) > list.size()) return std::nullopt;
    return list[static_cast<size_t>(act) - 1];
}

}  // namespace qel::Vrel::Game
