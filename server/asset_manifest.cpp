/*
 * Loads an asset directory into memory and answers lookups by address from that copy. Scan walks
 * the tree once, hashes each accepted file and builds the catalogue text from the same bytes that
 * Find later returns, so sizes and hashes match what is served even if the disk changes
 * afterwards.
 */
#include "asset_manifest.h"

#include <fstream>
#include <span>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_loader.h"
#include "platform/crypto/digest.h"

namespace qel::server {
namespace {

// High half of the byte first: 0x0A gives "0a", and a 32-byte digest gives 64 characters.
std::string Hex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("AssetManifest: cannot read " + file.string());
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

AssetManifest AssetManifest::Scan(const std::filesystem::path& directory, std::vector<std::string>& skipped) {
    std::error_code ec;
    // With an error code passed, a missing or unreadable path also yields false and ends here.
    if (!std::filesystem::is_directory(directory, ec))
        throw std::runtime_error("AssetManifest: " + directory.string() + " is not a directory");
    AssetManifest manifest;
    // Links are not followed: nothing outside the directory is served.
    std::filesystem::recursive_directory_iterator it(directory, ec), end;
    if (ec) throw std::runtime_error("AssetManifest: cannot list " + directory.string() + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw std::runtime_error("AssetManifest: cannot list " + directory.string() + ": " + ec.message());
        // is_regular_file follows links, so a link to a file would pass without the is_symlink
        // test before it.
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        const std::string address = std::filesystem::relative(it->path(), directory, ec).generic_string();
        // Hidden files (a packer's marker, a download cache) are no assets.
        const bool hidden = address.starts_with('.') || address.find("/.") != std::string::npos;
        if (hidden) continue;
        // The catalogue's name is reserved because Find answers it with the generated text. A
        // result from CheckAddress means the address is refused.
        if (ec || address == kCatalogue || platform::AssetLoader::CheckAddress(address)) {
            skipped.push_back(address);
            continue;
        }
        AssetFile file;
        file.address = address;
        file.bytes = ReadFile(it->path());
        file.sha256 = Hex(platform::crypto::Sha256(file.bytes));
        manifest._files.emplace(address, std::move(file));
    }

    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The map is sorted by address, so the same files always give the same catalogue text.
    for (const auto& [address, file] : manifest._files) {
        list.push_back({{"address", address}, {"size", file.bytes.size()}, {"sha256", file.sha256}});
    }
    nlohmann::ordered_json catalogue;
    catalogue["groups"][std::string(kGroup)] = std::move(list);
    manifest._catalogue = catalogue.dump();
    return manifest;
}

// The pointer refers into the manifest and is valid only while the manifest lives.
const std::string* AssetManifest::Find(std::string_view address) const {
    if (address == kCatalogue) return &_catalogue;
    const auto it = _files.find(address);
    return it == _files.end() ? nullptr : &it->second.bytes;
}

}  // namespace qel::server
