#pragma once

#include "userdata/i_trackable.h"

namespace qel {

class TrackableExtensions {
  public:
    // Attaches a new, empty default tracker of the object's run-time type (tracker_resolver.h);
    // an object whose type has none is left without a tracker.
    static void SetDefaultTracker(ITrackable& trackable);
};

}  // namespace qel
