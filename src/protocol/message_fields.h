#pragma once

// A message's fields listed once, in ascending field number, for every reader of the list: the wire
// contract of the serializer model (FieldListContract) and the readable JSON form (message_json.h).
//
//   class PqEnterShop final : public SessionMessageBase {
//     public:
//       std::optional<std::vector<uint8_t>> UcHash;
//       static auto Fields() { return std::tuple(WireField(1, "UcHash", &PqEnterShop::UcHash)); }
//   };
//   template <> struct ProtoContract<PqEnterShop> : FieldListContract<PqEnterShop> {};
//
// How a field travels follows from its C++ type, under the shared rules of the model: numbers when not
// 0, bools when true, texts and byte arrays when present (bytes read are appended), enumerations when not
// 0 and only with a listed value, date-times always, time spans when not zero, nested records by value
// always, optional records when present, and a repeated record as one field per element. Always() writes
// a number, an enumeration or a time span even when it is 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/date_time.h"
#include "core/enum_names.h"
#include "platform/wire/wire_reader.h"
#include "platform/wire/wire_writer.h"
#include "userdata/proto_contract.h"

namespace qel {

enum class FieldRule { WhenSet, Always };

template <class T, class M>
struct MessageField {
    using OwnerType = T;
    using MemberType = M;

    int Number = 0;
    std::string_view Name;
    M T::*Member = nullptr;
    FieldRule Rule = FieldRule::WhenSet;

