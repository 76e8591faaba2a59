#pragma once

// Every record type described as a table type (TableType::Of) so far, found by C++ type, by simple
// name or by data name. The loader's lists name types directly; the registry serves code that starts
// from a name or from a table's row type (partial tables, tools).

#include <string_view>
#include <typeindex>
#include <vector>

namespace qel {

class TableType;

class TableRegistry {
  public:
    TableRegistry() = delete;

    static const TableType* Find(std::type_index type);
    // The first registered type of that simple name ("Monster") or data name ("MonsterTable"). Two
    // record types may share a simple name (the two fate-level types); the first registered wins.
    static const TableType* FindByName(std::string_view name);
    static const TableType* FindByDataName(std::string_view dataName);
    // In registration order.
    static std::vector<const TableType*> All();

  private:
    friend class TableType;
    static void Add(const TableType& type);
};

}  // namespace qel
