/*
 * Works out which files of a catalogue group the cache lacks and copies them in from a remote
 * source. Both size queries and downloads go through MakePlan, which fetches and parses the
 * catalogue anew and tests the cache for each file listed in the group; Download then fetches,
 * checks and stores the missing ones in catalogue order. Failures travel back as a false ok with
 * an error text. The cached files are the only record of what is done, so a repeated download
 * takes up where a failed one stopped.
 */
#include "platform/assets/download_group.h"

#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_loader.h"
#include "platform/crypto/digest.h"

namespace qel::platform {

namespace {

// Far above any asset of the game; keeps the sums of a hostile catalogue from wrapping.
constexpr uint64_t kMaxFileSize = uint64_t{1} << 40;

// Takes the high half of each byte first, so 0x3a becomes "3a". The digits are lower case to match
// what IsSha256Text admits, which lets digests be compared as plain strings.
std::string Sha256Text(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : crypto::Sha256(bytes)) {
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 15]);
    }
    return out;
}

// Upper-case digits are refused because a digest holding them could never equal the output of
// Sha256Text.
bool IsSha256Text(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "%20" into a space (2 * 16 + 0 = 32). An escape cut short by the end of the text or
// holding a non-hex digit makes the whole text fail.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const char c = static_cast<char>(high * 16 + low);
        // File system calls take a NUL as the end of a path, so an escaped one would silently
        // shorten it.
        if (c == '\0') return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

}  // namespace

// Reads the whole file without suspending; callers that promise a later frame have to wait for it
// themselves.
Task<FetchResult> DirectorySource::Fetch(std::string path) {
    FetchResult result;
    std::ifstream in(_directory / path, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + (_directory / path).string();
        co_return result;
    }
    result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        result.bytes.clear();
        result.error = "cannot read " + (_directory / path).string();
        co_return result;
    }
    result.ok = true;
    co_return result;
}

std::unique_ptr<RemoteSource> OpenRemoteSource(std::string_view location, std::string& error) {
    if (location.empty()) {
        error = "no remote location is set";
        return nullptr;
    }
    constexpr std::string_view kFile = "file://";
    if (location.substr(0, kFile.size()) == kFile) {
        std::string_view rest = location.substr(kFile.size());
        // Only local files: "file:///dir" or "file://localhost/dir".
        if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
        std::optional<std::string> path = PercentDecode(rest);
        if (rest.empty() || rest.front() != '/' || !path) {
            error = "the remote location \"" + std::string(location) + "\" is not a local file URL";
            return nullptr;
        }
        return std::make_unique<DirectorySource>(*path);
    }
    if (location.find("://") != std::string_view::npos) {
        error = "no source serves the remote location \"" + std::string(location) + "\" yet";
        return nullptr;
    }
    return std::make_unique<DirectorySource>(std::string(location));
}

std::optional<std::map<std::string, std::vector<GroupFile>>> ParseCatalogue(std::string_view text, std::string& error) {
    const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed text yields a discarded value, which has to be ruled out
    // before the members are looked at.
    if (json.is_discarded() || !json.is_object() || !json.contains("groups") || !json["groups"].is_object()) {
        error = "the catalogue is not an object with \"groups\"";
        return std::nullopt;
    }
    std::map<std::string, std::vector<GroupFile>> groups;
    for (const auto& [name, files] : json["groups"].items()) {
        if (!files.is_array()) {
            error = "the catalogue group \"" + name + "\" is not a list";
            return std::nullopt;
        }
        std::set<std::string> seen;
        // Creates the entry even for an empty list, so such a group is known and has nothing to
        // download, rather than being reported as missing.
        auto& list = groups[name];
        for (const auto& file : files) {
            // Each contains() must come before its lookup, as indexing a const object by an absent
            // key is undefined. The parser keeps a size such as 12 as unsigned, while -5 and 12.0
            // are refused.
            if (!file.is_object() || !file.contains("address") || !file["address"].is_string() ||
                !file.contains("size") || !file["size"].is_number_unsigned()) {
                error = "the catalogue group \"" + name + "\" has an entry without an address and a size";
                return std::nullopt;
            }
            GroupFile entry{file["address"].get<std::string>(), file["size"].get<uint64_t>(), {}};
            if (file.contains("sha256")) {
                if (!file["sha256"].is_string() || !IsSha256Text(file["sha256"].get<std::string>())) {
                    error = "the catalogue group \"" + name + "\" gives \"" + entry.address + "\" a malformed sha256";
                    return std::nullopt;
                }
                entry.sha256 = file["sha256"].get<std::string>();
            }
            // The address is later appended to the cache directory, and appending an absolute path
            // would replace that directory altogether.
            if (auto problem = AssetLoader::CheckAddress(entry.address)) {
                error = "the catalogue group \"" + name + "\": " + *problem;
                return std::nullopt;
            }
            if (entry.size > kMaxFileSize) {
                error = "the catalogue group \"" + name + "\" gives \"" + entry.address + "\" an impossible size";
                return std::nullopt;
            }
            // A repeated address would count its size twice in the plan. The set belongs to one
            // group, so different groups may share a file.
            if (!seen.insert(entry.address).second) {
                error = "the catalogue group \"" + name + "\" lists \"" + entry.address + "\" twice";
                return std::nullopt;
            }
            list.push_back(std::move(entry));
        }
    }
    return groups;
}

