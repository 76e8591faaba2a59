#pragma once

#include "core/i_device_clock.h"

namespace qel {

// The machine's clock and its time zone (TZ, else /etc/localtime).
class SystemDeviceClock : public IDeviceClock {
  public:
    DateTime UtcNow() override;
    DateTime LocalNow() override;
};

}  // namespace qel
