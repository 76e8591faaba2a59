#pragma once

// The base of every client design record: each record type owns one process-wide table of its rows,
// DataTable<T>::Table(), filled by the data loader and then only read.
//
//   struct Monster : DataTable<Monster>, IAliasableData<Monster> { int32_t Id = 0; ... };
//   auto monster = Monster::Table()->TryGet(1010001);

#include <cstdint>

#include "data/table_owner.h"
#include "data/template_table.h"

namespace qel {

// The table class of a DataTable<T> record; it adds nothing to the template table.
template <class T>
class DataTableDictionary : public TemplateTable<int32_t, T> {};

template <class T>
class DataTable : public TableOwner<DataTableDictionary<T>> {
  public:
    using Dictionary = DataTableDictionary<T>;
};

}  // namespace qel
