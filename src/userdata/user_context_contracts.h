#pragma once

// The account's messages in the serializer model: the snapshot (TrackableUserContext and its
// parts), the change set (TrackableUserContextTracker and its part trackers through their
// surrogates), dictionary entries, envelopes and the account's enumerations.
//
// Null records keep their null both ways: an entry or change without a value field reads as a
// null record and writes again without one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "base/date_time.h"
#include "base/format.h"
#include "data/pellan_support/goods_type.h"
#include "userdata/enveloped_object.h"
#include "userdata/proto_contract.h"
#include "userdata/trackable_dictionary_tracker_surrogate.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_context_tracker.h"
#include "userdata/trackable_user_data_tracker_surrogate.h"
#include "userdata/trackable_user_statistics_tracker_surrogate.h"
#include "userdata/user_permission.h"

namespace qel {

namespace Model = Vrel::PellanSupport::GameCommon::Model;

// --- records ---

template <>
struct ProtoContract<Model::TrackableUserData> {
    static void Write(const Model::TrackableUserData& value, proto::WireWriter& writer);
    // Through the record's setters, so an attached tracker records what is read.
    static void Read(Model::TrackableUserData& value, proto::WireReader& reader);
};

template <>
struct ProtoContract<Model::TrackableUserStatistics> {
    static void Write(const Model::TrackableUserStatistics& value, proto::WireWriter& writer);
    static void Read(Model::TrackableUserStatistics& value, proto::WireReader& reader);
};

// Count alone; the account never writes or reads it by itself.
template <>
struct ProtoContract<Model::UserSimpleData> {
    static void Write(const Model::UserSimpleData& value, proto::WireWriter& writer);
    static void Read(Model::UserSimpleData& value, proto::WireReader& reader);
};

// No fields: the inherited count does not travel.
template <>
struct ProtoContract<Model::UserCharacter> {
    static void Write(const Model::UserCharacter& value, proto::WireWriter& writer);
    static void Read(Model::UserCharacter& value, proto::WireReader& reader);
};

template <>
struct ProtoContract<Model::UserScenario> {
    static void Write(const Model::UserScenario& value, proto::WireWriter& writer);
    static void Read(Model::UserScenario& value, proto::WireReader& reader);
};

template <>
struct ProtoContract<Model::UserRewardedAd> {
    static void Write(const Model::UserRewardedAd& value, proto::WireWriter& writer);
    static void Read(Model::UserRewardedAd& value, proto::WireReader& reader);
};

template <>
struct ProtoContract<Model::UserSubscription> {
    static void Write(const Model::UserSubscription& value, proto::WireWriter& writer);
    static void Read(Model::UserSubscription& value, proto::WireReader& reader);
};

template <>
struct ProtoContract<Model::UserPlayLogData> {
    static void Write(const Model::UserPlayLogData& value, proto::WireWriter& writer);
    static void Read(Model::UserPlayLogData& value, proto::WireReader& reader);
};

// --- dictionary keys and values ---

namespace proto {

// How a dictionary key travels: always written, 0 included.
template <class K>
struct AccountKey;

template <>
struct AccountKey<int32_t> {
    static void Write(WireWriter& writer, int field, int32_t key) { writer.WriteInt32(field, key); }
    static int32_t Read(const Tag& tag, WireReader& reader) { return ReadInt32(tag, reader); }
};

template <>
struct AccountKey<uint8_t> {
    static void Write(WireWriter& writer, int field, uint8_t key) { writer.WriteUInt32(field, key); }
    static uint8_t Read(const Tag& tag, WireReader& reader) { return ReadByte(tag, reader); }
};

// How a dictionary value travels.
template <class V>
struct AccountValue;

// A shared record: written when not null, an existing record with no fields set as the empty
// message; a value field met twice merges into a copy of the first.
template <class R>
struct AccountValue<std::shared_ptr<const R>> {
    static void WriteEntry(WireWriter& writer, int field, const std::shared_ptr<const R>& value) {
        if (value) WriteMessage(writer, field, *value);
    }
    static void WriteChange(WireWriter& writer, int field, const std::shared_ptr<const R>& value) {
        WriteEntry(writer, field, value);
    }
    static void Read(const Tag& tag, WireReader& reader, std::shared_ptr<const R>& value) {
        auto record = value ? std::make_shared<R>(*value) : std::make_shared<R>();
        ReadMessageInto(tag, reader, *record);
        value = std::move(record);
    }
};

// A 64-bit count: always written in an entry, only when non-zero in a change.
template <>
struct AccountValue<uint64_t> {
    static void WriteEntry(WireWriter& writer, int field, uint64_t value) { writer.WriteUInt64(field, value); }
    static void WriteChange(WireWriter& writer, int field, uint64_t value) { WriteUInt64(writer, field, value); }
    static void Read(const Tag& tag, WireReader& reader, uint64_t& value) { value = ReadUInt64(tag, reader); }
};

// The entry message {1 key, 2 value} of a dictionary item.
template <class K, class V>
void WriteEntry(WireWriter& writer, const K& key, const V& value) {
    AccountKey<K>::Write(writer, 1, key);
    AccountValue<V>::WriteEntry(writer, 2, value);
}

template <class K, class V>
void ReadEntry(WireReader& reader, K& key, V& value) {
    proto::Tag tag;
    while (proto::NextTag(reader, tag)) {
        switch (tag.Field) {
            case 1:
                key = AccountKey<K>::Read(tag, reader);
                break;
            case 2:
                AccountValue<V>::Read(tag, reader, value);
                break;
            default:
                reader.SkipField(tag.Type);
        }
    }
}

// A dictionary as one occurrence of its field per entry, in enumeration order.
template <class K, class V>
void WriteDictionary(WireWriter& writer, int field, const TrackableDictionary<K, V>* dictionary) {
    if (dictionary == nullptr) return;
    for (const auto& [key, value] : *dictionary) {
        const auto mark = writer.BeginMessage(field);
        WriteEntry(writer, key, value);
        writer.EndMessage(mark);
    }
}

[[noreturn]] void FailDuplicateKey(std::string_view what, int64_t key);

// One entry occurrence, added with the dictionary's own Add; a key already present fails.
template <class K, class V>
void ReadDictionaryEntry(const Tag& tag, WireReader& reader, TrackableDictionary<K, V>& dictionary,
                         std::string_view name) {
    platform::wire::RequireWireType(tag, WireType::LengthDelimited);
    WireReader nested = reader.ReadMessage();
    K key{};
    V value{};
    ReadEntry(nested, key, value);
    try {
        dictionary.Add(key, std::move(value));
    } catch (const DuplicateKeyError&) {
        FailDuplicateKey(name, static_cast<int64_t>(key));
    }
}

}  // namespace proto

// A dictionary item on its own: the pair list of a dictionary is made of these.
template <class K, class V>
struct KeyValuePair {
    K Key{};
    V Value{};
};

template <class K, class V>
struct ProtoContract<KeyValuePair<K, V>> {
    static void Write(const KeyValuePair<K, V>& value, proto::WireWriter& writer) {
        proto::WriteEntry(writer, value.Key, value.Value);
    }
    static void Read(KeyValuePair<K, V>& value, proto::WireReader& reader) {
        proto::ReadEntry(reader, value.Key, value.Value);
    }
};

// --- the snapshot ---

template <>
struct ProtoContract<Model::TrackableUserContext> {
    static void Write(const Model::TrackableUserContext& value, proto::WireWriter& writer);
    // Into the context's current parts (new ones where a part is null); entries are added with
    // the dictionaries' Add, so a tracker attached to the context records them.
    static void Read(Model::TrackableUserContext& value, proto::WireReader& reader);
};

// --- the change set ---

template <class T>
struct ProtoContract<Model::EnvelopedObject<T>> {
    static void Write(const Model::EnvelopedObject<T>& value, proto::WireWriter& writer) {
        if constexpr (std::is_same_v<T, DateTime>) {
            proto::WriteDateTime(writer, 1, value.Value);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            proto::WriteString(writer, 1, value.Value);
        } else if constexpr (std::is_enum_v<T>) {
            proto::WriteEnum(writer, 1, value.Value);
        } else {
            static_assert(std::is_same_v<T, int32_t>);
            proto::WriteInt32(writer, 1, value.Value);
        }
    }
    static void Read(Model::EnvelopedObject<T>& value, proto::WireReader& reader) {
        proto::Tag tag;
        while (proto::NextTag(reader, tag)) {
            if (tag.Field != 1) {
                reader.SkipField(tag.Type);
            } else if constexpr (std::is_same_v<T, DateTime>) {
                value.Value = proto::ReadDateTime(tag, reader);
            } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                value.Value = proto::ReadString(tag, reader);
            } else if constexpr (std::is_enum_v<T>) {
                value.Value = proto::ReadEnum<T>(tag, reader);
            } else {
                value.Value = proto::ReadInt32(tag, reader);
            }
        }
    }
};

