#pragma once

// The state of one run and the rules by which goods change it. Every gain of a run comes through here:
// the character's supplies, chosen rewards, script goods and prices, the outcome of fights.
//
//   AdventureContext run;                       // empty maps, every count 0
//   run.GainGoods(Goods::MakeValue(Value::TableId::MaxHp, 100));   // 100/100 hp
//   run.GainReward({/*IsFate=*/false, skillGoods});
//   bool offered = run.IsEligible(goods);       // the reward filter
//
// Values hold the run's stats (gold, attack, defense, critical chance and damage and dodge chance in
// whole percents, hp, max hp), each kept within its GameRule.Stats limit as it changes. Skills, emblems,
// items and flags follow the rules of their kinds; goods that name no row change nothing. The run never
// writes to the account.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adventure/end_result.h"
#include "base/ordered_dictionary.h"
#include "battle/skill_effect_calculator.h"
#include "core/i_log.h"
#include "core/record_declaration.h"
#include "data/class_type.h"
#include "data/goods.h"
#include "data/i_display.h"
#include "data/i_stats.h"
#include "data/pellan_support/difficulty.h"
#include "data/reward.h"
#include "data/user_emblem.h"
#include "data/user_skill.h"
#include "data/user_stage_event_flag.h"
#include "data/user_value.h"
#include "data/value.h"

namespace qel::Vrel::Game {

namespace GameData = qel::GameCommon::Data;
namespace GameModel = qel::GameCommon::Model;

// Goods taken as a reward; a fate reward is also listed in FateGoods.
struct RewardGoods {
    bool IsFate = false;
    GameData::Goods Goods;
};

// The analytics events a run sends (numbered as the analytics sink numbers them).
enum class RunAnalyticsEvent : int32_t { GainEmblem = 16, GainSkill = 17 };
using RunAnalytics = std::function<void(RunAnalyticsEvent event, float value)>;

class AdventureContext final : public GameData::IStats,
                               public ISkillEffectFactor,
                               public GameData::Reward::IFilter {
  public:
    using GoodsHandler = std::function<void(int32_t id, int32_t count)>;
    using ValueLimiter = std::function<void(GameModel::UserValue& value)>;
    using ValueDependentUpdater = std::function<void(int32_t count)>;
    struct ValueMeta {
        ValueLimiter Limiter;
        ValueDependentUpdater DependentUpdater;
    };
    using BenefitEntry = std::pair<std::shared_ptr<const PellanSupport::GameCommon::Data::Difficulty>,
                                   std::optional<GameData::Goods>>;

    AdventureContext();
    AdventureContext(const AdventureContext&) = delete;
    AdventureContext& operator=(const AdventureContext&) = delete;

    // --- saved with the run ---
    int32_t Act = 0;
    int32_t RevivedCount = 0;
    int32_t RetreatCount = 0;
    int32_t LoadCount = 0;
    int32_t FateLevel = 0;
    int32_t FateExp = 0;
    OrderedDictionary<int32_t, GameModel::UserValue> Values;
    OrderedDictionary<int32_t, GameModel::UserSkill> Skills;
    OrderedDictionary<int32_t, GameModel::UserEmblem> Emblems;
    OrderedDictionary<int32_t, GameModel::UserEmblem> FateEmblems;
    OrderedDictionary<int32_t, GameModel::UserStageEventFlag> Flags;
    std::vector<GameData::Goods> FateGoods;
    OrderedDictionary<int32_t, int32_t> OccurredEventCounter;
    std::shared_ptr<Vrel::Game::EndResult> EndResult;

    // --- set again at every start of the run ---
    int32_t MaxRetreatCount = 0;
    GameData::ClassType Class = GameData::ClassType::None;
    std::shared_ptr<const GameData::IDisplay> Display;
    // Answers the free-pass check through the callback.
    std::function<void(std::function<void(bool)>)> CheckFreePass;
    std::vector<BenefitEntry> BenefitGoods;
    std::string PreparedRecordText;

    // Null sends nothing.
    void SetAnalytics(RunAnalytics analytics) { _analytics = std::move(analytics); }

    void GainReward(const RewardGoods& reward);
    void GainGoods(const GameData::Goods& goods);
    void GainGoods(const std::vector<GameData::Goods>& goods);
    // Removes the ordinary emblem that sorts last; false when none is held.
    bool RemoveLatestEmblem();
    void IncreaseLoadCount() { ++LoadCount; }
    // The repairs after reading a saved run: fate level at least 1, emblem tiers from the current rows.
    void RestoreAfterDeserialization();

    int32_t RemainingRetreatCount() const { return MaxRetreatCount - RetreatCount; }
    int32_t Gold() const { return AmountOf(GameData::Value::TableId::Gold); }

    // IStats: a value not held reads as 0; chances are the stored percents as rates.
    int32_t GetAttack() const override;
    int32_t GetDefense() const override;
    float GetCriticalChance() const override;
    float GetCriticalDamage() const override;
    int32_t GetHp() const override;
    int32_t GetMaxHp() const override;
    float GetDodgeChance() const override;

    // ISkillEffectFactor: the run itself; no status effects outside battle.
    const GameData::IStats& Stats() const override { return *this; }
    int32_t GetStatusEffectStackCount(int32_t) const override { return 0; }

    // Reward.IFilter.
    bool IsEligible(const GameData::Goods& goods) const override;

    static auto Members();

  private:
    int32_t AmountOf(int32_t valueId) const;
    void GainValue(int32_t id, int32_t count);
    void GainSkill(int32_t id, int32_t count);
    void GainSkillRecovery(int32_t id, int32_t count);
    void RecoverSkill(int32_t id, int32_t count);
    void GainEmblem(int32_t id, int32_t count);
    void ApplyItem(int32_t id, int32_t count);
    void GainFlag(int32_t id, int32_t count);
    void RemoveEmblem(int32_t id);
    bool IsSkillEligible(int32_t id) const;
    void Send(RunAnalyticsEvent event, int32_t id) const;

    std::shared_ptr<ILog> _logger;
    RunAnalytics _analytics;
    std::vector<std::pair<const GameData::GoodsType*, GoodsHandler>> _goodsHandlerMap;
    OrderedDictionary<int32_t, ValueMeta> _valueMetaMap;
};

inline auto AdventureContext::Members() {
    return DeclareRecord<AdventureContext>(
        "Vrel.Game.AdventureContext", Member("Act", &AdventureContext::Act),
        Member("RevivedCount", &AdventureContext::RevivedCount), Member("RetreatCount", &AdventureContext::RetreatCount),
        Member("LoadCount", &AdventureContext::LoadCount), Member("FateLevel", &AdventureContext::FateLevel),
        Member("FateExp", &AdventureContext::FateExp), Member("Values", &AdventureContext::Values),
        Member("Skills", &AdventureContext::Skills), Member("Emblems", &AdventureContext::Emblems),
        Member("FateEmblems", &AdventureContext::FateEmblems), Member("Flags", &AdventureContext::Flags),
        Member("FateGoods", &AdventureContext::FateGoods),
        Member("OccurredEventCounter", &AdventureContext::OccurredEventCounter),
        Member("EndResult", &AdventureContext::EndResult));
}

}  // namespace qel::Vrel::Game
