#pragma once

// Emblem level texts: the emblem's LevelText with "{At}", "{Prob}" and "{StackCount}" filled from the
// effect of the level ("문장능력=1턴", "25%", "2"). Other placeholders stay as written.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/emblem.h"

namespace qel::Vrel::Game {

class EmblemExtensions {
  public:
    EmblemExtensions() = delete;
    using Effect = GameCommon::Data::Emblem::Effect;

    static std::string GetLevelText(const GameCommon::Data::IEmblem& emblem, int32_t level);
    // The localised text of the effect's timing; a combination of flags is "문장능력=?턴".
    static std::string ReplaceActivationType(const Effect& effect);
    static std::string ReplaceProbability(const Effect& effect);
    static std::string ReplaceStackCount(const Effect& effect);
    // The placeholder itself when it is none of the three.
    static std::string FindReplacement(std::string_view placeholder, const Effect& effect);
};

}  // namespace qel::Vrel::Game
