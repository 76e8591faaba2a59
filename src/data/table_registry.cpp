/*
 * Keeps the described table types in one process-wide vector behind a mutex. Lookups scan it from
 * the front, so the earliest registration wins when names repeat, and a miss gives null.
 */
#include "data/table_registry.h"

#include <mutex>

#include "data/table_type.h"

namespace qel {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<const TableType*> types;
};

// Constructed on first use, so a type registered during static initialization of another source
// file still finds a ready registry.
Registry& Instance() {
    static Registry registry;
    return registry;
}

}  // namespace

void TableRegistry::Add(const TableType& type) {
    auto& registry = Instance();
    std::lock_guard lock(registry.mutex);
    // Only the address is kept, so the descriptor must stay alive and in place for as long as the
    // registry is used.
    registry.types.push_back(&type);
}

const TableType* TableRegistry::Find(std::type_index type) {
    auto& registry = Instance();
    std::lock_guard lock(registry.mutex);
    for (const TableType* entry : registry.types) {
        if (entry->Record().Index() == type) return entry;
    }
    return nullptr;
}

const TableType* TableRegistry::FindByName(std::string_view name) {
    auto& registry = Instance();
    std::lock_guard lock(registry.mutex);
    for (const TableType* entry : registry.types) {
        if (entry->Name() == name) return entry;
    }
    return nullptr;
}

const TableType* TableRegistry::FindByDataName(std::string_view dataName) {
    auto& registry = Instance();
    std::lock_guard lock(registry.mutex);
    for (const TableType* entry : registry.types) {
        if (entry->DataName() == dataName) return entry;
    }
    return nullptr;
}

std::vector<const TableType*> TableRegistry::All() {
    auto& registry = Instance();
    std::lock_guard lock(registry.mutex);
    // Returns a copy made under the lock, so the caller can walk it while other types are being
    // registered.
    return registry.types;
}

}  // namespace qel
