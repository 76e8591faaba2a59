#pragma once

// The packed asset directory as the asset route serves it: every regular file below the
// directory, read once at start, and the catalogue the client's download groups read,
//   {"groups": {"preload": [{"address": "Tables/X.json.txt", "size": 1234, "sha256": "<hex>"}, ...]}}
// with every file in the "preload" group, so a client can check each download before using it.
// Only files the manifest lists are ever served: a request names an address, never a path.

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel::server {

struct AssetFile {
    std::string address;
    std::string bytes;
    std::string sha256;  // lower-case hexadecimal
};

class AssetManifest {
  public:
    static constexpr std::string_view kCatalogue = "catalog.json";
    static constexpr std::string_view kGroup = "preload";

    AssetManifest() = default;

    // std::runtime_error when the directory cannot be read. Hidden files are left out; so are files
    // the client would refuse as an address and a catalogue already in the directory, which are
    // named in `skipped`.
    static AssetManifest Scan(const std::filesystem::path& directory, std::vector<std::string>& skipped);

    // A listed file, or the catalogue under kCatalogue; null for anything else.
    const std::string* Find(std::string_view address) const;
    const std::string& CatalogueText() const { return _catalogue; }
    size_t FileCount() const { return _files.size(); }

  private:
    std::map<std::string, AssetFile, std::less<>> _files;
    std::string _catalogue = R"({"groups":{"preload":[]}})";
};

}  // namespace qel::server
