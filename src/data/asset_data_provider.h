#pragma once

// The data loader's provider over an asset directory, through the platform asset loader: the asset
// policy gives the key of each table asset (the table category's prefix, the data name, its suffix),
// and each table asset is decrypted with the table encryptor before it is handed over.
//
//   AssetDataProvider provider(assets, encryptor);
//   GameDataLoaderAsync load;
//   load.OnPreLoad = [&provider] { return provider.LoadPolicy(); };
//   load.SetOnLoadAsync(provider.AsProvider());
//
// A missing asset, one that does not decrypt, and a load that fails are all handed over as nothing,
// exactly once.

#include <string>
#include <string_view>

#include "core/i_encryptor.h"
#include "data/data_loader.h"
#include "platform/assets/asset_loader.h"
#include "platform/task/task.h"

namespace qel {

class AssetDataProvider {
  public:
    // The full asset-policy table of the asset directory.
    static constexpr std::string_view NormalPolicyTable = "Assets/AssetDatabase/Tables/AssetPolicyTable.json.txt";
    // The name of the table category in the policy (its number is 2).
    static constexpr std::string_view TableCategory = "Table";

    // Both must outlive the provider's tasks.
    AssetDataProvider(platform::AssetLoader& assets, const IEncryptor& decryptor)
        : _assets(assets), _decryptor(decryptor) {}

    // Loads and decrypts the policy table and takes the table category's key prefix and suffix. On
    // failure the keys stay as they were and Error() tells why.
    platform::Task<void> LoadPolicy(std::string policyKey = std::string(NormalPolicyTable));
    // The same from a decrypted policy text: a JSON array of rows with "Category" (a name or a number),
    // "KeyPrefix" and "KeySuffix". False, with the reason in Error(), for a malformed text, no table row
    // or two of them.
    bool SetPolicy(std::string_view policyText);
    bool HasPolicy() const { return _hasPolicy; }
    const std::string& Error() const { return _error; }

    std::string KeyOf(std::string_view dataName) const { return _prefix + std::string(dataName) + _suffix; }

    platform::Task<void> Load(std::string dataName, DataLoader::Completion completion);
    DataLoader::AsyncProvider AsProvider();

  private:
    platform::AssetLoader& _assets;
    const IEncryptor& _decryptor;
    std::string _prefix;
    std::string _suffix;
    bool _hasPolicy = false;
    std::string _error;
};

}  // namespace qel
