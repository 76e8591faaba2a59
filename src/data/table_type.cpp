/*
 * Forwards each table operation to a function pointer held by the descriptor. A null pointer means
 * the record type has no table slot, and the operation then throws through ThrowNoSlot.
 */
#include "data/table_type.h"

#include <mutex>

#include "data/table_registry.h"

namespace qel {

void TableType::ThrowNoSlot() const {
    // For a record named "Difficulty" the text is "Difficulty.Table is not found".
    throw Error(std::string(Name()) + ".Table is not found");
}

std::shared_ptr<ITemplateTable<int32_t>> TableType::NewTable() const {
    if (_newTable == nullptr) ThrowNoSlot();
    return _newTable();
}

void TableType::LoadTableFromData(ITemplateTable<int32_t>& table, const std::any& datum, bool delayedLoad) const {
    if (_load == nullptr) ThrowNoSlot();
    _load(table, datum, delayedLoad);
}

void TableType::StoreTable(std::shared_ptr<ITemplateTable<int32_t>> table) const {
    if (_store == nullptr) ThrowNoSlot();
    _store(std::move(table));
}

std::shared_ptr<ITemplateTable<int32_t>> TableType::CurrentTable() const {
    if (_current == nullptr) ThrowNoSlot();
    return _current();
}

bool TableType::IsTableLoaded() const {
    // Unlike the other operations this one doesn't throw without a slot: the null test comes first
    // and the answer is false.
    return _loaded != nullptr && _loaded();
}

void TableType::UpdatePartialTableFromData(ITemplateTable<int32_t>& table, const std::any& datum,
                                           std::string_view partialName, bool /*delayedLoad*/) const {
    // Partial rows are always read at once.
    if (_update == nullptr) ThrowNoSlot();
    // A plain function pointer carries no state, so the descriptor passes itself along.
    _update(*this, table, datum, partialName);
}

void TableType::Register(const TableType& type) {
    TableRegistry::Add(type);
}

}  // namespace qel
