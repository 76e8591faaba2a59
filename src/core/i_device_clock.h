#pragma once

#include "base/date_time.h"

namespace qel {

// The device's own idea of now, uncorrected. The game reads time through Clock; this is what
// Clock (and stopwatches) stand on, and what tests replace.
class IDeviceClock {
  public:
    virtual ~IDeviceClock() = default;
    virtual DateTime UtcNow() = 0;    // of Utc kind
    virtual DateTime LocalNow() = 0;  // the device's wall-clock time, of Local kind
};

}  // namespace qel
