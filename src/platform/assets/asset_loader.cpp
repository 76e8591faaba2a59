/*
 * Loads text and byte assets from disk as coroutine tasks and switches screens once per frame
 * phase. An asset load checks the address, looks in the root and then in the download cache, reads
 * the file, waits a frame and records the asset under a new id; the callback variants wrap that
 * task in Deliver. The records do not own assets, so they only tell which loads are still in use.
 * Screen requests are queued and run later by RunScreenLoads, which reports failures to the frame
 * loop instead of throwing.
 */
#include "platform/assets/asset_loader.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "base/utf16.h"
#include "platform/config.h"
#include "platform/log.h"

namespace qel::platform {

namespace {

// An address as it can be shown in a message: control characters escaped.
std::string Printable(std::string_view address) {
    // A newline, 0x0a, becomes the four characters \x0a. The cast to unsigned matters where char
    // is signed: bytes from 0x80 up would otherwise compare as negative and be escaped, breaking
    // UTF-8 text.
    std::string out;
    for (char c : address) {
        if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[(c >> 4) & 0xf];
            out += kHex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// Calls a load's callback exactly once: with the result, or with Cancelled when the
// task that carries it is destroyed first.
template <class T>
class Completion {
  public:
    Completion(std::function<void(AssetLoad<T>)> done, std::string address)
        : _done(std::move(done)), _address(std::move(address)) {}
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;
    ~Completion() {
        // Still set only if Complete was never reached, which covers a destroyed coroutine frame
        // and also a load that threw.
        if (!_done) return;
        AssetLoad<T> cancelled;
        cancelled.status = AssetStatus::Cancelled;
        cancelled.error = "AssetLoader: the load of \"" + Printable(_address) + "\" was stopped";
        // An exception leaving a destructor would end the program, so a failing callback is
        // reported instead.
        try {
            _done(std::move(cancelled));
        } catch (...) {
            FrameLoop::Current().ReportError("AssetLoader: a load callback failed: " +
                                             ExceptionText(std::current_exception()));
        }
    }

    void Complete(AssetLoad<T> load) {
        // Emptied before the call, so a callback that throws is not called a second time by the
        // destructor.
        auto done = std::exchange(_done, nullptr);
        if (done) done(std::move(load));
    }

  private:
    std::function<void(AssetLoad<T>)> _done;
    std::string _address;
};

template <class T>
Task<> Deliver(Task<AssetLoad<T>> load, std::function<void(AssetLoad<T>)> done, std::string address) {
    // Created before the wait, so that destroying the suspended task runs its destructor and the
    // caller still hears of the load.
    Completion<T> completion(std::move(done), std::move(address));
    AssetLoad<T> result = co_await std::move(load);
    completion.Complete(std::move(result));
}

}  // namespace

std::string_view AssetStatusName(AssetStatus status) {
    switch (status) {
        case AssetStatus::Loaded:
            return "Loaded";
        case AssetStatus::NotFound:
            return "NotFound";
        case AssetStatus::Refused:
            return "Refused";
        case AssetStatus::Failed:
            return "Failed";
        case AssetStatus::Cancelled:
            return "Cancelled";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

AssetLoader::Options AssetLoader::OptionsFromConfig(const Config& config) {
    Options options;
    options.root = config.GetString("assets.root", "");
    options.remoteLocation = config.GetString("assets.remote", "");
    const std::string cache = config.GetString("assets.cache", "");
    // Without a configured cache path, downloads go to a folder under the data directory.
    options.downloadCache = cache.empty() ? DataDirectory(config) / "downloads" : std::filesystem::path(cache);
    return options;
}

// The initializers read _options because the parameter has already been moved from; this needs
// _options to be declared ahead of _templates and _downloads in the class.
AssetLoader::AssetLoader(Options options)
    : _options(std::move(options)),
      _templates(_options.templates != nullptr ? _options.templates : &TemplateRegistry::Shared()),
      _downloads(_options.downloadCache) {
    // The callback holds a plain this pointer, so it must not run after the loader is gone.
    _screenPhase = FrameLoop::Current().OnPhase(Phase::ScreenLoad, [this] { RunScreenLoads(); });
    SetRemoteLocation({});
}

AssetLoader::~AssetLoader() = default;

// Returns nothing for an accepted address, otherwise the full refusal text. The empty check has to
// come first because front() is undefined on an empty view. Two dots are refused anywhere, so
// "a..b.txt" fails as well as "../b.txt".
std::optional<std::string> AssetLoader::CheckAddress(std::string_view address) {
    std::string_view reason;
    if (address.empty()) {
        reason = "it is empty";
    } else if (address.find('\0') != std::string_view::npos) {
        reason = "it contains a NUL";
    } else if (address.find('\\') != std::string_view::npos) {
        reason = "it contains a backslash";
    } else if (address.front() == '/') {
        reason = "it is absolute";
    } else if (address.find("..") != std::string_view::npos) {
        reason = "it contains \"..\"";
    } else {
        return std::nullopt;
    }
    return "the address \"" + Printable(address) + "\" is refused: " + std::string(reason);
}

std::optional<std::filesystem::path> AssetLoader::Locate(std::string_view address) const {
    if (CheckAddress(address)) return std::nullopt;
    std::error_code ec;
    // The root comes first, so a file there hides a downloaded one with the same address. The
    // error_code overload makes a failed lookup count as no file rather than throw.
    for (const auto* base : {&_options.root, &_options.downloadCache}) {
        if (base->empty()) continue;
        auto path = *base / std::string(address);
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

AssetStatus AssetLoader::Read(const std::string& address, std::string& bytes, std::string& error) const {
    // Locate makes the same check but answers only with nothing; checking here first is what
    // separates Refused from NotFound.
    if (auto problem = CheckAddress(address)) {
        error = "AssetLoader: " + *problem;
        return AssetStatus::Refused;
    }
    auto path = Locate(address);
    if (!path) {
        error = "AssetLoader: no asset at \"" + address + "\"";
        return AssetStatus::NotFound;
    }
    std::ifstream in(*path, std::ios::binary);
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without end of file, and ends up here.
    if (!in && !in.eof()) {
        bytes.clear();
        error = "AssetLoader: cannot read " + path->string();
        return AssetStatus::Failed;
    }
    return AssetStatus::Loaded;
}

LoadId AssetLoader::Track(const std::string& address, std::shared_ptr<const void> asset) {
    const LoadId id = _nextId++;
    // The record observes the asset through a weak reference, so tracking does not keep it alive.
    _live.emplace(id, LiveLoad{address, std::move(asset)});
    return id;
}

// The file is read before the frame wait, and failures wait too. The asset is tracked only after
// the wait, so a load dropped meanwhile leaves no record. Since the coroutine uses the loader
// after resuming, the loader must outlive it.
Task<AssetLoad<TextAsset>> AssetLoader::LoadText(std::string address) {
    AssetLoad<TextAsset> load;
    std::string bytes;
    load.status = Read(address, bytes, load.error);
    co_await NextFrame();
    if (load.Loaded()) {
        auto asset = std::make_shared<TextAsset>();
        asset->address = address;
        // The byte order mark is stripped first, so that it does not become part of the text.
        asset->text = SanitizeUtf8(StripUtf8Bom(bytes));
        load.id = Track(address, asset);
        load.asset = std::move(asset);
    }
    co_return load;
}

Task<AssetLoad<BytesAsset>> AssetLoader::LoadBytes(std::string address) {
    AssetLoad<BytesAsset> load;
    std::string bytes;
    load.status = Read(address, bytes, load.error);
    co_await NextFrame();
    if (load.Loaded()) {
        auto asset = std::make_shared<BytesAsset>();
        asset->address = address;
        asset->bytes.assign(bytes.begin(), bytes.end());
        load.id = Track(address, asset);
        load.asset = std::move(asset);
    }
    co_return load;
}

TaskHandle AssetLoader::LoadTextAsync(TaskOwner& owner, std::string address,
                                      std::function<void(AssetLoad<TextAsset>)> done) {
    // A separate statement, because the next one moves address away and the order in which call
    // arguments are evaluated is not fixed.
    Task<AssetLoad<TextAsset>> load = LoadText(address);
    return StartTask(owner, Deliver<TextAsset>(std::move(load), std::move(done), std::move(address)));
}

TaskHandle AssetLoader::LoadBytesAsync(TaskOwner& owner, std::string address,
                                       std::function<void(AssetLoad<BytesAsset>)> done) {
    Task<AssetLoad<BytesAsset>> load = LoadBytes(address);
    return StartTask(owner, Deliver<BytesAsset>(std::move(load), std::move(done), std::move(address)));
}

// Drops the record only; the asset lives on while someone holds it. An unknown id does nothing.
void AssetLoader::Release(LoadId id) noexcept {
    _live.erase(id);
}

Task<size_t> AssetLoader::ReleaseUnusedAssets() {
    co_await NextFrame();
    // Removes the records whose asset has no owner left and returns how many there were.
    co_return std::erase_if(_live, [](const auto& entry) { return entry.second.asset.expired(); });
}

void AssetLoader::RegisterScreen(std::string name, std::function<void()> builder) {
    _screens.insert_or_assign(std::move(name), std::move(builder));
}

void AssetLoader::LoadScreen(std::string name, std::function<void(bool loaded)> done) {
    // Only queues the request; the screen is built in the ScreenLoad phase.
    _screenRequests.push_back(ScreenRequest{std::move(name), std::move(done)});
}

void AssetLoader::RunScreenLoads() {
    if (_screenRequests.empty()) return;
    // Loads requested by the builders below belong to the next frame.
    std::vector<ScreenRequest> requests = std::move(_screenRequests);
    // A moved-from vector has unspecified contents, so it is cleared before builders add to it.
    _screenRequests.clear();
    for (auto& request : requests) {
        bool loaded = false;
        auto it = _screens.find(request.name);
        if (it == _screens.end()) {
            FrameLoop::Current().ReportError("AssetLoader: there is no screen \"" + request.name + "\"");
        } else {
            // Copied, because a builder may register a screen under its own name and so replace
            // the function while it runs.
            std::function<void()> builder = it->second;
            try {
                // The hook gets the name of the screen being left, so it runs before the name
                // changes; the first load has none to leave.
                if (!_currentScreen.empty() && _unloadHook) _unloadHook(_currentScreen);
                _currentScreen = request.name;
                builder();
                loaded = true;
            } catch (...) {
                FrameLoop::Current().ReportError("AssetLoader: the screen \"" + request.name +
                                                 "\" failed to load: " + ExceptionText(std::current_exception()));
            }
        }
        // Called for unknown and failed screens too, with false. Its own try block keeps one
        // failing callback from stopping the remaining requests.
        if (request.done) {
            try {
                request.done(loaded);
            } catch (...) {
                FrameLoop::Current().ReportError("AssetLoader: a screen callback failed: " +
                                                 ExceptionText(std::current_exception()));
            }
        }
    }
}

void AssetLoader::SetRemoteLocation(std::string location) {
    // A location from the options wins over the argument, which counts only when none is
    // configured.
    const std::string& effective = _options.remoteLocation.empty() ? location : _options.remoteLocation;
    std::string error;
    auto source = OpenRemoteSource(effective, error);
    _downloads.SetSource(std::move(source), std::move(error));
}

void AssetLoader::SetRemoteSource(std::unique_ptr<RemoteSource> source) {
    std::string error = source ? "" : "no remote location is set";
    _downloads.SetSource(std::move(source), std::move(error));
}

// Built on first use and shared by the loaders whose options name no registry.
TemplateRegistry& TemplateRegistry::Shared() {
    static TemplateRegistry registry;
    return registry;
}

}  // namespace qel::platform
