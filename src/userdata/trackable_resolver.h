#pragma once

// The interface a tracked type tracks: the record interface of a tracked record, the composite
// interface of a tracked composite (as registered in TrackableTypeRegistry).

#include <optional>
#include <typeindex>

namespace qel {

class TrackableResolver {
  public:
    // None when the type is no tracked record.
    static std::optional<std::type_index> GetPocoType(std::type_index trackableType);
    // None when the type is no tracked composite.
    static std::optional<std::type_index> GetContainerType(std::type_index trackableType);
};

}  // namespace qel
