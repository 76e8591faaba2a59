#pragma once

#include "base/date_time.h"

namespace qel {

class DateTimeExtensions {
  public:
    // The instant rounded down to a whole second, of Unspecified kind.
    static DateTime TruncateMilliseconds(DateTime instant) {
        return DateTime(instant.Ticks() - instant.Ticks() % TimeSpan::TicksPerSecond);
    }
};

}  // namespace qel
