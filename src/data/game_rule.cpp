#include "data/game_rule.h"

#include "data/detail/game_rule_datum.h"

namespace qel::GameCommon::Data {

namespace {

std::shared_ptr<const GameRule>& Slot() {
    static std::shared_ptr<const GameRule> rule;
    return rule;
}

}  // namespace

std::shared_ptr<const GameRule> GameRule::Data() {
    if (const auto& rule = Slot()) return rule;
    static const auto empty = std::make_shared<const GameRule>();
    return empty;
}

bool GameRule::IsLoaded() {
    return Slot() != nullptr;
}

void GameRule::SetData(std::shared_ptr<const GameRule> rule) {
    Slot() = std::move(rule);
}

void GameRule::Load(const std::any& data) {
    SetData(std::make_shared<const GameRule>(detail::ReadGameRuleDatum<GameRule>(Name(), data)));
}

}  // namespace qel::GameCommon::Data