template <>
struct ProtoContract<Model::TrackableUserDataTrackerSurrogate> {
    static void Write(const Model::TrackableUserDataTrackerSurrogate& value, proto::WireWriter& writer);
    static void Read(Model::TrackableUserDataTrackerSurrogate& value, proto::WireReader& reader);
};

template <>
struct ProtoContract<Model::TrackableUserStatisticsTrackerSurrogate> {
    static void Write(const Model::TrackableUserStatisticsTrackerSurrogate& value, proto::WireWriter& writer);
    static void Read(Model::TrackableUserStatisticsTrackerSurrogate& value, proto::WireReader& reader);
};

// A record tracker travels as its surrogate.
template <>
struct ProtoContract<TrackablePocoTracker<Model::IUserData>> {
    static void Write(const TrackablePocoTracker<Model::IUserData>& value, proto::WireWriter& writer);
    static void Read(TrackablePocoTracker<Model::IUserData>& value, proto::WireReader& reader);
};

template <>
struct ProtoContract<TrackablePocoTracker<Model::IUserStatistics>> {
    static void Write(const TrackablePocoTracker<Model::IUserStatistics>& value, proto::WireWriter& writer);
    static void Read(TrackablePocoTracker<Model::IUserStatistics>& value, proto::WireReader& reader);
};

