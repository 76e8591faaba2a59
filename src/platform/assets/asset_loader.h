#pragma once

// The asset and screen loader keyed by address.
//
// An address names a file below the asset root ("Tables/Skill.json.txt"); downloaded
// groups land in a cache directory that is searched after the root, so a download never
// replaces a shipped asset. Addresses that are empty, absolute, or contain "..", a
// backslash or a NUL are refused.
//
// Every load is a task whose result arrives in a later frame (the read itself is
// synchronous). The callback forms complete exactly once: with the asset, with nothing,
// or, when their task is stopped, with AssetStatus::Cancelled. A delivered asset counts
// as a live load until it is released; tests read LiveLoadCount().
//
// The loader's tasks refer to it: it outlives every task it returns.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/download_group.h"
#include "platform/assets/template_registry.h"
#include "platform/task/frame_loop.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"

namespace qel::platform {

class Config;

enum class AssetStatus : uint8_t { Loaded, NotFound, Refused, Failed, Cancelled };
std::string_view AssetStatusName(AssetStatus status);

struct TextAsset {
    std::string address;
    std::string text;  // UTF-8 without a byte-order mark; invalid sequences became U+FFFD
};

struct BytesAsset {
    std::string address;
    std::vector<uint8_t> bytes;
};

using LoadId = uint64_t;

template <class T>
struct AssetLoad {
    AssetStatus status = AssetStatus::Cancelled;
    std::shared_ptr<const T> asset;  // set when loaded
    LoadId id = 0;                   // the live load to release; 0 when nothing was loaded
    std::string error;               // why nothing was loaded

    bool Loaded() const noexcept { return status == AssetStatus::Loaded; }
};

class AssetLoader {
  public:
    struct Options {
        std::filesystem::path root;
        std::filesystem::path downloadCache;
        // The remote location of download groups; when set it is used instead of the
        // one the game passes to SetRemoteLocation.
        std::string remoteLocation;
        // Templates are looked up here; the shared registry when null.
        TemplateRegistry* templates = nullptr;
    };

    // "assets.root", "assets.remote" and "assets.cache" (default: the data directory's
    // "downloads" folder).
    static Options OptionsFromConfig(const Config& config);

    // Hooks the ScreenLoad phase of the current frame loop.
    explicit AssetLoader(Options options);
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // Why an address is refused, or nothing when it is acceptable.
    static std::optional<std::string> CheckAddress(std::string_view address);
    // The file an address loads from: the root first, then the download cache.
    std::optional<std::filesystem::path> Locate(std::string_view address) const;

    Task<AssetLoad<TextAsset>> LoadText(std::string address);
    Task<AssetLoad<BytesAsset>> LoadBytes(std::string address);
    TaskHandle LoadTextAsync(TaskOwner& owner, std::string address, std::function<void(AssetLoad<TextAsset>)> done);
    TaskHandle LoadBytesAsync(TaskOwner& owner, std::string address, std::function<void(AssetLoad<BytesAsset>)> done);

    // Ends a live load; an id that is not live (0, or released before) is ignored.
    void Release(LoadId id) noexcept;
    template <class T>
    void Release(const AssetLoad<T>& load) noexcept {
        Release(load.id);
    }
    size_t LiveLoadCount() const noexcept { return _live.size(); }
    // Ends the live loads whose asset nobody holds any more; completes in the next frame
    // with their number.
    Task<size_t> ReleaseUnusedAssets();

    TemplateRegistry& Templates() noexcept { return *_templates; }

    // Screens are builders registered by name. LoadScreen runs in the ScreenLoad phase of
    // this frame (of the next one when that phase already ran): the unload hook gets the
    // current screen's name, then the builder runs and the screen becomes current. Every
    // request completes once; an unknown name fails and keeps the current screen.
    void RegisterScreen(std::string name, std::function<void()> builder);
    void SetScreenUnloadHook(std::function<void(const std::string& screen)> hook) { _unloadHook = std::move(hook); }
    void LoadScreen(std::string name, std::function<void(bool loaded)> done = {});
    const std::string& CurrentScreen() const noexcept { return _currentScreen; }

    // Download groups. The game points the loader at the server's asset location.
    void SetRemoteLocation(std::string location);
    void SetRemoteSource(std::unique_ptr<RemoteSource> source);
    Task<DownloadSize> GetDownloadSize(std::string group) { return _downloads.GetDownloadSize(std::move(group)); }
    Task<DownloadResult> Download(std::string group, std::function<void(double progress)> progress = {}) {
        return _downloads.Download(std::move(group), std::move(progress));
    }

  private:
    struct LiveLoad {
        std::string address;
        std::weak_ptr<const void> asset;
    };
    struct ScreenRequest {
        std::string name;
        std::function<void(bool)> done;
    };

    // Reads the file behind an address; the status says what went wrong.
    AssetStatus Read(const std::string& address, std::string& bytes, std::string& error) const;
    LoadId Track(const std::string& address, std::shared_ptr<const void> asset);
    void RunScreenLoads();

    Options _options;
    TemplateRegistry* _templates;
    DownloadGroups _downloads;
    std::unordered_map<LoadId, LiveLoad> _live;
    LoadId _nextId = 1;
    std::unordered_map<std::string, std::function<void()>> _screens;
    std::vector<ScreenRequest> _screenRequests;
    std::function<void(const std::string&)> _unloadHook;
    std::string _currentScreen;
    Subscription _screenPhase;
};

}  // namespace qel::platform
