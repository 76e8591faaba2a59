#pragma once

// The design tables of the game in load order. Reward comes before Monster and the client fate levels,
// whose rows refer to rewards by alias; both fate-level types read the datum FateLevelTable, each into
// its own table.

#include <vector>

#include "data/data_loader.h"
#include "data/table_type.h"

namespace qel {

class TableList {
  public:
    TableList() = delete;

    static const std::vector<const TableType*>& TableTypes();
    // This game has no partial tables.
    static const std::vector<DataLoader::PartialTableType>& PartialTableTypes();
};

}  // namespace qel
