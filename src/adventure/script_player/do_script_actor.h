#pragma once

// The actor of a do element: the one step of a script that changes the run by more than a price. It
// fights, grants a reward (at once, or through the reward selection when the reward offers several picks),
// the reward of the run's fate level, the run's benefit goods or a flag; then it types what the run lost
// and gained and ends with Continue, Retreat (the player retreated) or WillBeOver (no hp left).
//
// A fight's battle context is built when the fight starts, from the run as it is then, so a gain or a
// fight earlier in the script counts.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adventure/script_player/script_actor.h"
#include "base/ordered_dictionary.h"
#include "data/goods.h"
#include "data/i_display.h"
#include "data/i_stats.h"
#include "data/monster.h"
#include "data/pellan_support/difficulty.h"
#include "data/user_value.h"
#include "platform/ui/text.h"
#include "platform/ui/typewriter.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

class DoScriptActor final : public ScriptActor, public GameCommon::Data::IStats {
  public:
    using Goods = GameCommon::Data::Goods;
    using ExtraText = std::function<std::optional<std::string>()>;
    struct DisplayEntry {
        std::shared_ptr<const GameCommon::Data::IDisplay> Display;
        ExtraText Extra;
    };

    // The player fighter's stats: the run's values with the decision's prices applied.
    OrderedDictionary<int32_t, GameCommon::Model::UserValue> Values;

    void Load(ScriptBuilder& builder, const std::shared_ptr<IScriptElement>& element, EventContext& context) override;
    platform::Task<void> Play() override;

    void SetPriceList(std::vector<Goods> priceList) { _priceList = std::move(priceList); }
    std::shared_ptr<BattleContext> BuildBattleContext(EventContext& eventContext,
                                                      const std::shared_ptr<GameCommon::Data::Monster>& monster);
    std::string BuildResultString() const;
    static std::string MakeBenefitText(const Goods& goods,
                                       const PellanSupport::GameCommon::Data::Difficulty* difficulty);
    void OnPlayFinish() { PlayFinished = true; }
    void OnLanguageChanged();

    bool IsInvisible() const { return _isInvisible; }
    bool Retreated() const { return _retreated; }

    // IStats over Values; a value not held reads as 0.
    int32_t GetAttack() const override;
    int32_t GetDefense() const override;
    float GetCriticalChance() const override;
    float GetCriticalDamage() const override;
    int32_t GetHp() const override;
    int32_t GetMaxHp() const override;
    float GetDodgeChance() const override;

    // Bound by the factory.
    platform::ui::WeakRef<platform::ui::Text> _text;
    platform::ui::WeakRef<platform::ui::Typewriter> _typeWriter;

  private:
    enum class Kind { None, Fight, Reward, FateReward, Benefit, Flag };

    platform::Task<void> ProcessDo();
    platform::Task<void> ProcessFight();
    platform::Task<void> ProcessGainReward(std::shared_ptr<const GameCommon::Data::Reward> reward);
    platform::Task<void> ProcessFateReward();
    platform::Task<void> ProcessBenefit();
    platform::Task<void> ProcessFlag();
    AdventureContext* Run() const;
    int32_t ValueOf(int32_t id) const;

    EventContext* _context = nullptr;
    std::shared_ptr<DoElement> _element;
    Kind _kind = Kind::None;
    std::optional<std::vector<Goods>> _priceList;
    std::vector<DisplayEntry> _displayList;
    bool _isInvisible = false;
    bool _retreated = false;
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
