/*
 * Keeps the loaded rule in LoadedDatum's slot for GameRule, through which the static accessors and
 * Load all go.
 */
#include "data/game_rule.h"

#include "data/detail/game_rule_datum.h"
#include "data/detail/loaded_datum.h"

namespace qel::GameCommon::Data {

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

void GameRule::Load(const std::any& data) {
    // The new rule is read completely before SetData runs, so an exception while reading leaves
    // the current one in place.
    SetData(std::make_shared<const GameRule>(detail::ReadGameRuleDatum<GameRule>(Name(), data)));
}

}  // namespace qel::GameCommon::Data
