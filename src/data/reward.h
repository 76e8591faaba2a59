#pragma once

// Rewards (table RewardTable): weighted goods offered to the player after an event or a won fight.
// Other rows and the stage-event scripts refer to a reward by its alias, "Reward:{id}:{name}".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/record_declaration.h"
#include "data/aliasable_data_json_converter.h"
#include "data/data_table.h"
#include "data/goods.h"
#include "data/i_aliasable_data.h"
#include "data/i_reward.h"
#include "data/prob_item.h"

namespace qel::GameCommon::Data {

struct Reward : DataTable<Reward>, IAliasableData<Reward>, IReward {
    // The run's filter of candidate goods.
    class IFilter {
      public:
        virtual ~IFilter() = default;
        virtual bool IsEligible(const Goods& goods) const = 0;

      protected:
        IFilter() = default;
        IFilter(const IFilter&) = default;
        IFilter& operator=(const IFilter&) = default;
    };

    // 2020000 + data.
    int32_t Id = 0;
    // Also the identifier in aliases.
    std::string Name;
    std::string Title;
    int32_t PickCount = 0;
    bool Again = false;
    std::vector<std::shared_ptr<ProbGoods>> Rewards;

    bool IsFate() const override {
        const int32_t rest = Id % 1000;
        return rest >= 800 && rest <= 899;
    }
    int32_t GetPickCount() const override { return PickCount; }
    bool GetAgain() const override { return Again; }
    std::string GetTitle() const override { return Title; }
    const std::vector<std::shared_ptr<ProbGoods>>& GetRewards() const override { return Rewards; }

    static auto Members() {
        return DeclareRecord<Reward>("GameCommon.Data.Reward",
                                     UseConverter(AliasableDataJsonConverter<Reward>::Instance()),
                                     Member("Id", &Reward::Id), Member("Name", &Reward::Name),
                                     Member("Title", &Reward::Title), Member("PickCount", &Reward::PickCount),
                                     Member("Again", &Reward::Again), Member("Rewards", &Reward::Rewards));
    }
};

using RewardAlias = Reward::Alias;

}  // namespace qel::GameCommon::Data
