#pragma once

// A record type as the data loader handles it: its data name, how to make, fill and install a table of
// its slot's type, and the fields its partial tables fill. Everything comes from the record's own
// declaration and its table slot (table_owner.h); there is no second member list.
//
//   const TableType& type = TableType::Of<Monster>();       // registers Monster with TableRegistry
//   type.DataName();                                        // "MonsterTable"
//   auto table = type.NewTable();
//   type.LoadTableFromData(*table, std::any(jsonText), /*delayedLoad=*/false);
//   type.StoreTable(table);                                 // now Monster::Table()
//
// A type without a table slot can be described too; every table operation then fails with
// "{Name}.Table is not found", as the loader reports a listed type it cannot fill.
//
// Partial tables: a record type may declare which of its members a partial table fills,
//   static std::vector<PartialTableField> PartialTableFields() { return {{"Text", "Ko"}}; }
// (the first entry for a member counts). No table of this game has partial tables.

#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "data/i_template_table.h"
#include "data/record_type.h"
#include "data/table_owner.h"
#include "data/template_table.h"

namespace qel {

struct PartialTableField {
    std::string FieldName;
    std::string PartialTableName;
};

template <class T>
concept HasPartialTableFields = requires {
    { T::PartialTableFields() } -> std::convertible_to<std::vector<PartialTableField>>;
};

class TableType {
  public:
    // The descriptor of T, made once and registered with TableRegistry.
    template <class T>
    static const TableType& Of();

    TableType(const TableType&) = delete;
    TableType& operator=(const TableType&) = delete;

    const RecordType& Record() const { return *_record; }
    std::string_view Name() const { return _record->Name(); }
    // The simple name and "Table" ("RewardTable").
    const std::string& DataName() const { return _dataName; }
    // The simple name, "Table_" and the partial table's name.
    std::string PartialDataName(std::string_view partialName) const {
        return std::string(Name()) + "Table_" + std::string(partialName);
    }

    bool HasTableSlot() const { return _newTable != nullptr; }
    // A new, empty table of the slot's type.
    std::shared_ptr<ITemplateTable<int32_t>> NewTable() const;
    // Fills table (one made by NewTable) from a datum: a std::string is JSON text, a
    // std::vector<uint8_t> (or a std::shared_ptr<const std::vector<uint8_t>>) a packed table file.
    // An empty datum leaves the table unchanged; any other kind leaves it empty. The loaders' errors
    // pass unchanged and leave the table as it was.
    void LoadTableFromData(ITemplateTable<int32_t>& table, const std::any& datum, bool delayedLoad) const;
    // Installs table (one made by NewTable) as the type's Table().
    void StoreTable(std::shared_ptr<ITemplateTable<int32_t>> table) const;
    // The installed table, empty when none is.
    std::shared_ptr<ITemplateTable<int32_t>> CurrentTable() const;
    bool IsTableLoaded() const;

    // Copies the fields this type's partial table partialName fills from the partial rows of a datum
    // (JSON text, a parsed JSON array or a packed file) into the rows of table, in place. A partial row
    // whose id table lacks fails with KeyNotFoundError "Key: {id}"; a datum of another kind with
    // "Illegal data type: {type}".
    void UpdatePartialTableFromData(ITemplateTable<int32_t>& table, const std::any& datum, std::string_view partialName,
                                    bool delayedLoad) const;

    std::span<const PartialTableField> PartialTableFields() const { return _partialTableFields; }

  private:
    using NewTableFunction = std::shared_ptr<ITemplateTable<int32_t>> (*)();
    using LoadFunction = void (*)(ITemplateTable<int32_t>& table, const std::any& datum, bool delayedLoad);
    using StoreFunction = void (*)(std::shared_ptr<ITemplateTable<int32_t>> table);
    using CurrentFunction = std::shared_ptr<ITemplateTable<int32_t>> (*)();
    using LoadedFunction = bool (*)();
    using UpdateFunction = void (*)(const TableType& type, ITemplateTable<int32_t>& table, const std::any& datum,
                                    std::string_view partialName);

    explicit TableType(const RecordType& record) : _record(&record), _dataName(std::string(record.Name()) + "Table") {}
    TableType(TableType&&) = default;

    [[noreturn]] void ThrowNoSlot() const;
    static void Register(const TableType& type);

    template <class T>
    static void UpdatePartial(const TableType& type, ITemplateTable<int32_t>& table, const std::any& datum,
                              std::string_view partialName);

    const RecordType* _record;
    std::string _dataName;
    std::vector<PartialTableField> _partialTableFields;
    NewTableFunction _newTable = nullptr;
    LoadFunction _load = nullptr;
    StoreFunction _store = nullptr;
    CurrentFunction _current = nullptr;
    LoadedFunction _loaded = nullptr;
    UpdateFunction _update = nullptr;
};

}  // namespace qel

#include "data/detail/table_type_impl.h"
