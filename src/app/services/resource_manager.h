#pragma once

// Assets by category and short name. The asset policy turns (category, name) into the
// loader's address; every load asks the loader again (nothing is cached) and ends by calling
// its callback exactly once: with the asset, or with nothing when the category has no row,
// the name is refused, the asset is missing or the load fails or is stopped.
//
// Names often come from data or from the server (music names, event ids, key codes), so a
// name that could leave its category's folder ("..", an absolute path, a backslash, NUL) is
// refused and logged before any key is made.
//
// Released loads give an asset that is valid inside the callback (copy a text there); kept
// loads stay loaded until Release. Main thread only; the loader must outlive the manager's
// tasks.
//
//   co_await resources.ProcessLoadAsset<platform::TextAsset>(AssetCategoryType::Localization, "NlsString@en",
//                                                            [&](auto text) { if (text) body = text->text; });

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/services/asset_category_type.h"
#include "app/services/asset_policy.h"
#include "core/i_log.h"
#include "platform/assets/asset_loader.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"
#include "platform/ui/component.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"

namespace qel {

namespace detail {

// Calls its callback once: when asked, or with nothing when it is destroyed unasked (a
// stopped task). An exception from the callback is logged, never passed on.
template <class Arg>
class OnceCallback {
  public:
    explicit OnceCallback(std::function<void(Arg)> callback) : _callback(std::move(callback)) {}
    OnceCallback(const OnceCallback&) = delete;
    OnceCallback& operator=(const OnceCallback&) = delete;
    ~OnceCallback() { (*this)(Arg{}); }

    void operator()(Arg value) noexcept {
        if (_called) return;
        _called = true;
        if (!_callback) return;
        try {
            _callback(std::move(value));
        } catch (const std::exception& e) {
            ReportCallbackError(e.what());
        } catch (...) {
            ReportCallbackError("unknown exception");
        }
    }

  private:
    static void ReportCallbackError(const char* what) noexcept;

    std::function<void(Arg)> _callback;
    bool _called = false;
};

void ReportResourceCallbackError(const char* what) noexcept;

template <class Arg>
void OnceCallback<Arg>::ReportCallbackError(const char* what) noexcept {
    ReportResourceCallbackError(what);
}

}  // namespace detail

class ResourceManager final : public platform::ui::Component {
  public:
    template <class T>
    using Callback = std::function<void(std::shared_ptr<const T>)>;

    explicit ResourceManager(platform::AssetLoader* loader = nullptr);
    ~ResourceManager() override;

    platform::AssetLoader* Loader() const noexcept { return _loader; }
    void SetLoader(platform::AssetLoader* loader) noexcept { _loader = loader; }

    // "{0}{1}{2}" of the row's prefix, the name and the row's suffix.
    static std::string MakeKey(const AssetPolicy& policy, std::string_view name);
    // The key of a name in a category; nothing (logged) when the category has no row or the
    // name is refused.
    std::optional<std::string> KeyOf(AssetCategoryType category, std::string_view name) const;
    // Why a resource name is refused, or nothing when it is acceptable.
    static std::optional<std::string> CheckName(std::string_view name);

    // The text of the asset at a full key, or "" when it is missing.
    platform::Task<void> ProcessLoadAssetPolicyTable(std::string key, std::function<void(std::string)> callback);

    // T is platform::TextAsset or platform::BytesAsset.
    template <class T>
    platform::Task<void> ProcessLoadAsset(AssetCategoryType category, std::string name, Callback<T> callback) {
        return LoadByName<T>(category, std::move(name), /*release=*/true, std::move(callback));
    }
    template <class T>
    platform::Task<void> ProcessLoadAndKeepAsset(AssetCategoryType category, std::string name, Callback<T> callback) {
        return LoadByName<T>(category, std::move(name), /*release=*/false, std::move(callback));
    }
    template <class T>
    platform::Task<void> ProcessLoadAndKeepAsset(std::string key, Callback<T> callback) {
        return ProcessLoadAssetInternal<T>(std::move(key), /*release=*/false, std::move(callback));
    }
    // The same, started as tasks of the manager.
    template <class T>
    platform::TaskHandle LoadAssetAsync(AssetCategoryType category, std::string name, Callback<T> callback) {
        return platform::StartTask(*this, ProcessLoadAsset<T>(category, std::move(name), std::move(callback)));
    }
    template <class T>
    platform::TaskHandle LoadAndKeepAssetAsync(AssetCategoryType category, std::string name, Callback<T> callback) {
        return platform::StartTask(*this, ProcessLoadAndKeepAsset<T>(category, std::move(name), std::move(callback)));
    }

