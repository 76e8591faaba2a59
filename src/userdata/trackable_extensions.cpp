/*
 * Looks the tracker up by typeid of a polymorphic reference, which yields the derived type, not
 * ITrackable.
 */
#include "userdata/trackable_extensions.h"

#include <typeinfo>

#include "userdata/tracker_resolver.h"

namespace qel {

void TrackableExtensions::SetDefaultTracker(ITrackable& trackable) {
    trackable.SetAnyTracker(TrackerResolver::CreateDefaultTracker(typeid(trackable)));
}

}  // namespace qel
