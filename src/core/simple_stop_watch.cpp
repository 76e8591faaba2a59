/*
 * Measures elapsed time as the difference of two device UTC readings, so a clock adjustment in
 * between changes the result.
 */
#include "core/simple_stop_watch.h"

#include "base/round.h"
#include "core/clock.h"

namespace qel {

SimpleStopWatch SimpleStopWatch::Start() {
    return SimpleStopWatch(Clock::Device().UtcNow());
}

TimeSpan SimpleStopWatch::Stop() const {
    return Clock::Device().UtcNow() - _startTime;
}

int32_t SimpleStopWatch::StopMs() const {
    return WrapInt32(Stop().Ticks() / TimeSpan::TicksPerMillisecond);
}

}  // namespace qel
