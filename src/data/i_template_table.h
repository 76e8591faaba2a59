#pragma once

// The untyped views of a loaded design table. The data loader keeps its tables by data name through
// ITemplateTable<int32_t>; the localisation overlay finds rows by id and their text fields through
// ValueType() without knowing the row type.
//
//   const ITemplateTable<int32_t>& table = *loader.DataTables().At("MonsterTable");
//   if (std::shared_ptr<void> row = table.TryGetValue(101)) {
//       if (const TextField* field = table.ValueType().FindTextField("Name")) field->SetText(row.get(), "Blade");
//   }

#include <cstdint>
#include <memory>

namespace qel {

class RecordType;

template <class TKey = void>
class ITemplateTable;

// What every table tells without its key type.
template <>
class ITemplateTable<void> {
  public:
    virtual ~ITemplateTable() = default;

    // The record type of the rows.
    virtual const RecordType& ValueType() const = 0;
    // The number of loaded rows (deferred ones included); builds nothing.
    virtual int Count() const = 0;
};

template <class TKey>
class ITemplateTable : public ITemplateTable<void> {
  public:
    // The row, built when it was deferred, as an object of ValueType(); null when absent.
    virtual std::shared_ptr<void> TryGetValue(TKey id) const = 0;
    virtual bool ContainsKey(TKey id) const = 0;
};

}  // namespace qel
