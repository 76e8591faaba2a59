#pragma once

// The part of the "GameRule" datum that the account rules shared with the server read. Loaded by
// PellanSupportGameRuleLoader from the same datum as the client's rule (data/game_rule.h); each object
// takes the members it declares.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/record_declaration.h"
#include "data/pellan_support/play_log_rule.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

struct GameRule {
    struct RewardRule {
        // Not read by the client.
        std::vector<int32_t> RefreshPrice;
        std::vector<int32_t> FreePass;

        static auto Members() {
            return DeclareRecord<RewardRule>("Vrel.PellanSupport.GameCommon.Data.GameRule.RewardRule",
                                             Member("RefreshPrice", &RewardRule::RefreshPrice),
                                             Member("FreePass", &RewardRule::FreePass));
        }
    };

    struct GoodsLimitRule {
        // The most gems an account may hold after a gain.
        int32_t GemMax = 0;
        // Not read by the client.
        int32_t GoldMax = 0;
        // The cap of the fate experience kept within a level.
        int32_t ExpMax = 0;

        static auto Members() {
            return DeclareRecord<GoodsLimitRule>(
                "Vrel.PellanSupport.GameCommon.Data.GameRule.GoodsLimitRule", Member("GemMax", &GoodsLimitRule::GemMax),
                Member("GoldMax", &GoodsLimitRule::GoldMax), Member("ExpMax", &GoodsLimitRule::ExpMax));
        }
    };

    RewardRule Reward;
    GoodsLimitRule GoodsLimit;
    PlayLogRule PlayLog;

    // The loaded rule; an empty rule (every member zero or empty) until one was loaded. Replaced as a whole.
    static std::shared_ptr<const GameRule> Data();
    static bool IsLoaded();
    // Null goes back to the unloaded state.
    static void SetData(std::shared_ptr<const GameRule> rule);

    static auto Members() {
        return DeclareRecord<GameRule>("Vrel.PellanSupport.GameCommon.Data.GameRule",
                                       Member("Reward", &GameRule::Reward), Member("GoodsLimit", &GameRule::GoodsLimit),
                                       Member("PlayLog", &GameRule::PlayLog));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
