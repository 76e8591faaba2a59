#pragma once

// The type-name binder of every JSON read and write: type tags carry the bare type name, and a tag is
// turned back into a type only among the types registered here, module by module, in the order of
// registration (C++ cannot list a program's types; the registered list stands in for the loaded modules).
//
//   auto& binder = JsonSerializationBinder::Instance();
//   binder.Register<Circle>("Qel.Shapes");   // Circle declares Base<IShape>() in its Members()
//   binder.Register<Square>("Qel.Shapes");
//
// Registering also lets the type stand in the polymorphic places of its declared bases. Resolving a tag:
// a module name that begins with "GameCommon." is dropped; with a module, the module must be registered
// ("Could not load assembly '{0}'.") and hold the type by its namespace-qualified name ("Could not find
// type '{0}' in assembly '{1}'."); without one, a name with a point matches namespace-qualified names and
// a bare name matches bare names, the first registered match winning. Results, misses included, are
// cached; the cache may be read from any thread without locking. Registering clears it.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "core/json_serializer.h"
#include "core/json_serializer_settings.h"
#include "core/record_declaration.h"
#include "core/type_info.h"

namespace qel {

class JsonSerializationBinder final : public SerializationBinder {
  public:
    struct TypeNameKey {
        std::optional<std::string> AssemblyName;
        std::string TypeName;

        friend bool operator==(const TypeNameKey&, const TypeNameKey&) = default;
    };
    struct TypeNameKeyHash {
        size_t operator()(const TypeNameKey& key) const {
            const std::hash<std::string> hash;
            return (key.AssemblyName ? hash(*key.AssemblyName) : 0) ^ hash(key.TypeName);
        }
    };

    // A cache that readers use without a lock: a published map is never changed again, and each addition
    // publishes a new one. The creator runs outside the lock, so two threads that miss the same key at
    // once may both run it; the first stored value wins. A creator that fails stores nothing.
    template <class K, class V, class Hash = std::hash<K>>
    class ThreadSafeStore {
      public:
        using Map = std::unordered_map<K, V, Hash>;

        // ArgumentNullError naming "creator" for an empty creator.
        explicit ThreadSafeStore(std::function<V(const K&)> creator) : _creator(std::move(creator)) {
            if (!_creator) throw ArgumentNullError("creator");
        }

        V Get(const K& key) {
            if (const auto store = _store.load(std::memory_order_acquire)) {
                const auto it = store->find(key);
                if (it != store->end()) return it->second;
            }
            return AddValue(key);
        }

        V AddValue(const K& key) {
            V value = _creator(key);
            std::lock_guard lock(_lock);
            const auto store = _store.load(std::memory_order_acquire);
            if (store) {
                const auto it = store->find(key);
                if (it != store->end()) return it->second;
            }
            auto next = store ? std::make_shared<Map>(*store) : std::make_shared<Map>();
            next->emplace(key, value);
            _store.store(std::move(next), std::memory_order_release);
            return value;
        }

        void Clear() {
            std::lock_guard lock(_lock);
            _store.store(nullptr, std::memory_order_release);
        }

      private:
        std::mutex _lock;
        std::atomic<std::shared_ptr<const Map>> _store;
        std::function<V(const K&)> _creator;
    };

    static JsonSerializationBinder& Instance();

    // Adds T (which declares Members()) to the module, and to the polymorphic places of its bases. A type
    // registered twice keeps its first place.
    template <DeclaredRecord T>
    void Register(std::string_view module) {
        ForEachBase<T>([]<class B>(std::type_identity<B>) { detail::PolymorphicPlace<B>::template Add<T>(); });
        AddType(module, TypeInfo::Of<T>(std::string(RecordDeclarationOf<T>().FullName())));
    }

    // Module name none; the type's bare name. JsonSerializationError for a type never registered.
    void BindToName(std::type_index type, std::optional<std::string>& assemblyName,
                    std::optional<std::string>& typeName) const override;
    const TypeInfo* BindToType(const std::optional<std::string>& assemblyName,
                               const std::string& typeName) const override;

    static const TypeInfo* GetTypeFromTypeNameKey(const TypeNameKey& key);

  private:
    JsonSerializationBinder();
    void AddType(std::string_view module, TypeInfo type);

    mutable ThreadSafeStore<TypeNameKey, const TypeInfo*, TypeNameKeyHash> _typeCache;
};

}  // namespace qel
