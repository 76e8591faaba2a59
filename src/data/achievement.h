#pragma once

// Platform achievements (table AchievementTable). The game component picks each row's platform id for
// the running platform after loading.

#include <cstdint>
#include <optional>
#include <string>

#include "core/record_declaration.h"
#include "data/data_table.h"

namespace qel::GameCommon::Data {

struct Achievement : DataTable<Achievement> {
    // 2040000 + data.
    int32_t Id = 0;
    std::string Name;
    // Carried, not read.
    int32_t SortOrder = 0;
    // The Android store build's id.
    std::optional<std::string> GoogleAchievementID;
    // The iOS build's id.
    std::optional<std::string> AppleAchievementId;
    // The Android development builds' id.
    std::optional<std::string> HotAchievementID;
    // Not in the data: filled after loading.
    std::optional<std::string> PlatformAchievementId;
    bool HasPlatformAchievementId = false;

    static auto Members() {
        return DeclareRecord<Achievement>("GameCommon.Data.Achievement", Member("Id", &Achievement::Id),
                                          Member("Name", &Achievement::Name),
                                          Member("SortOrder", &Achievement::SortOrder),
                                          Member("GoogleAchievementID", &Achievement::GoogleAchievementID),
                                          Member("AppleAchievementId", &Achievement::AppleAchievementId),
                                          Member("HotAchievementID", &Achievement::HotAchievementID));
    }
};

}  // namespace qel::GameCommon::Data
