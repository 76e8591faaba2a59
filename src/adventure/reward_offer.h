#pragma once

// One reward offer as the event keeps it for a resumed run: the cards shown and the refreshes used,
// stored as "{pass};{cipher}", where pass is the Base64 of 4 random bytes made afresh for each entry and
// cipher the offer's compact JSON ({"GoodsList": [...], "RefreshCount": n}) encrypted under it. The
// encryption only keeps the entry opaque; a decoded offer is checked like any outside input.
//
//   std::string entry = RewardOffer::Encode(offer);
//   std::optional<RewardOffer> back = RewardOffer::Decode(entry);   // none for anything that does not read

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record_declaration.h"
#include "data/goods.h"

namespace qel::Vrel::Game {

struct RewardOffer {
    std::vector<GameCommon::Data::Goods> GoodsList;
    int32_t RefreshCount = 0;

    static std::string Encode(const RewardOffer& offer);
    // None for a text without ";", one that does not decrypt under its pass phrase, or no offer's JSON.
    static std::optional<RewardOffer> Decode(std::string_view entry);

    static auto Members() {
        return DeclareRecord<RewardOffer>("Vrel.Game.RewardContext", Member("GoodsList", &RewardOffer::GoodsList),
                                          Member("RefreshCount", &RewardOffer::RefreshCount));
    }
};

}  // namespace qel::Vrel::Game