template <class K, class V>
struct ProtoContract<Model::TrackableDictionaryTrackerSurrogateChange<K, V>> {
    using Change = Model::TrackableDictionaryTrackerSurrogateChange<K, V>;

    static void Write(const Change& change, proto::WireWriter& writer) {
        proto::WriteEnumAlways(writer, 1, change.Operation);
        proto::AccountKey<K>::Write(writer, 2, change.Key);
        proto::AccountValue<V>::WriteChange(writer, 3, change.NewValue);
    }
    static void Read(Change& change, proto::WireReader& reader) {
        proto::Tag tag;
        while (proto::NextTag(reader, tag)) {
            switch (tag.Field) {
                case 1:
                    change.Operation = proto::ReadEnum<TrackableDictionaryOperation>(tag, reader);
                    break;
                case 2:
                    change.Key = proto::AccountKey<K>::Read(tag, reader);
                    break;
                case 3:
                    proto::AccountValue<V>::Read(tag, reader, change.NewValue);
                    break;
                default:
                    reader.SkipField(tag.Type);
            }
        }
    }
};

template <class K, class V>
struct ProtoContract<Model::TrackableDictionaryTrackerSurrogate<K, V>> {
    using Surrogate = Model::TrackableDictionaryTrackerSurrogate<K, V>;

    static void Write(const Surrogate& value, proto::WireWriter& writer) {
        for (const auto& change : value.ChangeList) proto::WriteMessage(writer, 1, change);
    }
    // Each change occurrence is appended to the list.
    static void Read(Surrogate& value, proto::WireReader& reader) {
        proto::Tag tag;
        while (proto::NextTag(reader, tag)) {
            if (tag.Field != 1) {
                reader.SkipField(tag.Type);
                continue;
            }
            typename Surrogate::Change change;
            proto::ReadMessageInto(tag, reader, change);
            value.ChangeList.push_back(std::move(change));
        }
    }
};

namespace proto {

// The surrogate a tracker travels as.
template <class Tracker>
struct SurrogateOf;
template <>
struct SurrogateOf<TrackablePocoTracker<Model::IUserData>> {
    using Type = Model::TrackableUserDataTrackerSurrogate;
};
template <>
struct SurrogateOf<TrackablePocoTracker<Model::IUserStatistics>> {
    using Type = Model::TrackableUserStatisticsTrackerSurrogate;
};
template <class K, class V>
struct SurrogateOf<TrackableDictionaryTracker<K, V>> {
    using Type = Model::TrackableDictionaryTrackerSurrogate<K, V>;
};

// Reads a tracker's message: the tracker's changes become its surrogate, the message's fields
// are read into that, and the result replaces the tracker's changes (old values dropped, as
// the byte form has none). A key listed twice fails.
template <class Tracker>
void ReadTrackerThroughSurrogate(Tracker& tracker, WireReader& reader) {
    using Surrogate = typename SurrogateOf<Tracker>::Type;
    Surrogate surrogate;
    if (tracker.HasChange()) {
        surrogate = std::move(*Surrogate::Convert(&tracker));
        tracker.Clear();
    }
    ProtoContract<Surrogate>::Read(surrogate, reader);
    try {
        surrogate.FillTracker(tracker);
    } catch (const DuplicateKeyError& error) {
        FailRead(std::string("a change list holds a key twice: ") + error.what());
    }
}

}  // namespace proto

// A dictionary tracker travels as its surrogate; reading it adds the listed changes to its
// change map in list order, with default old values.
template <class K, class V>
struct ProtoContract<TrackableDictionaryTracker<K, V>> {
    using Surrogate = Model::TrackableDictionaryTrackerSurrogate<K, V>;

    static void Write(const TrackableDictionaryTracker<K, V>& value, proto::WireWriter& writer) {
        ProtoContract<Surrogate>::Write(*Surrogate::Convert(&value), writer);
    }
    static void Read(TrackableDictionaryTracker<K, V>& value, proto::WireReader& reader) {
        proto::ReadTrackerThroughSurrogate(value, reader);
    }
};

template <>
struct ProtoContract<Model::TrackableUserContextTracker> {
    // Every present part tracker, an unchanged one as an empty message.
    static void Write(const Model::TrackableUserContextTracker& value, proto::WireWriter& writer);
    // Each part field is read into the surrogate of the part's current tracker, which is then
    // converted back into a new tracker for the part.
    static void Read(Model::TrackableUserContextTracker& value, proto::WireReader& reader);
};

// --- enumerations as messages of their own ---

template <>
struct ProtoContract<Model::UserPermission> : proto::EnumMessageContract<Model::UserPermission> {};
template <>
struct ProtoContract<TrackableDictionaryOperation> : proto::EnumMessageContract<TrackableDictionaryOperation> {};
template <>
struct ProtoContract<Vrel::PellanSupport::GameCommon::Data::GoodsType>
    : proto::EnumMessageContract<Vrel::PellanSupport::GameCommon::Data::GoodsType> {};

}  // namespace qel
