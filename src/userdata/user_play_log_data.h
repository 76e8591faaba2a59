#pragma once

#include <cstdint>
#include <memory>

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// The log of one finished adventure, stored under the adventure's play count.
class UserPlayLogData {
  public:
    UserPlayLogData() = default;
    UserPlayLogData(int32_t eventId, int32_t character, int32_t scenario, int32_t difficulty, bool giveup)
        : EndingEventID(eventId), Character(character), Scenario(scenario), Difficulty(difficulty), IsGiveup(giveup) {}

    std::shared_ptr<UserPlayLogData> Clone() const { return std::make_shared<UserPlayLogData>(*this); }
    // All but IsGiveup, which the server's SQL storage does not keep.
    std::shared_ptr<UserPlayLogData> CloneIgnored() const {
        return std::make_shared<UserPlayLogData>(EndingEventID, Character, Scenario, Difficulty, false);
    }

    int32_t EndingEventID = 0;
    // The character's class number.
    int32_t Character = 0;
    // The scenario row id; 0 counts as the first scenario.
    int32_t Scenario = 0;
    int32_t Difficulty = 0;
    bool IsGiveup = false;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
