/*
 * Picks a tracked type's default tracker from TrackableTypeRegistry, for a composite by matching a
 * built name against its module's types, and makes new trackers through the registered factories.
 */
#include "userdata/tracker_resolver.h"

#include <string>

#include "base/errors.h"
#include "userdata/trackable_type_registry.h"

namespace qel {
namespace {

std::optional<std::type_index> FindCompositeTracker(const TrackableTypeRegistry::ContainerEntry& container) {
    const std::string_view name = container.Interface.Name();
    // An empty name has to be ruled out here, because substr(1) below throws std::out_of_range on
    // it.
    if (name.empty() || container.Module == nullptr) return std::nullopt;
    const std::string trackerName =
        std::string(container.Interface.Namespace()) + ".Trackable" + std::string(name.substr(1)) + "Tracker";
    for (const TypeInfo& type : container.Module->Types())
        if (type.FullName() == trackerName) return type.Index();
    return std::nullopt;
}

}  // namespace

std::optional<std::type_index> TrackerResolver::GetDefaultTracker(std::type_index trackableType) {
    if (const auto poco = TrackableTypeRegistry::FindPoco(trackableType)) return poco->Tracker;
    if (const auto container = TrackableTypeRegistry::FindContainer(trackableType))
        return FindCompositeTracker(*container);
    return TrackableTypeRegistry::FindGenericTracker(trackableType);
}

std::shared_ptr<ITracker> TrackerResolver::CreateDefaultTracker(std::type_index trackableType) {
    const auto trackerType = GetDefaultTracker(trackableType);
    if (!trackerType) return nullptr;
    const auto factory = TrackableTypeRegistry::FindTrackerFactory(*trackerType);
    // A type without a default tracker has already returned null; a tracker type that was found
    // but has no factory throws, so callers can tell the two apart.
    if (!factory) throw InvalidCastError("TrackerResolver: the default tracker type cannot be made as an ITracker");
    return factory();
}

}  // namespace qel
