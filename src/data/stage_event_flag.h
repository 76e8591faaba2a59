#pragma once

#include <cstdint>
#include <string>

#include "core/record_declaration.h"
#include "data/data_table.h"

namespace qel::GameCommon::Data {

// The flags stage events set (table StageEventFlagTable); a run counts them by id.
struct StageEventFlag : DataTable<StageEventFlag> {
    // 1070000 + data.
    int32_t Id = 0;
    std::string Name;

    static auto Members() {
        return DeclareRecord<StageEventFlag>("GameCommon.Data.StageEventFlag", Member("Id", &StageEventFlag::Id),
                                             Member("Name", &StageEventFlag::Name));
    }
};

}  // namespace qel::GameCommon::Data
