/*
 * Keeps the current rule in LoadedDatum<GameRule>; the three static methods pass straight through
 * to it and so share one state.
 */
#include "data/pellan_support/game_rule.h"

#include "data/detail/loaded_datum.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

using Datum = qel::detail::LoadedDatum<GameRule>;

std::shared_ptr<const GameRule> GameRule::Data() {
    return Datum::Data();
}

bool GameRule::IsLoaded() {
    return Datum::IsLoaded();
}

void GameRule::SetData(std::shared_ptr<const GameRule> rule) {
    Datum::Set(std::move(rule));
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
