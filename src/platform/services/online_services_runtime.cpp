/*
 * Stands in for a runtime start-up: waits a configured number of frames, then completes or throws.
 */
#include "platform/services/online_services_runtime.h"

#include "base/errors.h"
#include "platform/config.h"
#include "platform/task/awaitables.h"

namespace qel::platform {

Task<void> OnlineServicesRuntime::InitializeAsync(std::string environmentName, const Config& config) {
    const bool fail = config.GetBool("onlineServices.fail", false);
    const int64_t delay = config.GetInt("onlineServices.delayFrames", 1);
    // A delay of zero or less skips the wait. Both failures are raised after it, so they take as
    // many frames as a success.
    for (int64_t frame = 0; frame < delay; ++frame) co_await NextFrame();
    if (environmentName.empty()) throw InvalidOperationError("OnlineServicesRuntime: no environment name");
    if (fail) throw Error("OnlineServicesRuntime: the runtime did not start (" + environmentName + ")");
}

}  // namespace qel::platform
