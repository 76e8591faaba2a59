#pragma once

// The platform's online-services runtime, simulated: initialised once with an environment name,
// answering a frame later. The setting "onlineServices.fail" makes the initialisation fail (so
// the store's road without the runtime can be reached); "onlineServices.delayFrames" holds the
// answer back that many frames.

#include <string>

#include "platform/task/task.h"

namespace qel::platform {

class Config;

class OnlineServicesRuntime {
  public:
    OnlineServicesRuntime() = delete;

    // Ends when the runtime is up; raises an error when it could not start (an empty environment
    // name, or the failure setting).
    static Task<void> InitializeAsync(std::string environmentName, const Config& config);
};

}  // namespace qel::platform
