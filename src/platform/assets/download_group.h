#pragma once

// Download groups: named sets of assets that live at a remote location and are copied
// into a local cache before use ("preload").
//
// The remote location holds a catalogue, "catalog.json":
//   {"groups": {"preload": [{"address": "Tables/Skill.json.txt", "size": 1234,
//                            "sha256": "<64 hex digits, optional>"}, ...]}}
// and every asset at its address below the location. An asset counts as downloaded when
// the cache holds a file of the catalogue's size (and SHA-256, when the catalogue gives one)
// at its address. The catalogue is outside input: its addresses pass the same checks as any
// asset address, and a file whose size or hash differs from the catalogue's is not stored
// and fails the download.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/task/task.h"

namespace qel::platform {

struct FetchResult {
    bool ok = false;
    std::string bytes;
    std::string error;
};

// Where remote assets come from. A source reads one file by its path below the location.
class RemoteSource {
  public:
    virtual ~RemoteSource() = default;
    virtual Task<FetchResult> Fetch(std::string path) = 0;
    // For messages.
    virtual std::string Describe() const = 0;
};

// A local directory standing for the remote location.
class DirectorySource : public RemoteSource {
  public:
    explicit DirectorySource(std::filesystem::path directory) : _directory(std::move(directory)) {}
    Task<FetchResult> Fetch(std::string path) override;
    std::string Describe() const override { return _directory.string(); }

  private:
    std::filesystem::path _directory;
};

// The source for a location: a directory path or a file:// URL. An http(s) location needs
// the HTTP source (http_source.h); the error says so.
std::unique_ptr<RemoteSource> OpenRemoteSource(std::string_view location, std::string& error);

struct GroupFile {
    std::string address;
    uint64_t size = 0;
    // Lower-case hexadecimal; empty when the catalogue gives none.
    std::string sha256;
};

// Parses a catalogue text; nothing (and the reason) when it is malformed or lists an
// address that is refused.
std::optional<std::map<std::string, std::vector<GroupFile>>> ParseCatalogue(std::string_view text, std::string& error);

struct DownloadSize {
    bool ok = false;
    uint64_t bytes = 0;  // still to download; 0 when the group is complete or on failure
    std::string error;
};

struct DownloadResult {
    bool ok = false;
    uint64_t bytes = 0;  // downloaded by this call
    size_t files = 0;
    std::string error;
};

class DownloadGroups {
  public:
    static constexpr std::string_view kCatalogue = "catalog.json";

    explicit DownloadGroups(std::filesystem::path cache) : _cache(std::move(cache)) {}

    // A missing source makes every request fail with `error`.
    void SetSource(std::unique_ptr<RemoteSource> source, std::string error = {}) {
        _source = std::move(source);
        _sourceError = std::move(error);
    }
    const std::filesystem::path& Cache() const noexcept { return _cache; }

    // Bytes of the group not yet in the cache. Completes in a later frame.
    Task<DownloadSize> GetDownloadSize(std::string group);
    // Copies the missing files of the group into the cache, one per frame, calling
    // progress with the share of bytes done (0 to 1, rising; 1 at the end of a success).
    // Stops at the first file that fails; files already stored stay.
    Task<DownloadResult> Download(std::string group, std::function<void(double progress)> progress);

  private:
    struct Plan {
        bool ok = false;
        std::vector<GroupFile> missing;
        uint64_t bytes = 0;
        std::string error;
    };
    Task<Plan> MakePlan(std::shared_ptr<RemoteSource> source, std::string group);
    bool IsCached(const GroupFile& file) const;
    bool Store(const GroupFile& file, const std::string& bytes, std::string& error) const;

    std::filesystem::path _cache;
    // Shared with running downloads, so replacing the source does not pull it from under them.
    std::shared_ptr<RemoteSource> _source;
    std::string _sourceError = "no remote location is set";
};

}  // namespace qel::platform
