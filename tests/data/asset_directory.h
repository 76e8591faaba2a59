/*
 * Creates a unique directory, stores an encrypted policy in it and removes the whole tree on
 * destruction. Write encrypts and hands over to WriteRaw, which stores bytes unchanged and so also
 * lets a test plant content that does not decrypt.
 */
#pragma once

// A throw-away asset directory of encrypted table assets, keyed as the asset policy below says, for
// the provider and the game's load.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/aes_encryptor.h"
#include "data/asset_data_provider.h"

namespace qel::testing {

class AssetDirectory {
  public:
    static constexpr const char* Phrase = "test-phrase-of-27-character";

    AssetDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-data-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // root can be set only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        Write(std::string(AssetDataProvider::NormalPolicyTable),
              R"(// policy
[{"Category": "App", "KeyPrefix": "App/", "KeySuffix": ".txt"},
 {"category": "Table", "keyPrefix": "Tables/", "keySuffix": ".json.txt"}])");
    }
    ~AssetDirectory() {
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::filesystem::remove_all(root, ignored);
    }
    // A copy would share root, and the first of the two destroyed would delete the other's files.
    AssetDirectory(const AssetDirectory&) = delete;
    AssetDirectory& operator=(const AssetDirectory&) = delete;

    // Writes text, encrypted, at an address.
    void Write(const std::string& address, const std::string& text) const {
        WriteRaw(address, *encryptor.Encrypt(text));
    }
    void WriteTable(const std::string& dataName, const std::string& text) const {
        // Has to agree with the prefix and suffix in the policy written by the constructor.
        Write("Tables/" + dataName + ".json.txt", text);
    }
    void WriteRaw(const std::string& address, const std::string& bytes) const {
        const auto path = root / address;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path root;
    AesEncryptor encryptor{Phrase, AesEncryptor::KeySize::KeySize128};
};

}  // namespace qel::testing
