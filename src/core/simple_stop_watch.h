#pragma once

#include <cstdint>

#include "base/date_time.h"

namespace qel {

// Measures device time (Clock::Device) from its start. It never stops: each call measures from
// the start.
class SimpleStopWatch {
  public:
    static SimpleStopWatch Start();
    TimeSpan Stop() const;
    // Whole milliseconds, truncated towards zero, wrapped to 32 bits.
    int32_t StopMs() const;

  private:
    explicit SimpleStopWatch(DateTime startTime) : _startTime(startTime) {}
    DateTime _startTime;
};

}  // namespace qel
