/*
 * Holds the one shared empty tracker in a function-local static, built on first use.
 */
#include "userdata/user_change_event_parameter.h"

namespace qel::Vrel {

const std::shared_ptr<const UserChangeEventParameter::Tracker>& UserChangeEventParameter::Empty() {
    static const std::shared_ptr<const Tracker> empty = std::make_shared<Tracker>();
    return empty;
}

}  // namespace qel::Vrel