bool DownloadGroups::IsCached(const GroupFile& file) const {
    std::error_code ec;
    const auto path = _cache / file.address;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) != file.size || ec) {
        return false;
    }
    // Without a digest the matching size alone decides; with one, the whole file is read and
    // hashed on every check.
    if (file.sha256.empty()) return true;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.good() || in.eof() ? Sha256Text(bytes) == file.sha256 : false;
}

bool DownloadGroups::Store(const GroupFile& file, const std::string& bytes, std::string& error) const {
    const auto path = _cache / file.address;
    auto partial = path;
    partial += ".download";
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    {
        // Written beside the target and renamed over it, so a cut leaves no short file
        // that would count as downloaded.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out before the state is tested, so that a full disk shows up here
        // and not unnoticed in the destructor.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(partial, ec);
            error = "cannot write " + partial.string();
            return false;
        }
    }
    // The stream's block has ended, so the file is closed by now; Windows would refuse to rename
    // it while open.
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        error = "cannot store " + path.string();
        return false;
    }
    return true;
}

// The source is taken by value, so the coroutine keeps it alive while it waits for the catalogue.
Task<DownloadGroups::Plan> DownloadGroups::MakePlan(std::shared_ptr<RemoteSource> source, std::string group) {
    Plan plan;
    if (!source) {
        plan.error = "AssetLoader: " + _sourceError;
        co_return plan;
    }
    FetchResult catalogue = co_await source->Fetch(std::string(kCatalogue));
    if (!catalogue.ok) {
        plan.error = "AssetLoader: cannot read the catalogue of " + source->Describe() + ": " + catalogue.error;
        co_return plan;
    }
    std::string error;
    auto groups = ParseCatalogue(catalogue.bytes, error);
    if (!groups) {
        plan.error = "AssetLoader: " + error;
        co_return plan;
    }
    auto it = groups->find(group);
    if (it == groups->end()) {
        plan.error = "AssetLoader: the catalogue has no group \"" + group + "\"";
        co_return plan;
    }
    for (auto& file : it->second) {
        if (IsCached(file)) continue;
        plan.bytes += file.size;
        plan.missing.push_back(std::move(file));
    }
    plan.ok = true;
    co_return plan;
}

Task<DownloadSize> DownloadGroups::GetDownloadSize(std::string group) {
    Plan plan = co_await MakePlan(_source, std::move(group));
    // A directory source answers at once; this wait makes the result arrive in a later frame, for
    // failures too.
    co_await NextFrame();
    DownloadSize size;
    size.ok = plan.ok;
    size.bytes = plan.ok ? plan.bytes : 0;
    size.error = std::move(plan.error);
    co_return size;
}

Task<DownloadResult> DownloadGroups::Download(std::string group, std::function<void(double progress)> progress) {
    // One copy serves the catalogue and all files, so a source replaced midway cannot mix two
    // locations in one download.
    std::shared_ptr<RemoteSource> source = _source;
    Plan plan = co_await MakePlan(source, std::move(group));
    DownloadResult result;
    co_await NextFrame();
    if (!plan.ok) {
        result.error = std::move(plan.error);
        co_return result;
    }
    for (const GroupFile& file : plan.missing) {
        FetchResult fetched = co_await source->Fetch(file.address);
        if (!fetched.ok) {
            result.error = "AssetLoader: cannot download \"" + file.address + "\": " + fetched.error;
            co_return result;
        }
        // IsCached compares the same size and digest, so a file stored despite a mismatch would
        // count as missing again next time.
        if (fetched.bytes.size() != file.size) {
            result.error = "AssetLoader: \"" + file.address + "\" has " + std::to_string(fetched.bytes.size()) +
                           " bytes, the catalogue says " + std::to_string(file.size);
            co_return result;
        }
        if (!file.sha256.empty() && Sha256Text(fetched.bytes) != file.sha256) {
            result.error = "AssetLoader: \"" + file.address + "\" does not match the catalogue's SHA-256";
            co_return result;
        }
        std::string error;
        if (!Store(file, fetched.bytes, error)) {
            result.error = "AssetLoader: " + error;
            co_return result;
        }
        result.bytes += file.size;
        ++result.files;
        // Missing files of 100 and 300 bytes report 0.25 and then 1. When all missing files are
        // empty the total is 0, and 1 is reported instead of dividing by it.
        if (progress) progress(plan.bytes == 0 ? 1.0 : static_cast<double>(result.bytes) / plan.bytes);
        // Compares addresses of elements in the same vector, so the last file is not followed by
        // an idle frame.
        if (&file != &plan.missing.back()) co_await NextFrame();
    }
    // With nothing missing the loop never ran, so the closing 1 is reported here.
    if (plan.missing.empty() && progress) progress(1.0);
    result.ok = true;
    co_return result;
}

}  // namespace qel::platform
