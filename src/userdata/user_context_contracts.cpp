/*
 * Writes and reads the account's records, its snapshot and its change set as numbered
 * protobuf-style fields. Fields go out in ascending number, but reading is a loop over whatever
 * tags arrive, in any order, with unknown numbers skipped. The snapshot is read straight into the
 * context's parts through their setters and Add, while the change set is read part by part through
 * each tracker's surrogate. A field number is the only link between a type's Write and its Read,
 * so the two must change together.
 */
#include "userdata/user_context_contracts.h"

#include <string>

namespace qel {

using proto::Tag;
using proto::WireReader;
using proto::WireWriter;

namespace proto {

// The key arrives widened to int64_t, so int32_t and uint8_t keys share one function: "Scenarios"
// and 7 give "Scenarios holds the key 7 twice". FailRead must not return, since this function is
// declared noreturn.
void FailDuplicateKey(std::string_view what, int64_t key) {
    FailRead(std::string(what) + " holds the key " + std::to_string(key) + " twice");
}

}  // namespace proto

namespace {

// The loop behind the record, surrogate, snapshot and change-set reads. The callback must return
// true only once it has consumed the field's payload, and must return false with the payload
// untouched, because SkipField then consumes it. Breaking either half leaves the reader in the
// middle of a field, and the next tag is read from the wrong bytes.
template <class Read>
void ForEachField(WireReader& reader, Read&& read) {
    proto::Tag tag;
    while (proto::NextTag(reader, tag)) {
        if (!read(tag)) reader.SkipField(tag.Type);
    }
}

// An envelope field: a second occurrence merges into the first.
template <class T>
void ReadEnvelope(const Tag& tag, WireReader& reader, std::optional<Model::EnvelopedObject<T>>& slot) {
    // The slot is engaged before anything is read, so an envelope with no fields inside still
    // counts as a listed change. An absent envelope leaves the slot empty, which means the
    // property did not change.
    if (!slot) slot.emplace();
    proto::ReadMessageInto(tag, reader, *slot);
}

template <class T>
void WriteEnvelope(WireWriter& writer, int field, const std::optional<Model::EnvelopedObject<T>>& slot) {
    // The test is on the slot and not on the value inside, so a property changed to its default,
    // such as GemCash set to 0, still gets its envelope.
    if (slot) proto::WriteMessage(writer, field, *slot);
}

// Reads an entry of one of the context's dictionaries, making the part when it is null.
template <class Dictionary, class Get, class Set>
void ReadPartEntry(const Tag& tag, WireReader& reader, Model::TrackableUserContext& context, Get get, Set set,
                   std::string_view name) {
    // An existing dictionary is kept, because each occurrence of the field carries a single entry:
    // of three occurrences of field 11, the first makes the dictionary if needed and the other two
    // add to it. The new dictionary has to be set before the next line, which fetches it again
    // through the getter.
    if ((context.*get)() == nullptr) (context.*set)(std::make_shared<Dictionary>());
    proto::ReadDictionaryEntry(tag, reader, *(context.*get)(), name);
}

// A part-tracker field. The part gets a new tracker holding what was read; one that nobody else
// holds is as good as new and is reused.
template <class Tracker>
void ReadPartTracker(const Tag& tag, WireReader& reader, std::shared_ptr<Tracker>& tracker) {
    // Checked before ReadMessage, which would otherwise take the payload of a field of another
    // wire type for a nested message.
    platform::wire::RequireWireType(tag, proto::WireType::LengthDelimited);
    WireReader nested = reader.ReadMessage();
    if (!tracker) {
        tracker = std::make_shared<Tracker>();
    } else if (tracker.use_count() > 1) {
        // Other holders of the old tracker go on seeing the changes they had, since the read below
        // rewrites the tracker in place. Only the change map is carried over to the fresh one.
        // With a use count of 1 the slot is the sole owner, and no copy is needed.
        auto fresh = std::make_shared<Tracker>();
        fresh->ChangeMap = tracker->ChangeMap;
        tracker = std::move(fresh);
    }
    // Changes already in the tracker are merged with the ones read and not thrown away, so a part
    // field that occurs twice adds up.
    proto::ReadTrackerThroughSurrogate(*tracker, nested);
}

template <class Tracker>
void WritePartTracker(WireWriter& writer, int field, const std::shared_ptr<Tracker>& tracker) {
    // A null part tracker leaves its field out altogether, and a reader then keeps whatever
    // tracker it has for that part.
    if (tracker) proto::WriteMessage(writer, field, *tracker);
}

}  // namespace

// --- records ---

void ProtoContract<Model::TrackableUserData>::Write(const Model::TrackableUserData& value, WireWriter& writer) {
    // The gaps in the numbering, 3 to 101 and 103 to 201, carry over to the bytes. A property
    // given another number here alone would be skipped by Read, or land in the property that
    // already uses that number.
    proto::WriteString(writer, 1, value.Tag());
    proto::WriteEnum(writer, 2, value.Permission());
    proto::WriteDateTime(writer, 3, value.RegisterTime());
    proto::WriteString(writer, 101, value.Name());
    proto::WriteInt32(writer, 102, value.GemCash());
    proto::WriteInt32(writer, 103, value.GemEvent());
    proto::WriteInt32(writer, 201, value.FateLevel());
}

// Only fields present in the message reach a setter, so an absent one leaves the record's current
// value alone. A field that occurs twice is set twice, and the later value stays.
void ProtoContract<Model::TrackableUserData>::Read(Model::TrackableUserData& value, WireReader& reader) {
    ForEachField(reader, [&](const Tag& tag) {
        switch (tag.Field) {
            case 1:
                value.SetTag(proto::ReadString(tag, reader));
                return true;
            case 2:
                value.SetPermission(proto::ReadEnum<Model::UserPermission>(tag, reader));
                return true;
            case 3:
                value.SetRegisterTime(proto::ReadDateTime(tag, reader));
                return true;
            case 101:
                value.SetName(proto::ReadString(tag, reader));
                return true;
            case 102:
                value.SetGemCash(proto::ReadInt32(tag, reader));
                return true;
            case 103:
                value.SetGemEvent(proto::ReadInt32(tag, reader));
                return true;
            case 201:
                value.SetFateLevel(proto::ReadInt32(tag, reader));
                return true;
            default:
                return false;
        }
    });
}

// Field numbers count per message: 201 is FateExp here but FateLevel in TrackableUserData, and the
// two never meet because each record is nested in its own field of the snapshot.
void ProtoContract<Model::TrackableUserStatistics>::Write(const Model::TrackableUserStatistics& value,
                                                          WireWriter& writer) {
    proto::WriteInt32(writer, 1, value.PlayCount());
    proto::WriteInt32(writer, 2, value.HardestCleared());
    proto::WriteInt32(writer, 201, value.FateExp());
    proto::WriteInt32(writer, 202, value.DailyExpEarnCount());
    proto::WriteDateTime(writer, 203, value.ExpEarnDate());
}

// Like the user record, this goes through setters, so reading into a record with a tracker
// attached is seen by that tracker.
void ProtoContract<Model::TrackableUserStatistics>::Read(Model::TrackableUserStatistics& value, WireReader& reader) {
    ForEachField(reader, [&](const Tag& tag) {
        switch (tag.Field) {
            case 1:
                value.SetPlayCount(proto::ReadInt32(tag, reader));
                return true;
            case 2:
                value.SetHardestCleared(proto::ReadInt32(tag, reader));
                return true;
            case 201:
                value.SetFateExp(proto::ReadInt32(tag, reader));
                return true;
            case 202:
                value.SetDailyExpEarnCount(proto::ReadInt32(tag, reader));
                return true;
            case 203:
                value.SetExpEarnDate(proto::ReadDateTime(tag, reader));
                return true;
            default:
                return false;
        }
    });
}

// The contract is chosen by static type, so a UserCharacter, though derived from UserSimpleData,
// uses its own contract below and not this one.
void ProtoContract<Model::UserSimpleData>::Write(const Model::UserSimpleData& value, WireWriter& writer) {
    proto::WriteInt32(writer, 1, value.Count);
}

void ProtoContract<Model::UserSimpleData>::Read(Model::UserSimpleData& value, WireReader& reader) {
    ForEachField(reader, [&](const Tag& tag) {
        // Returns before touching the reader, as ForEachField requires of a false result.
        if (tag.Field != 1) return false;
        value.Count = proto::ReadInt32(tag, reader);
        return true;
    });
}

// Writing nothing still lets ownership travel: the dictionary entry holds the key and an empty
// value message, which reads back as an existing record and not as null.
void ProtoContract<Model::UserCharacter>::Write(const Model::UserCharacter&, WireWriter&) {}

// Refusing every tag still walks the message to its end, so fields found there, a count under
// number 1 included, are skipped without error.
void ProtoContract<Model::UserCharacter>::Read(Model::UserCharacter&, WireReader& reader) {
    ForEachField(reader, [](const Tag&) { return false; });
}

void ProtoContract<Model::UserScenario>::Write(const Model::UserScenario& value, WireWriter& writer) {
    proto::WriteInt32(writer, 21001, value.HardestCleared);
}

// Assigns the member directly, with no setter and no tracker involved. Inside a dictionary the
// record is filled before it is stored as a shared const record, so nobody sees it half read.
void ProtoContract<Model::UserScenario>::Read(Model::UserScenario& value, WireReader& reader) {
    ForEachField(reader, [&](const Tag& tag) {
        if (tag.Field != 21001) return false;
        value.HardestCleared = proto::ReadInt32(tag, reader);
        return true;
    });
}

void ProtoContract<Model::UserRewardedAd>::Write(const Model::UserRewardedAd& value, WireWriter& writer) {
    proto::WriteInt32(writer, 1, value.Count);
    proto::WriteDateTime(writer, 2, value.RewardedDay);
}

// Fields that are absent keep what the record already holds. When an entry's value field occurs
// twice, the second is read into a copy of the first: one with only Count followed by one with
// only RewardedDay gives a record with both.
void ProtoContract<Model::UserRewardedAd>::Read(Model::UserRewardedAd& value, WireReader& reader) {
    ForEachField(reader, [&](const Tag& tag) {
        switch (tag.Field) {
            case 1:
                value.Count = proto::ReadInt32(tag, reader);
                return true;
            case 2:
                value.RewardedDay = proto::ReadDateTime(tag, reader);
                return true;
            default:
                return false;
        }
    });
}

// DeferExpiration travels as an int32, unlike IsGiveup in UserPlayLogData, which is a bool; each
// must be read with the matching reader.
void ProtoContract<Model::UserSubscription>::Write(const Model::UserSubscription& value, WireWriter& writer) {
    proto::WriteInt32(writer, 1, value.DeferExpiration);
    proto::WriteDateTime(writer, 2, value.ExpiresAt);
}

void ProtoContract<Model::UserSubscription>::Read(Model::UserSubscription& value, WireReader& reader) {
    ForEachField(reader, [&](const Tag& tag) {
        switch (tag.Field) {
            case 1:
                value.DeferExpiration = proto::ReadInt32(tag, reader);
                return true;
            case 2:
                value.ExpiresAt = proto::ReadDateTime(tag, reader);
                return true;
            default:
                return false;
        }
    });
}

void ProtoContract<Model::UserPlayLogData>::Write(const Model::UserPlayLogData& value, WireWriter& writer) {
    proto::WriteInt32(writer, 1, value.EndingEventID);
    proto::WriteInt32(writer, 2, value.Character);
    proto::WriteInt32(writer, 3, value.Scenario);
    proto::WriteInt32(writer, 4, value.Difficulty);
    proto::WriteBool(writer, 21, value.IsGiveup);
}

// Numbers 5 to 20 have no case, so a message that carries them still reads, and their contents are
// dropped.
void ProtoContract<Model::UserPlayLogData>::Read(Model::UserPlayLogData& value, WireReader& reader) {
    ForEachField(reader, [&](const Tag& tag) {
        switch (tag.Field) {
            case 1:
                value.EndingEventID = proto::ReadInt32(tag, reader);
                return true;
            case 2:
                value.Character = proto::ReadInt32(tag, reader);
                return true;
            case 3:
                value.Scenario = proto::ReadInt32(tag, reader);
                return true;
            case 4:
                value.Difficulty = proto::ReadInt32(tag, reader);
                return true;
            case 21:
                value.IsGiveup = proto::ReadBool(tag, reader);
                return true;
            default:
                return false;
        }
    });
}

// --- the snapshot ---

void ProtoContract<Model::TrackableUserContext>::Write(const Model::TrackableUserContext& value, WireWriter& writer) {
    // A null record leaves its field out, while an existing one is handed to WriteMessage whatever
    // its values are.
    if (value.User()) proto::WriteMessage(writer, 1, *value.User());
    if (value.Statistics()) proto::WriteMessage(writer, 2, *value.Statistics());
    // Each entry is one occurrence of the field, so a null dictionary and an empty one both write
    // nothing and cannot be told apart in the bytes.
    proto::WriteDictionary(writer, 11, value.Characters().get());
    proto::WriteDictionary(writer, 12, value.Scenarios().get());
    proto::WriteDictionary(writer, 101, value.PaymentTypeTransactionCount().get());
    proto::WriteDictionary(writer, 102, value.PackageProductState().get());
    proto::WriteDictionary(writer, 103, value.RewardedAds().get());
    proto::WriteDictionary(writer, 104, value.Subscriptions().get());
    proto::WriteDictionary(writer, 1001, value.PlayLogs().get());
}

// The context is filled as fields arrive, with no staging copy. If a later field fails to read,
// the parts and entries already read stay in the context.
void ProtoContract<Model::TrackableUserContext>::Read(Model::TrackableUserContext& value, WireReader& reader) {
    using C = Model::TrackableUserContext;
    ForEachField(reader, [&](const Tag& tag) {
        switch (tag.Field) {
            case 1: {
                // An existing record is filled in place, so fields missing from the message keep
                // their values and a second occurrence merges into the first. A new record is
                // handed to the context only once it has been read whole.
                auto user = value.User() ? value.User() : std::make_shared<Model::TrackableUserData>();
                proto::ReadMessageInto(tag, reader, *user);
                value.SetUser(std::move(user));
                return true;
            }
            case 2: {
                auto statistics =
                    value.Statistics() ? value.Statistics() : std::make_shared<Model::TrackableUserStatistics>();
                proto::ReadMessageInto(tag, reader, *statistics);
                value.SetStatistics(std::move(statistics));
                return true;
            }
            case 11:
                // The name serves only the duplicate-key error. The getter and setter must belong
                // to the same part, or the entry is read into a different dictionary from the one
                // just made.
                ReadPartEntry<Model::UserCharacterDictionary>(tag, reader, value, &C::Characters, &C::SetCharacters,
                                                              "Characters");
                return true;
            case 12:
                ReadPartEntry<Model::UserScenarioDictionary>(tag, reader, value, &C::Scenarios, &C::SetScenarios,
                                                             "Scenarios");
                return true;
            case 101:
                // This part and PackageProductState are both UserCountDictionary, so the compiler
                // cannot catch a mix-up between fields 101 and 102; only the numbers and accessors
                // keep them apart.
                ReadPartEntry<Model::UserCountDictionary>(tag, reader, value, &C::PaymentTypeTransactionCount,
                                                          &C::SetPaymentTypeTransactionCount,
                                                          "PaymentTypeTransactionCount");
                return true;
            case 102:
                ReadPartEntry<Model::UserCountDictionary>(tag, reader, value, &C::PackageProductState,
                                                          &C::SetPackageProductState, "PackageProductState");
                return true;
            case 103:
                ReadPartEntry<Model::UserRewardedAdDictionary>(tag, reader, value, &C::RewardedAds, &C::SetRewardedAds,
                                                               "RewardedAds");
                return true;
            case 104:
                ReadPartEntry<Model::UserSubscriptionDictionary>(tag, reader, value, &C::Subscriptions,
                                                                 &C::SetSubscriptions, "Subscriptions");
                return true;
            case 1001:
                ReadPartEntry<Model::UserPlayLogDictionary>(tag, reader, value, &C::PlayLogs, &C::SetPlayLogs,
                                                            "PlayLogs");
                return true;
            default:
                return false;
        }
    });
}

// --- the change set ---

void ProtoContract<Model::TrackableUserDataTrackerSurrogate>::Write(
    const Model::TrackableUserDataTrackerSurrogate& value, WireWriter& writer) {
    // The numbers match those of the record itself, but each value sits one level deeper: field
    // 102 is an int32 in TrackableUserData and here a message whose field 1 is that int32.
    WriteEnvelope(writer, 1, value.Tag);
    WriteEnvelope(writer, 2, value.Permission);
    WriteEnvelope(writer, 3, value.RegisterTime);
    WriteEnvelope(writer, 101, value.Name);
    WriteEnvelope(writer, 102, value.GemCash);
    WriteEnvelope(writer, 103, value.GemEvent);
    WriteEnvelope(writer, 201, value.FateLevel);
}

// A property listed twice is no error here: the second envelope is read over the first and the
// later value wins. Dictionary change lists differ, as a repeated key there fails the read.
void ProtoContract<Model::TrackableUserDataTrackerSurrogate>::Read(Model::TrackableUserDataTrackerSurrogate& value,
                                                                   WireReader& reader) {
    ForEachField(reader, [&](const Tag& tag) {
        switch (tag.Field) {
            case 1:
                ReadEnvelope(tag, reader, value.Tag);
                return true;
            case 2:
                ReadEnvelope(tag, reader, value.Permission);
                return true;
            case 3:
                ReadEnvelope(tag, reader, value.RegisterTime);
                return true;
            case 101:
                // Name can be null, so three cases exist: no envelope is no change, an envelope
                // without a value is a change to null, and one with a value is a change to that
                // text.
                ReadEnvelope(tag, reader, value.Name);
                return true;
            case 102:
                ReadEnvelope(tag, reader, value.GemCash);
                return true;
            case 103:
                ReadEnvelope(tag, reader, value.GemEvent);
                return true;
            case 201:
                ReadEnvelope(tag, reader, value.FateLevel);
                return true;
            default:
                return false;
        }
    });
}

void ProtoContract<Model::TrackableUserStatisticsTrackerSurrogate>::Write(
    const Model::TrackableUserStatisticsTrackerSurrogate& value, WireWriter& writer) {
    // Uses the same numbers as the statistics record, wrapped in envelopes as for the user record.
    WriteEnvelope(writer, 1, value.PlayCount);
    WriteEnvelope(writer, 2, value.HardestCleared);
    WriteEnvelope(writer, 201, value.FateExp);
    WriteEnvelope(writer, 202, value.DailyExpEarnCount);
    WriteEnvelope(writer, 203, value.ExpEarnDate);
}

void ProtoContract<Model::TrackableUserStatisticsTrackerSurrogate>::Read(
    Model::TrackableUserStatisticsTrackerSurrogate& value, WireReader& reader) {
    ForEachField(reader, [&](const Tag& tag) {
        switch (tag.Field) {
            case 1:
                ReadEnvelope(tag, reader, value.PlayCount);
                return true;
            case 2:
                ReadEnvelope(tag, reader, value.HardestCleared);
                return true;
            case 201:
                ReadEnvelope(tag, reader, value.FateExp);
                return true;
            case 202:
                ReadEnvelope(tag, reader, value.DailyExpEarnCount);
                return true;
            case 203:
                ReadEnvelope(tag, reader, value.ExpEarnDate);
                return true;
            default:
                return false;
        }
    });
}

void ProtoContract<TrackablePocoTracker<Model::IUserData>>::Write(const TrackablePocoTracker<Model::IUserData>& value,
                                                                  WireWriter& writer) {
    // The object Convert returns is a temporary that lives until the end of this statement, which
    // covers the whole write.
    proto::WriteBody(writer, *Model::TrackableUserDataTrackerSurrogate::Convert(&value));
}

void ProtoContract<TrackablePocoTracker<Model::IUserData>>::Read(TrackablePocoTracker<Model::IUserData>& value,
                                                                 WireReader& reader) {
    // The tracker's present changes are the starting point: one holding changes to Name and
    // GemCash that reads a message with only GemCash ends up with both, GemCash having the new
    // value.
    proto::ReadTrackerThroughSurrogate(value, reader);
}

void ProtoContract<TrackablePocoTracker<Model::IUserStatistics>>::Write(
    const TrackablePocoTracker<Model::IUserStatistics>& value, WireWriter& writer) {
    proto::WriteBody(writer, *Model::TrackableUserStatisticsTrackerSurrogate::Convert(&value));
}

void ProtoContract<TrackablePocoTracker<Model::IUserStatistics>>::Read(
    TrackablePocoTracker<Model::IUserStatistics>& value, WireReader& reader) {
    proto::ReadTrackerThroughSurrogate(value, reader);
}

void ProtoContract<Model::TrackableUserContextTracker>::Write(const Model::TrackableUserContextTracker& value,
                                                              WireWriter& writer) {
    // Part numbers are the same as in the snapshot, but the payload differs: a dictionary part is
    // a single message holding a change list here, and one field occurrence per entry there.
    WritePartTracker(writer, 1, value.UserTracker);
    WritePartTracker(writer, 2, value.StatisticsTracker);
    WritePartTracker(writer, 11, value.CharactersTracker);
    WritePartTracker(writer, 12, value.ScenariosTracker);
    WritePartTracker(writer, 101, value.PaymentTypeTransactionCountTracker);
    WritePartTracker(writer, 102, value.PackageProductStateTracker);
    WritePartTracker(writer, 103, value.RewardedAdsTracker);
    WritePartTracker(writer, 104, value.SubscriptionsTracker);
    WritePartTracker(writer, 1001, value.PlayLogsTracker);
}

// Slots are passed by reference because ReadPartTracker may put a different tracker in them, so a
// tracker pointer taken from value before the read may no longer be the current one.
void ProtoContract<Model::TrackableUserContextTracker>::Read(Model::TrackableUserContextTracker& value,
                                                             WireReader& reader) {
    ForEachField(reader, [&](const Tag& tag) {
        switch (tag.Field) {
            case 1:
                ReadPartTracker(tag, reader, value.UserTracker);
                return true;
            case 2:
                ReadPartTracker(tag, reader, value.StatisticsTracker);
                return true;
            case 11:
                // If this field occurs twice, both change lists end up in one tracker, and a key
                // listed in both fails the read. The same holds for the other dictionary parts.
                ReadPartTracker(tag, reader, value.CharactersTracker);
                return true;
            case 12:
                ReadPartTracker(tag, reader, value.ScenariosTracker);
                return true;
            case 101:
                ReadPartTracker(tag, reader, value.PaymentTypeTransactionCountTracker);
                return true;
            case 102:
                ReadPartTracker(tag, reader, value.PackageProductStateTracker);
                return true;
            case 103:
                ReadPartTracker(tag, reader, value.RewardedAdsTracker);
                return true;
            case 104:
                ReadPartTracker(tag, reader, value.SubscriptionsTracker);
                return true;
            case 1001:
                ReadPartTracker(tag, reader, value.PlayLogsTracker);
                return true;
            default:
                return false;
        }
    });
}

}  // namespace qel
