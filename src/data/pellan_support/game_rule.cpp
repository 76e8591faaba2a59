#include "data/pellan_support/game_rule.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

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

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
