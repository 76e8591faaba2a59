/*
 * Answers both lookups from TrackableTypeRegistry: a record entry holds its interface's type index
 * directly, a composite entry holds a TypeInfo whose Index() is taken, and a missing entry becomes
 * nullopt.
 */
#include "userdata/trackable_resolver.h"

#include "userdata/trackable_type_registry.h"

namespace qel {

std::optional<std::type_index> TrackableResolver::GetPocoType(std::type_index trackableType) {
    if (const auto poco = TrackableTypeRegistry::FindPoco(trackableType)) return poco->Interface;
    return std::nullopt;
}

std::optional<std::type_index> TrackableResolver::GetContainerType(std::type_index trackableType) {
    if (const auto container = TrackableTypeRegistry::FindContainer(trackableType)) return container->Interface.Index();
    return std::nullopt;
}

}  // namespace qel
