#pragma once

// The game's global tuning, the datum "GameRule": revival, battle pacing, reward offers, stat and goods
// caps, the title music and the play-log rule. The same datum is read a second time into the shared
// rule (pellan_support/game_rule.h); each object takes the members it declares and ignores the others.
//
//   const auto rule = GameRule::Data();
//   int maxRevivals = rule->Adventure.Revival.MaxCount;
//
// A GameRule object is also the loadable datum the data loader fills the static rule with.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/record_declaration.h"
#include "data/i_loadable_data.h"
#include "data/pellan_support/play_log_rule.h"
#include "data/prob_item.h"

namespace qel::GameCommon::Data {

struct GameRule : ILoadableData {
    struct AdventureRule {
        struct RevivalRule {
            // Revivals allowed per run.
            int32_t MaxCount = 0;
            // Fraction of the maximum hp a revived player gets back.
            float HpRate = 0;
            // Package products whose valid ownership revives without an ad and skips the restart ad.
            std::vector<int32_t> FreePass;

            static auto Members() {
                return DeclareRecord<RevivalRule>(
                    "GameCommon.Data.GameRule.AdventureRule.RevivalRule", Member("MaxCount", &RevivalRule::MaxCount),
                    Member("HpRate", &RevivalRule::HpRate), Member("FreePass", &RevivalRule::FreePass));
            }
        };

        RevivalRule Revival;

        static auto Members() {
            return DeclareRecord<AdventureRule>("GameCommon.Data.GameRule.AdventureRule",
                                                Member("Revival", &AdventureRule::Revival));
        }
    };

    struct CombatRule {
        // Seconds each battle turn's display lasts at the normal pace, and at the fast pace.
        float TurnDuration = 0;
        float FastTurnDuration = 0;

        static auto Members() {
            return DeclareRecord<CombatRule>("GameCommon.Data.GameRule.CombatRule",
                                             Member("TurnDuration", &CombatRule::TurnDuration),
                                             Member("FastTurnDuration", &CombatRule::FastTurnDuration));
        }
    };

    struct RewardRule {
        // The most different skills a run may hold.
        int32_t MaxSkillKind = 0;
        // The most different ordinary emblems a run may hold.
        int32_t MaxEmblemKind = 0;
        // Added to the candidates of an offer with fewer eligible ones than its PickCount.
        std::vector<std::shared_ptr<ProbGoods>> Fallbacks;
        // Refreshes allowed per offer.
        int32_t MaxRefreshCount = 0;
        // Gem price of a refresh by act (entry act - 1, the last entry for later acts).
        std::vector<int32_t> RefreshPrice;
        // Package products whose valid ownership makes refreshes free.
        std::vector<int32_t> FreePass;

        static auto Members() {
            return DeclareRecord<RewardRule>(
                "GameCommon.Data.GameRule.RewardRule", Member("MaxSkillKind", &RewardRule::MaxSkillKind),
                Member("MaxEmblemKind", &RewardRule::MaxEmblemKind), Member("Fallbacks", &RewardRule::Fallbacks),
                Member("MaxRefreshCount", &RewardRule::MaxRefreshCount),
                Member("RefreshPrice", &RewardRule::RefreshPrice), Member("FreePass", &RewardRule::FreePass));
        }
    };

    // Caps of the run's stats; the chances in hundredths.
    struct StatsRule {
        int32_t AttackLimit = 0;
        int32_t DefenseLimit = 0;
        int32_t MaxHpLimit = 0;
        int32_t CritLimit = 0;
        int32_t DodgeLimit = 0;

        static auto Members() {
            return DeclareRecord<StatsRule>(
                "GameCommon.Data.GameRule.StatsRule", Member("AttackLimit", &StatsRule::AttackLimit),
                Member("DefenseLimit", &StatsRule::DefenseLimit), Member("MaxHpLimit", &StatsRule::MaxHpLimit),
                Member("CritLimit", &StatsRule::CritLimit), Member("DodgeLimit", &StatsRule::DodgeLimit));
        }
    };

    // Carried here; the account rules read the shared copy.
    struct GoodsLimitRule {
        int32_t GemMax = 0;
        int32_t GoldMax = 0;
        int32_t ExpMax = 0;

        static auto Members() {
            return DeclareRecord<GoodsLimitRule>(
                "GameCommon.Data.GameRule.GoodsLimitRule", Member("GemMax", &GoodsLimitRule::GemMax),
                Member("GoldMax", &GoodsLimitRule::GoldMax), Member("ExpMax", &GoodsLimitRule::ExpMax));
        }
    };

    struct BgmRule {
        // The music of the title screen.
        std::string Title;

        static auto Members() {
            return DeclareRecord<BgmRule>("GameCommon.Data.GameRule.BgmRule", Member("Title", &BgmRule::Title));
        }
    };

    AdventureRule Adventure;
    CombatRule Combat;
    RewardRule Reward;
    StatsRule Stats;
    GoodsLimitRule GoodsLimit;
    BgmRule BgmList;
    Vrel::PellanSupport::GameCommon::Data::PlayLogRule PlayLog;

    // The loaded rule; an empty rule (every member zero or empty) until one was loaded. Replaced as a whole.
    static std::shared_ptr<const GameRule> Data();
    static bool IsLoaded();
    // Null goes back to the unloaded state.
    static void SetData(std::shared_ptr<const GameRule> rule);

    // "GameRule".
    std::string_view Name() const override { return "GameRule"; }
    // Reads the datum (JSON text, a leading "//" line dropped, or BSON bytes) into a new rule and makes it
    // Data(). A missing datum or one of another kind raises InvalidOperationError and keeps Data(); a
    // malformed one raises the reader's error.
    void Load(const std::any& data) override;

    static auto Members() {
        return DeclareRecord<GameRule>("GameCommon.Data.GameRule", Member("Adventure", &GameRule::Adventure),
                                       Member("Combat", &GameRule::Combat), Member("Reward", &GameRule::Reward),
                                       Member("Stats", &GameRule::Stats), Member("GoodsLimit", &GameRule::GoodsLimit),
                                       Member("BgmList", &GameRule::BgmList), Member("PlayLog", &GameRule::PlayLog));
    }
};

}  // namespace qel::GameCommon::Data
