#pragma once

#include <cstdint>

namespace qel::Version {

// The integer application version: sent in every gateway path and compared with the version bounds of
// the service configuration. Its text form (1.4.16) is the device's application version.
class Internal {
  public:
    Internal() = delete;

    static constexpr int32_t AppVersion = 46;
};

}  // namespace qel::Version
