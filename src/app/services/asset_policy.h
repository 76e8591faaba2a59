#pragma once

// One row of the asset policy: how a category turns a short resource name into the asset
// loader's address (KeyPrefix + name + KeySuffix). The table is process-wide and replaced as
// a whole by every successful Load.

#include <map>
#include <string>
#include <string_view>

#include "app/services/asset_category_type.h"
#include "core/record_declaration.h"

namespace qel {

struct AssetPolicy {
    static constexpr std::string_view ElementaryTable = "Assets/AssetDatabase/App/Tables/AssetPolicyTable.json.txt";
    static constexpr std::string_view NormalTable = "Assets/AssetDatabase/Tables/AssetPolicyTable.json.txt";

    AssetCategoryType Category = AssetCategoryType::App;
    std::string KeyPrefix;
    std::string KeySuffix;
    // Carried, not used by the client.
    std::string Path;
    bool IsLocal = false;
    std::string AddressableGroup;

    using TableType = std::map<AssetCategoryType, AssetPolicy>;
    static const TableType& Table();
    // The row of a category; null when the table has none.
    static const AssetPolicy* Find(AssetCategoryType category);

    // Parses the plain (decrypted) table text: a JSON array of rows, a leading comment line
    // allowed. A malformed text or two rows of one category raise an error and leave the
    // previous table in place.
    static void Load(std::string_view data);
    // Tests: an empty table.
    static void Clear();

    static auto Members() {
        return DeclareRecord<AssetPolicy>(
            "AssetPolicy", Member("Category", &AssetPolicy::Category), Member("KeyPrefix", &AssetPolicy::KeyPrefix),
            Member("KeySuffix", &AssetPolicy::KeySuffix), Member("Path", &AssetPolicy::Path),
            Member("IsLocal", &AssetPolicy::IsLocal), Member("AddressableGroup", &AssetPolicy::AddressableGroup));
    }
};

}  // namespace qel
