#pragma once

// The building blocks of the serializer model (game_common_serializer.h): how a type declares
// its message, and the field rules every message shares.
//
// A message type T is known to the model when ProtoContract<T> is specialised:
//
//   template <>
//   struct ProtoContract<PqEnterShop> {
//       static void Write(const PqEnterShop& value, WireWriter& writer) {
//           proto::WriteBytes(writer, 1, value.UcHash);            // written when present
//       }
//       static void Read(PqEnterShop& value, WireReader& reader) {
//           while (auto tag = reader.ReadTag()) {
//               if (tag->Field == 1) proto::ReadBytesAppend(*tag, reader, value.UcHash);
//               else reader.SkipField(tag->Type);
//           }
//       }
//   };
//
// Write puts the fields in ascending field number and leaves out what the rules say; Read
// reads fields until the end of its message into the value it is given, skipping unknown
// field numbers. Malformed input raises WireFormatError, including a known field in a wire
// type it cannot be read from; an enumeration value outside its list fails both ways
// (InvalidOperationError when writing, WireFormatError when reading).
//
// Field helpers follow the shared rule "written when non-zero / true / present"; the few
// fields written always use the writer directly or the *Always helpers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/date_time.h"
#include "base/errors.h"
#include "base/format.h"
#include "core/detail/type_name.h"
#include "core/enum_names.h"
#include "platform/wire/wire_reader.h"
#include "platform/wire/wire_writer.h"