    constexpr MessageField Always() const {
        MessageField copy = *this;
        copy.Rule = FieldRule::Always;
        return copy;
    }
};

template <class T, class M>
constexpr MessageField<T, M> WireField(int number, std::string_view name, M T::*member) {
    return MessageField<T, M>{number, name, member, FieldRule::WhenSet};
}

// The field list of T: T::Fields() unless specialised for a type that cannot hold its own.
template <class T>
struct MessageFieldList {
    static auto Fields() { return T::Fields(); }
};

template <class T>
concept HasFieldList = requires {
    MessageFieldList<T>::Fields();
};

namespace detail::fields {

template <class M>
struct IsOptional : std::false_type {};
template <class M>
struct IsOptional<std::optional<M>> : std::true_type {
    using Inner = M;
};
template <class M>
struct IsVector : std::false_type {};
template <class M>
struct IsVector<std::vector<M>> : std::true_type {
    using Element = M;
};

template <class M>
constexpr bool IsBytes = std::is_same_v<M, std::optional<std::vector<uint8_t>>>;
template <class M>
constexpr bool IsText = std::is_same_v<M, std::optional<std::string>>;

template <class M>
constexpr bool IsOptionalRecord() {
    if constexpr (IsOptional<M>::value) {
        return ProtoMessage<typename IsOptional<M>::Inner>;
    } else {
        return false;
    }
}
template <class M>
constexpr bool IsRepeatedRecord() {
    if constexpr (IsOptional<M>::value) {
        using Inner = typename IsOptional<M>::Inner;
        if constexpr (IsVector<Inner>::value) {
            return ProtoMessage<typename IsVector<Inner>::Element>;
        } else {
            return false;
        }
    } else {
        return false;
    }
}

template <class M>
void WriteFieldValue(platform::wire::WireWriter& writer, int number, const M& value, FieldRule rule) {
    const bool always = rule == FieldRule::Always;
    if constexpr (std::is_same_v<M, int32_t>) {
        if (always || value != 0) writer.WriteInt32(number, value);
    } else if constexpr (std::is_same_v<M, int64_t>) {
        if (always || value != 0) writer.WriteInt64(number, value);
    } else if constexpr (std::is_same_v<M, uint64_t>) {
        if (always || value != 0) writer.WriteUInt64(number, value);
    } else if constexpr (std::is_same_v<M, bool>) {
        if (always || value) writer.WriteBool(number, value);
    } else if constexpr (std::is_same_v<M, float>) {
        if (always || value != 0) writer.WriteFloat(number, value);
    } else if constexpr (IsText<M>) {
        proto::WriteString(writer, number, value);
    } else if constexpr (IsBytes<M>) {
        proto::WriteBytes(writer, number, value);
    } else if constexpr (NamedEnum<M>) {
        if (always) {
            proto::WriteEnumAlways(writer, number, value);
        } else {
            proto::WriteEnum(writer, number, value);
        }
    } else if constexpr (std::is_same_v<M, DateTime>) {
        proto::WriteDateTime(writer, number, value);
    } else if constexpr (std::is_same_v<M, TimeSpan>) {
        if (always) {
            proto::WriteTimeSpanAlways(writer, number, value);
        } else {
            proto::WriteTimeSpan(writer, number, value);
        }
    } else if constexpr (IsRepeatedRecord<M>()) {
        if (value) {
            for (const auto& element : *value) proto::WriteMessage(writer, number, element);
        }
    } else if constexpr (IsOptionalRecord<M>()) {
        if (value) proto::WriteMessage(writer, number, *value);
    } else if constexpr (ProtoMessage<M>) {
        proto::WriteMessage(writer, number, value);
    } else {
        static_assert(sizeof(M) == 0, "a field type the message model has no rule for");
    }
}

template <class M>
void ReadFieldValue(const platform::wire::Tag& tag, platform::wire::WireReader& reader, M& value) {
    if constexpr (std::is_same_v<M, int32_t>) {
        value = proto::ReadInt32(tag, reader);
    } else if constexpr (std::is_same_v<M, int64_t>) {
        value = proto::ReadInt64(tag, reader);
    } else if constexpr (std::is_same_v<M, uint64_t>) {
        value = proto::ReadUInt64(tag, reader);
    } else if constexpr (std::is_same_v<M, bool>) {
        value = proto::ReadBool(tag, reader);
    } else if constexpr (std::is_same_v<M, float>) {
        value = proto::ReadFloat(tag, reader);
    } else if constexpr (IsText<M>) {
        value = proto::ReadString(tag, reader);
    } else if constexpr (IsBytes<M>) {
        proto::ReadBytesAppend(tag, reader, value);
    } else if constexpr (NamedEnum<M>) {
        value = proto::ReadEnum<M>(tag, reader);
    } else if constexpr (std::is_same_v<M, DateTime>) {
        value = proto::ReadDateTime(tag, reader);
    } else if constexpr (std::is_same_v<M, TimeSpan>) {
        value = proto::ReadTimeSpan(tag, reader);
    } else if constexpr (IsRepeatedRecord<M>()) {
        if (!value) value.emplace();
        proto::ReadMessageInto(tag, reader, value->emplace_back());
    } else if constexpr (IsOptionalRecord<M>()) {
        if (!value) value.emplace();
        proto::ReadMessageInto(tag, reader, *value);
    } else if constexpr (ProtoMessage<M>) {
        proto::ReadMessageInto(tag, reader, value);
    } else {
        static_assert(sizeof(M) == 0, "a field type the message model has no rule for");
    }
}

}  // namespace detail::fields

// The wire contract of a type with a field list.
template <HasFieldList T>
struct FieldListContract {
    static void Write(const T& value, platform::wire::WireWriter& writer) {
        std::apply(
            [&](const auto&... field) {
                (detail::fields::WriteFieldValue(writer, field.Number, value.*(field.Member), field.Rule), ...);
            },
            MessageFieldList<T>::Fields());
    }
    static void Read(T& value, platform::wire::WireReader& reader) {
        const auto fields = MessageFieldList<T>::Fields();
        while (const auto tag = reader.ReadTag()) {
            const bool known = std::apply(
                [&](const auto&... field) {
                    return ((field.Number == tag->Field &&
                             (detail::fields::ReadFieldValue(*tag, reader, value.*(field.Member)), true)) ||
                            ...);
                },
                fields);
            if (!known) reader.SkipField(tag->Type);
        }
    }
};

}  // namespace qel
