/*
 * Keeps the policy rows in one map, which Load builds aside and swaps in and Find searches by
 * category.
 */
#include "app/services/asset_policy.h"

#include <vector>

#include "base/errors.h"
#include "core/json_helper.h"

namespace qel {

namespace {
// Created at first use, so it is ready even for callers that run during static initialization.
AssetPolicy::TableType& TableSlot() {
    static AssetPolicy::TableType table;
    return table;
}
}  // namespace

const AssetPolicy::TableType& AssetPolicy::Table() {
    return TableSlot();
}

// The pointer refers into the map, so it must not be kept across Load or Clear.
const AssetPolicy* AssetPolicy::Find(AssetCategoryType category) {
    const auto& table = TableSlot();
    const auto it = table.find(category);
    return it == table.end() ? nullptr : &it->second;
}

void AssetPolicy::Load(std::string_view data) {
    auto rows = JsonHelper::DeserializeObject<std::vector<AssetPolicy>>(JsonHelper::RemoveLineComment(data));
    TableType made;
    for (auto& row : rows) {
        // Copied before the row is moved, because the error text still needs it.
        const AssetCategoryType category = row.Category;
        if (!made.emplace(category, std::move(row)).second) {
            throw DuplicateKeyError("AssetPolicy: two rows of the category " + FormatValue(category));
        }
    }
    TableSlot() = std::move(made);
}

void AssetPolicy::Clear() {
    TableSlot().clear();
}

}  // namespace qel
