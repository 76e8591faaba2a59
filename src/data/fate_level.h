#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/record_declaration.h"
#include "data/data_table.h"
#include "data/i_fate_level.h"
#include "data/reward.h"

namespace qel::GameCommon::Data {

// The client's fate levels (table FateLevelTable, the same datum the account's fate levels read).
struct FateLevel : DataTable<FateLevel>, IFateLevel {
    // 9010000 + phase x 100 + level (EidMaker::FateLevel).
    int32_t Id = 0;
    std::string Name;
    bool IsFinal = false;
    int32_t ExpToNext = 0;
    // The reward a run grants for this fate level through the script's fate-reward element.
    std::optional<RewardAlias> Reward;

    int32_t GetId() const override { return Id; }
    bool GetIsFinal() const override { return IsFinal; }
    int32_t GetExpToNext() const override { return ExpToNext; }

    static auto Members() {
        return DeclareRecord<FateLevel>("GameCommon.Data.FateLevel", Member("Id", &FateLevel::Id),
                                        Member("Name", &FateLevel::Name), Member("IsFinal", &FateLevel::IsFinal),
                                        Member("ExpToNext", &FateLevel::ExpToNext),
                                        Member("Reward", &FateLevel::Reward));
    }
};

}  // namespace qel::GameCommon::Data
