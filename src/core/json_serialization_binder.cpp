/*
 * Keeps a process-wide registry of types grouped by module and translates between C++ types and
 * tag names. AddType fills the registry and clears the cache; BindToName looks a type up by its
 * index, while BindToType goes through the cache, which calls GetTypeFromTypeNameKey on a miss.
 * One mutex guards the registry, and cache hits do not take it.
 */
#include "core/json_serialization_binder.h"

namespace qel {
namespace {

struct Module {
    std::string name;
    // A deque, because byType and the cache keep pointers to the elements and emplace_back on a
    // deque does not move existing ones. Elements must not be erased for the same reason.
    std::deque<TypeInfo> types;
};

// The registered modules in registration order; written at start, read on cache misses.
struct Registry {
    std::mutex mutex;
    std::deque<Module> modules;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

JsonSerializationBinder::JsonSerializationBinder() : _typeCache(&JsonSerializationBinder::GetTypeFromTypeNameKey) {}

JsonSerializationBinder& JsonSerializationBinder::Instance() {
    static JsonSerializationBinder instance;
    return instance;
}

void JsonSerializationBinder::AddType(std::string_view module, TypeInfo type) {
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        // The check is by type alone, so registering the same type under a second module changes
        // nothing in the registry.
        if (registry.byType.contains(type.Index())) return;
        Module* target = nullptr;
        for (auto& existing : registry.modules) {
            if (existing.name == module) target = &existing;
        }
        if (target == nullptr) target = &registry.modules.emplace_back(Module{std::string(module), {}});
        const TypeInfo& stored = target->types.emplace_back(std::move(type));
        registry.byType.emplace(stored.Index(), &stored);
    }
    // A lookup without a module caches its miss as a null pointer, so a tag tried before its type
    // was registered would otherwise stay unresolved. The registry lock is already released here,
    // so the two locks are not nested.
    _typeCache.Clear();
}

void JsonSerializationBinder::BindToName(std::type_index type, std::optional<std::string>& assemblyName,
                                         std::optional<std::string>& typeName) const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.byType.find(type);
    if (it == registry.byType.end()) {
        throw JsonSerializationError("JSON: type " + detail::DemangledName(type) +
                                     " is not registered with the JSON binder, so it cannot be tagged.");
    }
    assemblyName.reset();
    typeName = std::string(it->second->Name());
}

const TypeInfo* JsonSerializationBinder::BindToType(const std::optional<std::string>& assemblyName,
                                                    const std::string& typeName) const {
    std::optional<std::string> module = assemblyName;
    // The prefix includes the point: "GameCommon.Items" is dropped and all modules are searched,
    // but plain "GameCommon" is kept and must be registered.
    if (module && module->starts_with("GameCommon.")) module.reset();
    return _typeCache.Get(TypeNameKey{std::move(module), typeName});
}

const TypeInfo* JsonSerializationBinder::GetTypeFromTypeNameKey(const TypeNameKey& key) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (key.AssemblyName) {
        const Module* module = nullptr;
        for (const auto& existing : registry.modules) {
            if (existing.name == *key.AssemblyName) {
                module = &existing;
                break;
            }
        }
        if (module == nullptr) throw JsonSerializationError("Could not load assembly '" + *key.AssemblyName + "'.");
        for (const auto& type : module->types) {
            if (type.FullName() == key.TypeName) return &type;
        }
        throw JsonSerializationError("Could not find type '" + key.TypeName + "' in assembly '" + module->name + "'.");
    }
    const bool qualified = key.TypeName.find('.') != std::string::npos;
    // Modules rank by when they first appeared. If A, then B, then A again register types, a match
    // in A's later addition still beats one in B. Tags are written with bare names, so a bare name
    // must be unique for its tag to lead back to the same type.
    for (const auto& module : registry.modules) {
        for (const auto& type : module.types) {
            const std::string_view name = qualified ? std::string_view(type.FullName()) : type.Name();
            if (name == key.TypeName) return &type;
        }
    }
    return nullptr;
}

}  // namespace qel
