/*
 * Holds the target in a function-local static, so code running during static initialisation
 * already finds it constructed.
 */
#include "app/services/build_settings.h"

namespace qel {

namespace {
std::string& TargetSlot() {
    static std::string target(BuildSettings::PublicTarget);
    return target;
}
}  // namespace

const std::string& BuildSettings::Target() {
    return TargetSlot();
}

void BuildSettings::SetTarget(std::string target) {
    TargetSlot() = std::move(target);
}

}  // namespace qel
