/*
 * Keeps the device clock and all correction settings in one static state. Every reading of the
 * current time passes through Read, which turns a device instant into clock UTC; the local,
 * service and date-line views then add an offset to that. UpdateSyncData tries a server record on
 * a copy of the settings and swaps it in only when every view can be read. The single setters and
 * Reset change the state directly.
 */
#include "core/clock.h"

#include <cmath>
#include <utility>

#include "base/errors.h"
#include "core/log_manager.h"
#include "core/system_device_clock.h"

namespace qel {
namespace {

using platform::TimeZone;

// A plain value, so that a complete set can be copied, tried out and replaced in one assignment.
struct Settings {
    TimeSpan tuneOffset;
    TimeSpan shiftOffset;
    int32_t scale = 1;
    DateTime scaleOrigin;
    TimeSpan utcDateLineOffset;
    TimeZone localTimeZone;
    TimeZone serviceTimeZone;
};

struct ClockState {
    std::shared_ptr<IDeviceClock> device;
    Settings settings;
};

TimeZone FixedZone(const char* name, TimeSpan offset) {
    return TimeZone::CreateCustomTimeZone(name, offset, name, name);
}

// The device's offset in whole minutes, cut to a multiple of 30: the 0.1 absorbs the instant
// that passes between the two readings.
TimeSpan DeviceOffset(IDeviceClock& device) {
    const DateTime local = device.LocalNow();
    const DateTime utc = device.UtcNow();
    const double minutes = static_cast<double>((local - utc).Ticks()) / TimeSpan::TicksPerMinute;
    // Local time is read first, so the difference falls slightly short: UTC+9 may give 539.999
    // minutes. Adding 0.1 makes the floor 540; without it, 539 would be cut to 510.
    const auto whole = static_cast<int64_t>(std::floor(minutes + 0.1));
    // Integer division cuts toward zero: 345 minutes become 330, and -345 become -330.
    return TimeSpan((whole / 30 * 30) * TimeSpan::TicksPerMinute);
}

// Local and service zone start with the same offset, so both views show the same time of day until
// a zone is changed.
ClockState Start(std::shared_ptr<IDeviceClock> device) {
    if (!device) device = std::make_shared<SystemDeviceClock>();
    const TimeSpan offset = DeviceOffset(*device);
    return ClockState{std::move(device),
                      Settings{{}, {}, 1, {}, {}, FixedZone("Local", offset), FixedZone("Service", offset)}};
}

ClockState& State() {
    static ClockState state = Start(nullptr);
    return state;
}

DateTime Add(DateTime instant, TimeSpan span) {
    return instant + span;
}

// The order matters: the tune offset first, then the scale around the origin, and the shift last,
// so the shift itself is not scaled. With scale 2 and origin 12:00, a tuned time of 12:10 reads
// 12:20, and a shift of one hour makes it 13:20.
DateTime Read(const Settings& settings, DateTime deviceUtc) {
    DateTime t = Add(deviceUtc, settings.tuneOffset);
    if (settings.scale != 1) {
        int64_t scaled = 0;
        // Signed overflow is undefined in C++, so the product is checked and reported as a range
        // error.
        if (__builtin_mul_overflow((t - settings.scaleOrigin).Ticks(), static_cast<int64_t>(settings.scale), &scaled)) {
            throw ArgumentOutOfRangeError("ticks");
        }
        t = Add(settings.scaleOrigin, TimeSpan(scaled));
    }
    return DateTime::SpecifyKind(Add(t, settings.shiftOffset), DateTimeKind::Utc);
}

}  // namespace

DateTime Clock::UtcNow() {
    ClockState& state = State();
    return Read(state.settings, state.device->UtcNow());
}

DateTime Clock::ToLocalNow(DateTime utc) {
    return DateTime::SpecifyKind(utc + State().settings.localTimeZone.BaseUtcOffset(), DateTimeKind::Local);
}

DateTime Clock::ToServiceNow(DateTime utc) {
    return DateTime::SpecifyKind(utc + State().settings.serviceTimeZone.BaseUtcOffset(), DateTimeKind::Unspecified);
}

DateTime Clock::ToDateLineNow(DateTime utc) {
    return utc + State().settings.utcDateLineOffset;
}

bool Clock::UpdateSyncData(const SyncData& data) {
    ClockState& state = State();
    static const auto log = LogManager::GetLogger("Clock");
    // One device reading serves both the tune offset and the trial below. With the server at
    // 10:00:05 and the device at 10:00:00 the offset is +5 s, and the trial starts from exactly
    // the server's time.
    const DateTime deviceUtc = state.device->UtcNow();
    // The copy keeps the local zone, which the record does not carry.
    Settings next = state.settings;
    try {
        if (data.Scale <= 0) throw ArgumentOutOfRangeError("Scale");
        next.tuneOffset = data.SystemUtcNow - deviceUtc;
        next.shiftOffset = data.ShiftOffset;
        next.scale = data.Scale;
        next.scaleOrigin = data.ScaleOrigin;
        next.utcDateLineOffset = data.UtcDateLineOffset;
        std::optional<TimeZone> zone;
        if (data.ServiceTimeZoneId) zone = TimeZone::FindSystemTimeZoneById(*data.ServiceTimeZoneId);
        // Without an id, or when the lookup yields no zone, the record's plain offset makes a
        // fixed zone.
        next.serviceTimeZone = zone ? std::move(*zone) : FixedZone("Service", data.ServiceTimeBaseUtcOffset);

        // The sums are thrown away; they run only so that a view outside the range throws here,
        // before anything is stored.
        const DateTime utc = Read(next, deviceUtc);
        Add(utc, next.localTimeZone.BaseUtcOffset());
        Add(utc, next.serviceTimeZone.BaseUtcOffset());
        Add(utc, next.utcDateLineOffset);
    } catch (const std::exception& error) {
        log->ErrorFormat(
            "UpdateSyncData: refused, the clock would be unreadable. SystemUtcNow={0}, ShiftOffset={1}, Scale={2}, "
            "ScaleOrigin={3}, ServiceTimeZoneId={4}, ServiceTimeBaseUtcOffset={5}, UtcDateLineOffset={6}, Error={7}",
            data.SystemUtcNow.ToIsoString(), data.ShiftOffset, data.Scale, data.ScaleOrigin.ToIsoString(),
            data.ServiceTimeZoneId, data.ServiceTimeBaseUtcOffset, data.UtcDateLineOffset, error.what());
        return false;
    }
    state.settings = std::move(next);
    return true;
}

Clock::SyncData Clock::GetSyncData() {
    // This also takes the clock's own reading, which the next line replaces, so a clock that
    // cannot be read raises here too.
    SyncData data = GetSyncDataFromClock();
    data.SystemUtcNow = State().device->UtcNow();
    return data;
}

Clock::SyncData Clock::GetSyncDataFromClock() {
    const Settings& settings = State().settings;
    SyncData data;
    data.SystemUtcNow = UtcNow();
    data.ShiftOffset = settings.shiftOffset;
    data.Scale = settings.scale;
    data.ScaleOrigin = settings.scaleOrigin;
    data.ServiceTimeZoneId = settings.serviceTimeZone.Id();
    data.ServiceTimeBaseUtcOffset = settings.serviceTimeZone.BaseUtcOffset();
    data.UtcDateLineOffset = settings.utcDateLineOffset;
    return data;
}

TimeSpan Clock::TuneOffset() {
    return State().settings.tuneOffset;
}
// Like the other setters, this skips the trial reading of UpdateSyncData; a value that leads out
// of range raises at a later reading.
void Clock::SetTuneOffset(TimeSpan value) {
    State().settings.tuneOffset = value;
}
TimeSpan Clock::ShiftOffset() {
    return State().settings.shiftOffset;
}
void Clock::SetShiftOffset(TimeSpan value) {
    State().settings.shiftOffset = value;
}
int32_t Clock::Scale() {
    return State().settings.scale;
}
// Unlike UpdateSyncData, this accepts 0 and less: at 0 the clock stands still at origin plus
// shift, and a negative scale runs it backwards.
void Clock::SetScale(int32_t value) {
    State().settings.scale = value;
}
DateTime Clock::ScaleOrigin() {
    return State().settings.scaleOrigin;
}
void Clock::SetScaleOrigin(DateTime value) {
    State().settings.scaleOrigin = value;
}
TimeSpan Clock::UtcDateLineOffset() {
    return State().settings.utcDateLineOffset;
}
void Clock::SetUtcDateLineOffset(TimeSpan value) {
    State().settings.utcDateLineOffset = value;
}
// Refers into the shared state, so a later SetLocalTimeZone or Reset changes what the caller sees;
// copy the zone to keep it.
const TimeZone& Clock::LocalTimeZone() {
    return State().settings.localTimeZone;
}
void Clock::SetLocalTimeZone(TimeZone zone) {
    State().settings.localTimeZone = std::move(zone);
}
const TimeZone& Clock::ServiceTimeZone() {
    return State().settings.serviceTimeZone;
}
void Clock::SetServiceTimeZone(TimeZone zone) {
    State().settings.serviceTimeZone = std::move(zone);
}

DateTime Clock::ServiceMinTime() {
    return DateTime(1900, 1, 1);
}

// Replaces device and settings together, so corrections from an earlier sync are gone.
void Clock::Reset(std::shared_ptr<IDeviceClock> device) {
    State() = Start(std::move(device));
}

// The state shares ownership of the device, so do not hold this reference across a Reset.
IDeviceClock& Clock::Device() {
    return *State().device;
}

}  // namespace qel
