/*
 * The getters here read the game context afresh on each call and fall back to a neutral value when
 * the part they need is absent: null, 0 or an empty dictionary. Callers can therefore ask before a
 * stage or an adventure exists, but an absent part looks the same as a real zero.
 */
#include "adventure/state_condition.h"

#include "userdata/trackable_user_statistics.h"

namespace qel::Vrel::Game {

std::shared_ptr<const GameCommon::Data::StageEvent> StateCondition::GetNext() const {
    return _gameContext.StageContext ? StageContext::RowOf(_gameContext.StageContext->Next) : nullptr;
}

int32_t StateCondition::GetPlayCount() const {
    const auto& logUc = _gameContext.LogUc;
    return logUc && logUc->Statistics() ? logUc->Statistics()->PlayCount() : 0;
}

int32_t StateCondition::GetAct() const {
    return _gameContext.AdventureContext ? _gameContext.AdventureContext->Act : 0;
}

int32_t StateCondition::GetProgress() const {
    return _gameContext.StageContext ? _gameContext.StageContext->Progress : 0;
}

int32_t StateCondition::GetHp() const {
    const auto* stats = _gameContext.PlayerStats();
    return stats != nullptr ? stats->GetHp() : 0;
}

int32_t StateCondition::GetGold() const {
    return _gameContext.AdventureContext ? _gameContext.AdventureContext->Gold() : 0;
}

const OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag>& StateCondition::GetFlags() const {
    // Static because the method returns a reference, which must stay valid after the call when
    // there is no adventure.
    static const OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag> none;
    return _gameContext.AdventureContext ? _gameContext.AdventureContext->Flags : none;
}

}  // namespace qel::Vrel::Game
