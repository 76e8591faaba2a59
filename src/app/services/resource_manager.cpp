/*
 * Checks asset names, builds the loader's keys and tracks the loads that stay open. The load
 * templates ask KeyOf first and call Keep after a load that is not released at once; Release later
 * finds the load id in the same map by the asset's address. A refused name or a category without a
 * row gives no key, so such a request never reaches the loader.
 */
#include "app/services/resource_manager.h"

#include "base/format.h"
#include "core/log_manager.h"

namespace qel {

namespace {
const std::shared_ptr<ILog>& Log() {
    static const auto log = LogManager::GetLogger("ResourceManager");
    return log;
}
}  // namespace

// Reached from noexcept code, a destructor included, where an escaping exception would terminate
// the program; a failure of the logging itself is therefore swallowed.
void detail::ReportResourceCallbackError(const char* what) noexcept {
    try {
        Log()->ErrorFormat("ResourceManager: a load callback failed: {0}", std::string(what));
    } catch (...) {
    }
}

ResourceManager::ResourceManager(platform::AssetLoader* loader) : _log(Log()), _loader(loader) {}

ResourceManager::~ResourceManager() {
    // The tasks read the loader pointer and the kept map.
    StopAllTasks();
}

// Prefix "Text/", name "intro" and suffix ".txt" give "Text/intro.txt".
std::string ResourceManager::MakeKey(const AssetPolicy& policy, std::string_view name) {
    return Format("{0}{1}{2}", policy.KeyPrefix, std::string(name), policy.KeySuffix);
}

std::optional<std::string> ResourceManager::CheckName(std::string_view name) {
    return platform::AssetLoader::CheckAddress(name);
}

std::optional<std::string> ResourceManager::KeyOf(AssetCategoryType category, std::string_view name) const {
    if (const auto refused = CheckName(name)) {
        _log->WarnFormat("ResourceManager: the {0} name '{1}' is refused: {2}", category, std::string(name), *refused);
        return std::nullopt;
    }
    const AssetPolicy* policy = AssetPolicy::Find(category);
    if (policy == nullptr) {
        _log->WarnFormat("ResourceManager: the asset policy has no row for {0}", category);
        return std::nullopt;
    }
    return MakeKey(*policy, name);
}

platform::Task<void> ResourceManager::ProcessLoadAssetPolicyTable(std::string key,
                                                                  std::function<void(std::string)> callback) {
    // Lives in this coroutine's frame, which outlasts the awaited load, so the lambda may hold a
    // reference to it.
    detail::OnceCallback<std::string> once(std::move(callback));
    co_await ProcessLoadAssetInternal<platform::TextAsset>(
        std::move(key), /*release=*/true,
        [&once](std::shared_ptr<const platform::TextAsset> asset) { once(asset ? asset->text : std::string()); });
}

void ResourceManager::Keep(const void* asset, platform::LoadId id) {
    if (asset == nullptr) return;
    // A second kept load of one asset object cannot happen: every load makes a new object.
    _kept[asset] = id;
}

void ResourceManager::Release(const std::shared_ptr<const void>& asset) noexcept {
    if (!asset) return;
    const auto it = _kept.find(asset.get());
    if (it == _kept.end()) return;
    if (_loader != nullptr) _loader->Release(it->second);
    // With the entry gone, a second Release of the same asset does nothing.
    _kept.erase(it);
}

}  // namespace qel
