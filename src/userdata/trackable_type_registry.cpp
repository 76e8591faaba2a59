/*
 * Stores what is known of tracked types in four maps keyed by type index, all inside one
 * process-wide Registry guarded by one mutex. The Add methods write under the lock, and the Find
 * methods go through Lookup, which copies the entry out under the same lock. Registering a key
 * again replaces its earlier entry, so repeated registration is harmless, as when two record types
 * share one tracker type.
 */
#include "userdata/trackable_type_registry.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace qel {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, TrackableTypeRegistry::PocoEntry> pocos;
    std::unordered_map<std::type_index, TrackableTypeRegistry::ContainerEntry> containers;
    std::unordered_map<std::type_index, std::type_index> genericTrackers;  // container -> tracker
    std::unordered_map<std::type_index, TrackableTypeRegistry::TrackerFactory> factories;
};

// A function-local static is built on first use, so registrations that run while other static
// objects are being initialized already find the maps constructed.
Registry& Instance() {
    static Registry registry;
    return registry;
}

// The map must be one of Instance()'s own, since that registry's mutex is the one taken. Returning
// a copy rather than a pointer keeps the result valid after the lock is released, even if another
// thread replaces the entry.
template <class Map>
auto Lookup(const Map& map, std::type_index key) -> std::optional<typename Map::mapped_type> {
    auto& registry = Instance();
    const std::lock_guard lock(registry.mutex);
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

}  // namespace

void TrackableTypeRegistry::AddPoco(std::type_index record, PocoEntry entry) {
    auto& registry = Instance();
    const std::lock_guard lock(registry.mutex);
    registry.pocos.insert_or_assign(record, entry);
}

void TrackableTypeRegistry::AddTracker(std::type_index tracker, TrackerFactory factory) {
    auto& registry = Instance();
    const std::lock_guard lock(registry.mutex);
    registry.factories.insert_or_assign(tracker, std::move(factory));
}

void TrackableTypeRegistry::AddContainer(std::type_index composite, ContainerEntry entry) {
    auto& registry = Instance();
    const std::lock_guard lock(registry.mutex);
    registry.containers.insert_or_assign(composite, std::move(entry));
}

void TrackableTypeRegistry::AddGenericContainer(std::type_index container, std::type_index tracker) {
    auto& registry = Instance();
    const std::lock_guard lock(registry.mutex);
    registry.genericTrackers.insert_or_assign(container, tracker);
}

std::optional<TrackableTypeRegistry::PocoEntry> TrackableTypeRegistry::FindPoco(std::type_index record) {
    return Lookup(Instance().pocos, record);
}

std::optional<TrackableTypeRegistry::ContainerEntry> TrackableTypeRegistry::FindContainer(std::type_index composite) {
    return Lookup(Instance().containers, composite);
}

std::optional<std::type_index> TrackableTypeRegistry::FindGenericTracker(std::type_index container) {
    return Lookup(Instance().genericTrackers, container);
}

TrackableTypeRegistry::TrackerFactory TrackableTypeRegistry::FindTrackerFactory(std::type_index tracker) {
    // An unknown tracker gives an empty std::function, which the caller must test before calling,
    // because invoking it throws std::bad_function_call.
    return Lookup(Instance().factories, tracker).value_or(nullptr);
}

}  // namespace qel
