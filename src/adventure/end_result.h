#pragma once

// The pending end result of a run: the Base64 change set of its play-log copy, kept with the saved run
// until the server has recorded it.

#include <optional>
#include <string>

#include "core/record_declaration.h"

namespace qel::Vrel::Game {

struct EndResult {
    std::optional<std::string> PlayLogContextChange;

    static auto Members() {
        return DeclareRecord<EndResult>("Vrel.Game.EndResult",
                                        Member("PlayLogContextChange", &EndResult::PlayLogContextChange));
    }
};

}  // namespace qel::Vrel::Game
