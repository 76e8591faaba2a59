#pragma once

#include "core/i_device_clock.h"

namespace qel {

// A device clock for tests: a settable UTC now and a fixed local offset. With a step set,
// every reading moves the clock on by it afterwards, as time passes between two readings of
// a real clock.
class FakeDeviceClock : public IDeviceClock {
  public:
    explicit FakeDeviceClock(DateTime utcNow = DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc),
                             TimeSpan localOffset = TimeSpan::Zero)
        : _utc(DateTime::SpecifyKind(utcNow, DateTimeKind::Utc)), _localOffset(localOffset) {}

    DateTime UtcNow() override {
        const DateTime now = _utc;
        _utc += _step;
        return now;
    }
    DateTime LocalNow() override {
        const DateTime now = DateTime::SpecifyKind(_utc + _localOffset, DateTimeKind::Local);
        _utc += _step;
        return now;
    }

    void SetUtcNow(DateTime utc) { _utc = DateTime::SpecifyKind(utc, DateTimeKind::Utc); }
    void Advance(TimeSpan span) { _utc += span; }
    void SetLocalOffset(TimeSpan offset) { _localOffset = offset; }
    void SetStepPerReading(TimeSpan step) { _step = step; }
    DateTime Peek() const { return _utc; }

  private:
    DateTime _utc;
    TimeSpan _localOffset;
    TimeSpan _step;
};

}  // namespace qel