    // Instantiates the node template of (category, name) under parent (a root when null) and
    // calls back with the instance's component T, or with nothing (the instance, when one was
    // made, stays). The manager never releases instances.
    template <class T>
    platform::Task<void> ProcessInstantiate(AssetCategoryType category, std::string name, platform::ui::Node* parent,
                                            std::function<void(T*)> callback);
    template <class T>
    platform::TaskHandle InstantiateAsync(AssetCategoryType category, std::string name, platform::ui::Node* parent,
                                          std::function<void(T*)> callback) {
        return platform::StartTask(*this,
                                   ProcessInstantiate<T>(category, std::move(name), parent, std::move(callback)));
    }

    // Ends a kept load; nothing for null or an asset the manager does not keep.
    void Release(const std::shared_ptr<const void>& asset) noexcept;
    size_t KeptCount() const noexcept { return _kept.size(); }

  private:
    template <class T>
    platform::Task<void> LoadByName(AssetCategoryType category, std::string name, bool release, Callback<T> callback);
    template <class T>
    platform::Task<void> ProcessLoadAssetInternal(std::string key, bool release, Callback<T> callback);
    template <class T>
    platform::Task<platform::AssetLoad<T>> LoadFromLoader(std::string key);
    void Keep(const void* asset, platform::LoadId id);

    std::shared_ptr<ILog> _log;
    platform::AssetLoader* _loader;
    std::unordered_map<const void*, platform::LoadId> _kept;
};

template <class T>
platform::Task<platform::AssetLoad<T>> ResourceManager::LoadFromLoader(std::string key) {
    if constexpr (std::is_same_v<T, platform::TextAsset>) {
        co_return co_await _loader->LoadText(std::move(key));
    } else {
        static_assert(std::is_same_v<T, platform::BytesAsset>, "ResourceManager loads text or byte assets");
        co_return co_await _loader->LoadBytes(std::move(key));
    }
}

template <class T>
platform::Task<void> ResourceManager::LoadByName(AssetCategoryType category, std::string name, bool release,
                                                 Callback<T> callback) {
    detail::OnceCallback<std::shared_ptr<const T>> once(std::move(callback));
    const std::optional<std::string> key = KeyOf(category, name);
    if (!key) co_return;
    co_await ProcessLoadAssetInternal<T>(*key, release, [&once](std::shared_ptr<const T> asset) { once(asset); });
}

template <class T>
platform::Task<void> ResourceManager::ProcessLoadAssetInternal(std::string key, bool release, Callback<T> callback) {
    detail::OnceCallback<std::shared_ptr<const T>> once(std::move(callback));
    if (_loader == nullptr || !_loader->Locate(key)) co_return;
    platform::AssetLoad<T> load = co_await LoadFromLoader<T>(key);
    once(load.asset);
    if (load.id == 0) co_return;
    if (release) {
        _loader->Release(load.id);
    } else {
        Keep(load.asset.get(), load.id);
    }
}

template <class T>
platform::Task<void> ResourceManager::ProcessInstantiate(AssetCategoryType category, std::string name,
                                                         platform::ui::Node* parent, std::function<void(T*)> callback) {
    detail::OnceCallback<T*> once(std::move(callback));
    const std::optional<std::string> key = KeyOf(category, name);
    if (!key || _loader == nullptr || !platform::ui::NodeTemplates::Contains(*key, _loader->Templates())) co_return;
    const platform::ui::WeakRef<platform::ui::Node> parentRef(parent);
    // An instance arrives in a later frame, like every load.
    co_await platform::NextFrame();
    if (parent != nullptr && !parentRef) co_return;
    platform::ui::Node* instance = nullptr;
    try {
        instance = &platform::ui::NodeTemplates::Instantiate(*key, parentRef.Get(), _loader->Templates());
    } catch (const std::exception& e) {
        _log->ErrorFormat("ResourceManager: instantiating '{0}' failed: {1}", *key, std::string(e.what()));
        co_return;
    }
    once(instance->GetComponent<T>());
}

}  // namespace qel
