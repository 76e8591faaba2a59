#pragma once

// Installs design rows for a test from their JSON table form, the way the data loader does, and puts
// the unloaded state back afterwards.
//
//   DesignTables tables;
//   tables.Load<Skill>(R"([{"Id": 1030001, "Name": "Slash", "Grade": "Rare"}])");
//   // ... Skill::Table() holds the row until `tables` goes away

#include <functional>
#include <string>
#include <vector>

#include "data/table_type.h"

namespace qel::testing {

class DesignTables {
  public:
    DesignTables() = default;
    DesignTables(const DesignTables&) = delete;
    DesignTables& operator=(const DesignTables&) = delete;
    ~DesignTables() {
        for (auto it = _resets.rbegin(); it != _resets.rend(); ++it) (*it)();
    }

    template <class T>
    void Load(const std::string& json) {
        const TableType& type = TableType::Of<T>();
        auto table = type.NewTable();
        type.LoadTableFromData(*table, std::any(json), /*delayedLoad=*/false);
        type.StoreTable(table);
        _resets.push_back([] { T::SetTable(nullptr); });
    }

  private:
    std::vector<std::function<void()>> _resets;
};

}  // namespace qel::testing
