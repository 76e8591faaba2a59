/*
 * The function-local static is built on the first call, thread-safely, so the returned reference
 * outlives every ordinary caller.
 */
#include "userdata/statistics_change_event_parameter.h"

namespace qel::Vrel {

const std::shared_ptr<const StatisticsChangeEventParameter::Tracker>& StatisticsChangeEventParameter::Empty() {
    static const std::shared_ptr<const Tracker> empty = std::make_shared<Tracker>();
    return empty;
}

}  // namespace qel::Vrel
