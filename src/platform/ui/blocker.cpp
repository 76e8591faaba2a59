/*
 * Adds a blocker's word to a description the caller is building.
 */
#include "platform/ui/blocker.h"

namespace qel::platform::ui {

void Blocker::Describe(std::string& out) const {
    out += " blocker";
}

}  // namespace qel::platform::ui
