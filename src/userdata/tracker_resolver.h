#pragma once

// The default tracker of a tracked type, first rule that applies:
// 1. a tracked record with record interface P: TrackablePocoTracker<P>;
// 2. a tracked composite with interface C: the type of C's module named C's namespace, then
//    ".Trackable", then C's name without its first letter, then "Tracker" (IUserContext gives
//    TrackableUserContextTracker); none when the module has no such type;
// 3. TrackableDictionary, TrackableSet and TrackableList: their trackers, same type arguments;
// 4. anything else: none.

#include <memory>
#include <optional>
#include <typeindex>

#include "userdata/i_tracker.h"

namespace qel {

class TrackerResolver {
  public:
    static std::optional<std::type_index> GetDefaultTracker(std::type_index trackableType);
    // A new, empty default tracker; null when the type has none. InvalidCastError when the
    // tracker type found cannot be made as a tracker.
    static std::shared_ptr<ITracker> CreateDefaultTracker(std::type_index trackableType);
};

}  // namespace qel
