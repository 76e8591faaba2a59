/*
 * Implements the non-template field rules that message contracts call to write and read single
 * fields. Dates and time spans share one nested form, a signed count plus a unit code, with dates
 * counted from the Unix epoch; the writers choose the unit, and ReadScaled checks it before it is
 * turned back into ticks. The scalar readers first check the tag's wire type, then take the value
 * from the reader, so each must be called right after its tag was read. Failures found here go
 * through FailRead, which throws WireFormatError.
 */
#include "userdata/proto_contract.h"

#include <limits>
#include <string>

namespace qel::proto {

namespace {

using platform::wire::RequireWireType;

// Unit codes of the date-time and time-span message.
enum Unit : uint64_t { Days = 0, Hours = 1, Minutes = 2, Seconds = 3, Milliseconds = 4, Ticks = 5, MinMax = 15 };

// Indexed by unit code, so the order must match Days to Ticks. MinMax (15) has no entry and must
// be handled before any lookup.
constexpr int64_t kUnitTicks[] = {TimeSpan::TicksPerDay,    TimeSpan::TicksPerHour,        TimeSpan::TicksPerMinute,
                                  TimeSpan::TicksPerSecond, TimeSpan::TicksPerMillisecond, 1};

// Both defaults are left out, so a zero count of days gives an empty body, which ReadScaled's
// initial values restore.
void WriteScaled(WireWriter& writer, int64_t value, uint64_t unit) {
    if (value != 0) writer.WriteSInt64(1, value);
    if (unit != Days) writer.WriteUInt64(2, unit);
}

// The amount in the largest unit that divides it exactly.
void WriteAmount(WireWriter& writer, int64_t ticks) {
    // Tries units from largest to smallest: 36 hours is no whole number of days, so it becomes
    // value 36, unit 1. The Ticks size of 1 divides everything, so the loop always writes
    // something.
    for (uint64_t unit = Days; unit <= Ticks; ++unit) {
        const int64_t size = kUnitTicks[unit];
        if (ticks % size == 0) return WriteScaled(writer, ticks / size, unit);
    }
}

struct Scaled {
    int64_t value = 0;
    uint64_t unit = Days;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

Scaled ReadScaled(WireReader& reader) {
    Scaled scaled;
    proto::Tag tag;
    while (proto::NextTag(reader, tag)) {
        switch (tag.Field) {
            case 1:
                RequireWireType(tag, WireType::Varint);
                scaled.value = reader.ReadSInt64();
                break;
            case 2:
                RequireWireType(tag, WireType::Varint);
                scaled.unit = reader.ReadVarint();
                break;
            case 3: {
                RequireWireType(tag, WireType::Varint);
                const uint64_t kind = reader.ReadVarint();
                if (kind > 2) FailRead("date-time kind " + std::to_string(kind) + " is not 0, 1 or 2");
                scaled.kind = static_cast<DateTimeKind>(kind);
                break;
            }
            default:
                reader.SkipField(tag.Type);
        }
    }
    // Checked after the loop because value and unit may arrive in either order, and a repeated
    // field replaces the earlier one. This also keeps the unit within kUnitTicks for ScaledTicks.
    if (scaled.unit > Ticks && scaled.unit != MinMax)
        FailRead("time unit " + std::to_string(scaled.unit) + " is unknown");
    if (scaled.unit == MinMax && scaled.value != 1 && scaled.value != -1)
        FailRead("time value " + std::to_string(scaled.value) + " with the min/max unit is neither 1 nor -1");
    return scaled;
}

// value × unit, failing instead of overflowing.
int64_t ScaledTicks(const Scaled& scaled) {
    int64_t ticks = 0;
    if (__builtin_mul_overflow(scaled.value, kUnitTicks[scaled.unit], &ticks))
        FailRead("time value " + std::to_string(scaled.value) + " overflows the tick range");
    return ticks;
}

}  // namespace

void FailRead(std::string_view what) {
    throw WireFormatError("GameCommonSerializer: " + std::string(what));
}

void WriteDateTimeBody(WireWriter& writer, DateTime value) {
    // Both ends of the range are written as markers, 1 for the maximum and -1 for tick 0, instead
    // of as distances from the epoch.
    if (value.Ticks() == DateTime::MaxTicks) return WriteScaled(writer, 1, MinMax);
    if (value.Ticks() == 0) return WriteScaled(writer, -1, MinMax);
    WriteAmount(writer, value.Ticks() - DateTime::UnixEpochTicks);
}

void WriteTimeSpanBody(WireWriter& writer, TimeSpan value) {
    if (value == TimeSpan::MaxValue) return WriteScaled(writer, 1, MinMax);
    if (value == TimeSpan::MinValue) return WriteScaled(writer, -1, MinMax);
    WriteAmount(writer, value.Ticks());
}

void WriteDateTime(WireWriter& writer, int field, DateTime value) {
    const auto mark = writer.BeginMessage(field);
    WriteDateTimeBody(writer, value);
    writer.EndMessage(mark);
}

void WriteTimeSpanAlways(WireWriter& writer, int field, TimeSpan value) {
    const auto mark = writer.BeginMessage(field);
    WriteTimeSpanBody(writer, value);
    writer.EndMessage(mark);
}

void WriteTimeSpan(WireWriter& writer, int field, TimeSpan value) {
    // A reader sees no field for zero, so the member keeps whatever it held before.
    if (value != TimeSpan::Zero) WriteTimeSpanAlways(writer, field, value);
}

DateTime ReadDateTimeBody(WireReader reader) {
    const Scaled scaled = ReadScaled(reader);
    // Must return before ScaledTicks, which cannot look up the MinMax unit.
    if (scaled.unit == MinMax) return DateTime(scaled.value == 1 ? DateTime::MaxTicks : 0, scaled.kind);
    int64_t ticks = 0;
    // Value 1 in days gives 1970-01-02, and negative values reach dates before 1970. The sum is
    // checked for overflow first, then against the range from 0 to MaxTicks.
    if (__builtin_add_overflow(ScaledTicks(scaled), DateTime::UnixEpochTicks, &ticks) || ticks < 0 ||
        ticks > DateTime::MaxTicks)
        FailRead("date-time value " + std::to_string(scaled.value) + " lies outside the date-time range");
    return DateTime(ticks, scaled.kind);
}

TimeSpan ReadTimeSpanBody(WireReader reader) {
    const Scaled scaled = ReadScaled(reader);
    if (scaled.unit == MinMax) return scaled.value == 1 ? TimeSpan::MaxValue : TimeSpan::MinValue;
    return TimeSpan(ScaledTicks(scaled));
}

int32_t ReadInt32(const Tag& tag, WireReader& reader) {
    RequireWireType(tag, WireType::Varint);
    return reader.ReadInt32();
}

int64_t ReadInt64(const Tag& tag, WireReader& reader) {
    RequireWireType(tag, WireType::Varint);
    return reader.ReadInt64();
}

uint64_t ReadUInt64(const Tag& tag, WireReader& reader) {
    RequireWireType(tag, WireType::Varint);
    return reader.ReadUInt64();
}

uint8_t ReadByte(const Tag& tag, WireReader& reader) {
    RequireWireType(tag, WireType::Varint);
    const uint64_t value = reader.ReadVarint();
    // Tested on the full varint, since the cast alone would turn 256 into 0.
    if (value > std::numeric_limits<uint8_t>::max()) FailRead("byte value " + std::to_string(value) + " exceeds 255");
    return static_cast<uint8_t>(value);
}

bool ReadBool(const Tag& tag, WireReader& reader) {
    RequireWireType(tag, WireType::Varint);
    return reader.ReadBool();
}

float ReadFloat(const Tag& tag, WireReader& reader) {
    RequireWireType(tag, WireType::Fixed32);
    return reader.ReadFloat();
}

std::string ReadString(const Tag& tag, WireReader& reader) {
    RequireWireType(tag, WireType::LengthDelimited);
    return reader.ReadString();
}

void ReadBytesAppend(const Tag& tag, WireReader& reader, std::optional<std::vector<uint8_t>>& value) {
    RequireWireType(tag, WireType::LengthDelimited);
    const auto bytes = reader.ReadBytes();
    // A zero-length field still makes the member present, which keeps empty distinct from null.
    // Repeated fields are joined in order.
    if (!value) value.emplace();
    value->insert(value->end(), bytes.begin(), bytes.end());
}

DateTime ReadDateTime(const Tag& tag, WireReader& reader) {
    RequireWireType(tag, WireType::LengthDelimited);
    return ReadDateTimeBody(reader.ReadMessage());
}

TimeSpan ReadTimeSpan(const Tag& tag, WireReader& reader) {
    RequireWireType(tag, WireType::LengthDelimited);
    return ReadTimeSpanBody(reader.ReadMessage());
}

}  // namespace qel::proto