namespace qel {

template <class T>
struct ProtoContract;

template <class T>
concept ProtoMessage = requires(const T& in, T& out, platform::wire::WireWriter& w, platform::wire::WireReader& r) {
    ProtoContract<T>::Write(in, w);
    ProtoContract<T>::Read(out, r);
};

namespace proto {

using platform::wire::Tag;
using platform::wire::WireReader;
using platform::wire::WireType;
using platform::wire::WireWriter;

[[noreturn]] void FailRead(std::string_view what);

// The next field's tag into tag; false at the end of the message. The readers of the model loop on
// this form of ReadTag (see there why).
[[gnu::always_inline]] inline bool NextTag(WireReader& reader, Tag& tag) {
    return reader.ReadTag(tag);
}

// --- enumerations ---

template <NamedEnum E>
bool IsDefined(E value) {
    return EnumName(value).has_value();
}

template <NamedEnum E>
std::string EnumLabel() {
    const std::string_view name = EnumTypeNameOf<E>();
    return name.empty() ? detail::DotQualifiedName<E>() : std::string(name);
}

// InvalidOperationError for a value outside the enumeration's list.
template <NamedEnum E>
void CheckEnumForWrite(E value) {
    if (!IsDefined(value))
        throw InvalidOperationError(Format("GameCommonSerializer: no wire value is mapped to the enum {0} value {1}",
                                           EnumLabel<E>(), static_cast<int64_t>(value)));
}

// The enumeration value of a wire number; WireFormatError when it is not in the list.
template <NamedEnum E>
E EnumFromWire(int64_t number) {
    using U = std::underlying_type_t<E>;
    const auto value = static_cast<E>(static_cast<U>(number));
    if (static_cast<int64_t>(static_cast<U>(number)) != number || !IsDefined(value))
        FailRead(Format("no {0} value is mapped to the wire value {1}", EnumLabel<E>(), number));
    return value;
}

// --- writing ---

// The value's fields; InvalidOperationError when its run-time type is derived from T.
template <ProtoMessage T>
void WriteBody(WireWriter& writer, const T& value) {
    if constexpr (std::is_polymorphic_v<T>) {
        if (typeid(value) != typeid(T))
            throw InvalidOperationError("GameCommonSerializer: unexpected sub-type " +
                                        detail::DotQualifiedName(typeid(value)) + " where " +
                                        detail::DotQualifiedName<T>() + " is written");
    }
    ProtoContract<T>::Write(value, writer);
}

// A nested message, written whatever it holds.
template <ProtoMessage T>
void WriteMessage(WireWriter& writer, int field, const T& value) {
    const auto mark = writer.BeginMessage(field);
    WriteBody(writer, value);
    writer.EndMessage(mark);
}

inline void WriteInt32(WireWriter& writer, int field, int32_t value) {
    if (value != 0) writer.WriteInt32(field, value);
}
inline void WriteInt64(WireWriter& writer, int field, int64_t value) {
    if (value != 0) writer.WriteInt64(field, value);
}
inline void WriteUInt64(WireWriter& writer, int field, uint64_t value) {
    if (value != 0) writer.WriteUInt64(field, value);
}
inline void WriteBool(WireWriter& writer, int field, bool value) {
    if (value) writer.WriteBool(field, true);
}
inline void WriteFloat(WireWriter& writer, int field, float value) {
    if (value != 0) writer.WriteFloat(field, value);
}
// Null is left out; the empty text is written with length 0.
inline void WriteString(WireWriter& writer, int field, const std::optional<std::string>& value) {
    if (value) writer.WriteString(field, *value);
}
inline void WriteBytes(WireWriter& writer, int field, const std::optional<std::vector<uint8_t>>& value) {
    if (value) writer.WriteBytes(field, *value);
}

// Left out when 0; a value outside the list fails.
template <NamedEnum E>
void WriteEnum(WireWriter& writer, int field, E value) {
    CheckEnumForWrite(value);
    if (static_cast<int64_t>(value) != 0) writer.WriteInt64(field, static_cast<int64_t>(value));
}
template <NamedEnum E>
void WriteEnumAlways(WireWriter& writer, int field, E value) {
    CheckEnumForWrite(value);
    writer.WriteInt64(field, static_cast<int64_t>(value));
}

// The date-time message's fields: the kind is never written.
void WriteDateTimeBody(WireWriter& writer, DateTime value);
void WriteTimeSpanBody(WireWriter& writer, TimeSpan value);
// A date-time field is always written (1970-01-01 is an empty message).
void WriteDateTime(WireWriter& writer, int field, DateTime value);
// A time span field, always written.
void WriteTimeSpanAlways(WireWriter& writer, int field, TimeSpan value);
// A time span field, left out when zero.
void WriteTimeSpan(WireWriter& writer, int field, TimeSpan value);

// --- reading ---

int32_t ReadInt32(const Tag& tag, WireReader& reader);
int64_t ReadInt64(const Tag& tag, WireReader& reader);
uint64_t ReadUInt64(const Tag& tag, WireReader& reader);
// 0-255 only.
uint8_t ReadByte(const Tag& tag, WireReader& reader);
// 0 or 1 only.
bool ReadBool(const Tag& tag, WireReader& reader);
float ReadFloat(const Tag& tag, WireReader& reader);
std::string ReadString(const Tag& tag, WireReader& reader);
// A bytes field adds its bytes to what the member holds (a fresh member holds none).
void ReadBytesAppend(const Tag& tag, WireReader& reader, std::optional<std::vector<uint8_t>>& value);
DateTime ReadDateTime(const Tag& tag, WireReader& reader);
TimeSpan ReadTimeSpan(const Tag& tag, WireReader& reader);
// The message's fields: value, unit and kind, with every step range-checked.
DateTime ReadDateTimeBody(WireReader reader);
TimeSpan ReadTimeSpanBody(WireReader reader);

template <NamedEnum E>
E ReadEnum(const Tag& tag, WireReader& reader) {
    return EnumFromWire<E>(ReadInt32(tag, reader));
}

// Reads a nested message into value, merging with what it holds.
template <ProtoMessage T>
void ReadMessageInto(const Tag& tag, WireReader& reader, T& value) {
    platform::wire::RequireWireType(tag, WireType::LengthDelimited);
    WireReader nested = reader.ReadMessage();
    ProtoContract<T>::Read(value, nested);
}

}  // namespace proto

// An enumeration as a message of its own: {1: the value}, always written, 0 included. The
// model has one for each of its enumerations:
//   template <> struct ProtoContract<MarketType> : proto::EnumMessageContract<MarketType> {};
namespace proto {
template <NamedEnum E>
struct EnumMessageContract {
    static void Write(const E& value, WireWriter& writer) { WriteEnumAlways(writer, 1, value); }
    static void Read(E& value, WireReader& reader) {
        proto::Tag tag;
        while (proto::NextTag(reader, tag)) {
            if (tag.Field == 1) {
                value = ReadEnum<E>(tag, reader);
            } else {
                reader.SkipField(tag.Type);
            }
        }
    }
};
}  // namespace proto

}  // namespace qel
