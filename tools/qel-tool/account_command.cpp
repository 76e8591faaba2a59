// qel-tool account decode|encode: an account snapshot or change set between its bytes (Base64,
// or hex with --hex) and a readable JSON form that encodes back to the same bytes.
//
//   qel-tool account decode snapshot [--hex] [DATA|-]    JSON on standard output
//   qel-tool account decode changes [--hex] [DATA|-]
//   qel-tool account encode [--hex] [FILE|-]             Base64 (or hex) of the JSON's bytes
//
// Dictionaries are arrays of {"Key", "Value"} in enumeration order (the order is part of the
// bytes), a null record is null, texts keep null apart from "", date-times are ISO texts with
// seven fraction digits. In a change set a record property is present exactly when it changed.

#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/base64.h"
#include "base/date_time.h"
#include "base/errors.h"
#include "byte_text.h"
#include "command.h"
#include "core/enum_names.h"
#include "platform/json/json.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_context_tracker.h"
#include "userdata/trackable_user_data_tracker_surrogate.h"
#include "userdata/trackable_user_statistics_tracker_surrogate.h"
#include "userdata/user_context_io.h"

namespace qel::tool {
namespace {

namespace Model = Vrel::PellanSupport::GameCommon::Model;
using platform::json::Json;
using Vrel::UserContextIO;

// Bad JSON content, with the path of the value at fault.
class AccountJsonError : public Error {
  public:
    // Joins path and message into one text, such as "$.PlayLogs[2].Key: expected an integer".
    // Encode prints it after the command's prefix, so the path is what leads the user to the value
    // at fault.
    AccountJsonError(const std::string& path, const std::string& what) : Error(path + ": " + what) {}
};

// --- bytes as text ---

std::string Trim(std::string text) {
    // For "  ab\n", first is 2 and the last kept character is at 3, so the length is 3 - 2 + 1 = 2
    // and "ab" remains.
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but white space has no first character to keep. Without this return, substr
    // would be given npos as its start and throw.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// --- model to JSON ---

Json Text(const std::optional<std::string>& value) {
    // An absent text becomes JSON null and an empty one stays "". Node::Text makes the same
    // distinction on the way back.
    return value ? Json(*value) : Json(nullptr);
}

// Drops the kind before formatting, so the text depends on the clock reading alone. Node::Time
// reads such a text back.
Json Time(DateTime value) {
    return DateTime::SpecifyKind(value, DateTimeKind::Unspecified).ToIsoString();
}

// --- the fields of the user and statistics records ---

// One field: its JSON name, the record's getter and setter, and the envelope that carries a change of it.
template <class Record, class Changes, class T, class Got>
struct Field {
    using Value = T;
    // Also the key that FieldNames hands to OnlyMembers, so renaming it changes which JSON files
    // encode accepts.
    const char* name;
    // Got is a parameter of its own because a getter may return a reference while the setter takes
    // a plain value.
    Got (Record::*get)() const;
    // T is deduced here and again from the envelope below, so an entry whose setter and envelope
    // disagree on the type does not compile.
    void (Record::*set)(T);
    std::optional<Model::EnvelopedObject<T>> Changes::*envelope;
};

using UserRecord = Model::TrackableUserData;
using UserChanges = Model::TrackableUserDataTrackerSurrogate;
using StatisticsRecord = Model::TrackableUserStatistics;
using StatisticsChanges = Model::TrackableUserStatisticsTrackerSurrogate;

// In the order the JSON lists them.
const auto kUserFields = std::tuple{
    Field{"Tag", &UserRecord::Tag, &UserRecord::SetTag, &UserChanges::Tag},
    Field{"Permission", &UserRecord::Permission, &UserRecord::SetPermission, &UserChanges::Permission},
    Field{"RegisterTime", &UserRecord::RegisterTime, &UserRecord::SetRegisterTime, &UserChanges::RegisterTime},
    Field{"Name", &UserRecord::Name, &UserRecord::SetName, &UserChanges::Name},
    Field{"GemCash", &UserRecord::GemCash, &UserRecord::SetGemCash, &UserChanges::GemCash},
    Field{"GemEvent", &UserRecord::GemEvent, &UserRecord::SetGemEvent, &UserChanges::GemEvent},
    Field{"FateLevel", &UserRecord::FateLevel, &UserRecord::SetFateLevel, &UserChanges::FateLevel},
};
// Both directions run off these tables: FieldsJson and ChangedFieldsJson write from them,
// ReadFields and ReadChangedFields read by them. A new entry is therefore picked up everywhere at
// once, and it also becomes mandatory in a snapshot, so JSON written before the entry existed no
// longer encodes.
const auto kStatisticsFields = std::tuple{
    Field{"PlayCount", &StatisticsRecord::PlayCount, &StatisticsRecord::SetPlayCount, &StatisticsChanges::PlayCount},
    Field{"HardestCleared", &StatisticsRecord::HardestCleared, &StatisticsRecord::SetHardestCleared,
          &StatisticsChanges::HardestCleared},
    Field{"FateExp", &StatisticsRecord::FateExp, &StatisticsRecord::SetFateExp, &StatisticsChanges::FateExp},
    Field{"DailyExpEarnCount", &StatisticsRecord::DailyExpEarnCount, &StatisticsRecord::SetDailyExpEarnCount,
          &StatisticsChanges::DailyExpEarnCount},
    Field{"ExpEarnDate", &StatisticsRecord::ExpEarnDate, &StatisticsRecord::SetExpEarnDate,
          &StatisticsChanges::ExpEarnDate},
};

// Works on any tuple; the dictionary table goes through it as well as the two field tables.
template <class Fields, class F>
void ForEachField(const Fields& fields, F&& visit) {
    // The fold over the comma operator visits the entries from left to right, so the table's order
    // is the order of writing, of reading and of the first error found. The visitor is
    // instantiated for each entry's own type, which is why callers pass generic lambdas.
    std::apply([&](const auto&... field) { (visit(field), ...); }, fields);
}

// The views point at the string literals in the table, which live as long as the program, so the
// result may outlive the call.
template <class Fields>
std::vector<std::string_view> FieldNames(const Fields& fields) {
    std::vector<std::string_view> names;
    ForEachField(fields, [&](const auto& field) { names.emplace_back(field.name); });
    return names;
}

// Picks the JSON form by the field's type. ReadField has the same branches in the same order, and
// a new kind of field needs a branch in both.
template <class T>
Json FieldJson(const T& value) {
    if constexpr (std::is_same_v<T, DateTime>) {
        return Time(value);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return Text(value);
    } else if constexpr (std::is_enum_v<T>) {
        // Enumerations are written by name, and Node::Enum accepts nothing but a text for them.
        return EnumToString(value);
    } else {
        // What is left are the integers, which become JSON numbers as they are.
        return value;
    }
}

// Calls each getter in the table, so every field appears even when it holds its default.
// ReadFields relies on that and treats a missing one as an error.
template <class Record, class Fields>
Json FieldsJson(const Record& record, const Fields& fields) {
    Json json = Json::object();
    ForEachField(fields, [&](const auto& field) { json[field.name] = FieldJson((record.*field.get)()); });
    return json;
}

// Only the fields that changed.
template <class Changes, class Fields>
Json ChangedFieldsJson(const Changes& changes, const Fields& fields) {
    // An empty envelope means "not changed" and leaves the member out. A field changed to null
    // still has an envelope and is written as null, so the two cases stay apart.
    Json json = Json::object();
    ForEachField(fields, [&](const auto& field) {
        if (const auto& envelope = changes.*field.envelope) json[field.name] = FieldJson(envelope->Value);
    });
    return json;
}

// --- the dictionaries of an account ---

// One dictionary: its JSON name in a snapshot and in a change set, the context's getter and setter,
// and its tracker in a change set.
template <class K, class V>
struct DictionaryPart {
    using Key = K;
    using Value = V;
    // The name is used in a snapshot and trackerName in a change set, for instance "PlayLogs" and
    // "PlayLogsTracker". FormMembers chooses between them by its flag, and the readers and writers
    // must use the matching one.
    const char* name;
    const char* trackerName;
    // The pointer returned may be null; DictionaryJson writes that as null, apart from an empty
    // dictionary.
    const std::shared_ptr<TrackableDictionary<K, V>>& (Model::TrackableUserContext::*get)() const;
    void (Model::TrackableUserContext::*set)(std::shared_ptr<TrackableDictionary<K, V>>);
    std::shared_ptr<TrackableDictionaryTracker<K, V>> Model::TrackableUserContextTracker::*tracker;
};

using Context = Model::TrackableUserContext;
using ContextChanges = Model::TrackableUserContextTracker;

// In the order the JSON lists them.
const auto kDictionaries = std::tuple{
    DictionaryPart{"Characters", "CharactersTracker", &Context::Characters, &Context::SetCharacters,
                   &ContextChanges::CharactersTracker},
    DictionaryPart{"Scenarios", "ScenariosTracker", &Context::Scenarios, &Context::SetScenarios,
                   &ContextChanges::ScenariosTracker},
    DictionaryPart{"PaymentTypeTransactionCount", "PaymentTypeTransactionCountTracker",
                   &Context::PaymentTypeTransactionCount, &Context::SetPaymentTypeTransactionCount,
                   &ContextChanges::PaymentTypeTransactionCountTracker},
    DictionaryPart{"PackageProductState", "PackageProductStateTracker", &Context::PackageProductState,
                   &Context::SetPackageProductState, &ContextChanges::PackageProductStateTracker},
    DictionaryPart{"RewardedAds", "RewardedAdsTracker", &Context::RewardedAds, &Context::SetRewardedAds,
                   &ContextChanges::RewardedAdsTracker},
    DictionaryPart{"Subscriptions", "SubscriptionsTracker", &Context::Subscriptions, &Context::SetSubscriptions,
                   &ContextChanges::SubscriptionsTracker},
    DictionaryPart{"PlayLogs", "PlayLogsTracker", &Context::PlayLogs, &Context::SetPlayLogs,
                   &ContextChanges::PlayLogsTracker},
};

// The members of a form: "Form", its two records, then its dictionaries.
std::vector<std::string_view> FormMembers(std::string_view user, std::string_view statistics, bool changes) {
    // The complete list of top-level members for one form. "Form" has to be in it although Encode
    // has already read it, since OnlyMembers checks the whole root object.
    std::vector<std::string_view> names{"Form", user, statistics};
    ForEachField(kDictionaries, [&](const auto& part) { names.emplace_back(changes ? part.trackerName : part.name); });
    return names;
}

// Declared without a general body on purpose of the build: a dictionary whose record type has no
// specialization below cannot be built, rather than being written in some default form. ReadRecord
// works the same way and needs a matching specialization.
template <class R>
Json RecordJson(const std::shared_ptr<const R>& record);

template <>
Json RecordJson(const std::shared_ptr<const Model::UserCharacter>& record) {
    // The record contributes no members, but an empty object still tells a present record from a
    // null one.
    return record ? Json::object() : Json(nullptr);
}
template <>
Json RecordJson(const std::shared_ptr<const Model::UserScenario>& record) {
    return record ? Json{{"HardestCleared", record->HardestCleared}} : Json(nullptr);
}
template <>
Json RecordJson(const std::shared_ptr<const Model::UserRewardedAd>& record) {
    return record ? Json{{"Count", record->Count}, {"RewardedDay", Time(record->RewardedDay)}} : Json(nullptr);
}
template <>
Json RecordJson(const std::shared_ptr<const Model::UserSubscription>& record) {
    return record ? Json{{"DeferExpiration", record->DeferExpiration}, {"ExpiresAt", Time(record->ExpiresAt)}}
                  : Json(nullptr);
}
template <>
Json RecordJson(const std::shared_ptr<const Model::UserPlayLogData>& record) {
    // A null record has to leave before the members are read through the pointer.
    if (!record) return nullptr;
    return Json{{"EndingEventID", record->EndingEventID},
                {"Character", record->Character},
                {"Scenario", record->Scenario},
                {"Difficulty", record->Difficulty},
                {"IsGiveup", record->IsGiveup}};
}

// Dictionary values are either plain uint64_t counters or shared pointers to records. Counters
// have no null state, so they bypass RecordJson.
template <class V>
Json ValueJson(const V& value) {
    if constexpr (std::is_same_v<V, uint64_t>) {
        return value;
    } else {
        return RecordJson(value);
    }
}

template <class K, class V>
Json DictionaryJson(const TrackableDictionary<K, V>* dictionary) {
    // A missing dictionary gives null and an empty one gives []. ReadDictionary keeps the two
    // apart when encoding.
    if (dictionary == nullptr) return nullptr;
    Json entries = Json::array();
    for (const auto& [key, value] : *dictionary) entries.push_back(Json{{"Key", key}, {"Value", ValueJson(value)}});
    return entries;
}

// Missing records are written as explicit nulls instead of being left out, because ReadSnapshot
// fetches every member with At and fails on an absent one.
Json SnapshotJson(const Model::TrackableUserContext& uc) {
    Json json{{"Form", "Snapshot"}};
    json["User"] = uc.User() ? FieldsJson(*uc.User(), kUserFields) : Json(nullptr);
    json["Statistics"] = uc.Statistics() ? FieldsJson(*uc.Statistics(), kStatisticsFields) : Json(nullptr);
    ForEachField(kDictionaries, [&](const auto& part) { json[part.name] = DictionaryJson((uc.*part.get)().get()); });
    return json;
}

// Lists the operation, the key and, where there is one, the new value of each change. The old
// value is not written, and ReadChangeList fills that place with a default.
template <class K, class V>
Json ChangeListJson(const std::shared_ptr<TrackableDictionaryTracker<K, V>>& tracker) {
    if (!tracker) return nullptr;
    Json changes = Json::array();
    for (const auto& [key, change] : tracker->ChangeMap) {
        Json item{{"Operation", EnumToString(change.Operation)}, {"Key", key}};
        if constexpr (std::is_same_v<V, uint64_t>) {
            // A counter's new value of 0 is left out. The reader takes a missing NewValue as V{},
            // which is 0 again, so nothing is lost.
            if (change.NewValue != 0) item["NewValue"] = change.NewValue;
        } else {
            // The same rule for records: a null new value is left out and comes back as a null
            // pointer.
            if (change.NewValue) item["NewValue"] = RecordJson(change.NewValue);
        }
        changes.push_back(std::move(item));
    }
    return changes;
}

Json ChangesJson(const Model::TrackableUserContextTracker& tracker) {
    Json json{{"Form", "Changes"}};
    // The tracker is turned into its surrogate first, since the envelopes that the field table
    // points at are members of the surrogate. A missing tracker stays null, which differs from {}:
    // a tracker that records no change of these fields.
    json["UserTracker"] = tracker.UserTracker
                              ? ChangedFieldsJson(*UserChanges::Convert(tracker.UserTracker.get()), kUserFields)
                              : Json(nullptr);
    json["StatisticsTracker"] =
        tracker.StatisticsTracker
            ? ChangedFieldsJson(*StatisticsChanges::Convert(tracker.StatisticsTracker.get()), kStatisticsFields)
            : Json(nullptr);
    ForEachField(kDictionaries,
                 [&](const auto& part) { json[part.trackerName] = ChangeListJson(tracker.*part.tracker); });
    return json;
}

// --- JSON to model ---

// A JSON value with the path it was reached by, for error texts.
struct Node {
    // Held by reference, so the parsed document must outlive every Node made from it. At and Find
    // return nodes that refer into the same document, not to copies.
    const Json& json;
    std::string path;

    // Being noreturn, it can end functions such as Integer without a return statement after it.
    [[noreturn]] void Fail(const std::string& what) const { throw AccountJsonError(path, what); }

    bool IsNull() const { return json.is_null(); }

    // At, Find and OnlyMembers all go through this check, so a value of the wrong kind is reported
    // as such before any member is looked up.
    const Json& Object() const {
        if (!json.is_object()) Fail("expected an object");
        return json;
    }
    const Json& Array() const {
        if (!json.is_array()) Fail("expected an array");
        return json;
    }
    // A member that must be there.
    Node At(const char* name) const {
        // A missing member is reported at the path of the object that should hold it; the node
        // returned carries the longer path. From "$.User", At("Tag") gives "$.User.Tag".
        const Json& object = Object();
        const auto it = object.find(name);
        if (it == object.end()) Fail(std::string("the member \"") + name + "\" is missing");
        return {*it, path + "." + name};
    }
    // For members that may be absent. Absence gives nullopt, while a member that is there with the
    // value null gives a node whose IsNull is true.
    std::optional<Node> Find(const char* name) const {
        const Json& object = Object();
        const auto it = object.find(name);
        if (it == object.end()) return std::nullopt;
        return Node{*it, path + "." + name};
    }
    // Every member must be one of names.
    void OnlyMembers(std::initializer_list<std::string_view> names) const {
        // Lets callers pass a braced list, including the empty {} for a record without members.
        // The list lives until the call returns, so the span over it stays valid.
        OnlyMembers(std::span<const std::string_view>(names.begin(), names.size()));
    }
    void OnlyMembers(std::span<const std::string_view> names) const {
        // Callers run this before they fetch members, so a misspelt name is reported as unknown
        // and not as the correct name being missing.
        for (const auto& [key, value] : Object().items()) {
            bool known = false;
            for (std::string_view name : names) known = known || key == name;
            if (!known) Fail("unknown member \"" + key + "\"");
        }
    }

    // Reads a JSON integer into T without wrapping. A number with a fraction part or exponent is
    // stored as floating point, so 1.0 is refused as well.
    template <class T>
    T Integer() const {
        if (!json.is_number_integer()) Fail("expected an integer");
        if constexpr (std::is_unsigned_v<T>) {
            // A negative number is not stored as unsigned, so -1 fails the first test and falls
            // through to the range error.
            if (json.is_number_unsigned() && json.get<uint64_t>() <= std::numeric_limits<T>::max())
                return static_cast<T>(json.get<uint64_t>());
        } else {
            // A value above the int64_t range would wrap here: 18446744073709551615 becomes -1,
            // which fits an int32_t. The unsigned comparison below therefore has to pass before
            // the signed value is looked at. It also stops 3000000000 for an int32_t, as that
            // exceeds 2147483647, while -5 skips it and is judged by the signed range alone.
            const auto value = json.get<int64_t>();
            if (!json.is_number_unsigned() ||
                json.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max()))
                if (value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max())
                    return static_cast<T>(value);
        }
        Fail("the integer is out of range");
    }
    bool Bool() const {
        if (!json.is_boolean()) Fail("expected true or false");
        return json.get<bool>();
    }
    // Null is a legal value here and gives nullopt; callers such as Encode must handle it.
    std::optional<std::string> Text() const {
        if (json.is_null()) return std::nullopt;
        if (!json.is_string()) Fail("expected a text or null");
        return json.get<std::string>();
    }
    DateTime Time() const {
        if (!json.is_string()) Fail("expected a date-time text");
        const auto value = DateTime::TryParseIsoString(json.get<std::string>());
        if (!value) Fail("\"" + json.get<std::string>() + "\" is no date-time (yyyy-MM-ddTHH:mm:ss.fffffff)");
        return *value;
    }
    // Refuses numbers outright, and also a text that parses to a value for which EnumName finds no
    // name.
    template <NamedEnum E>
    E Enum() const {
        if (!json.is_string()) Fail("expected a member name");
        const auto value = TryParseEnum<E>(json.get<std::string>());
        if (!value || !EnumName(*value))
            Fail("\"" + json.get<std::string>() + "\" is no member of " + std::string(EnumTypeNameOf<E>()));
        return *value;
    }
};

// T comes from the field table, not from the JSON, so the value must match the type the setter
// expects; nothing is converted between kinds.
template <class T>
T ReadField(const Node& node) {
    if constexpr (std::is_same_v<T, DateTime>) {
        return node.Time();
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return node.Text();
    } else if constexpr (std::is_enum_v<T>) {
        return node.template Enum<T>();
    } else {
        return node.template Integer<T>();
    }
}

// Every field must be there, and nothing else.
template <class Record, class Fields>
void ReadFields(const Node& node, Record& record, const Fields& fields) {
    // Checking for strangers first and then fetching each field with At makes the member set
    // exact: together the two steps leave neither extras nor gaps.
    node.OnlyMembers(FieldNames(fields));
    ForEachField(fields, [&](const auto& field) {
        using T = typename std::remove_cvref_t<decltype(field)>::Value;
        (record.*field.set)(ReadField<T>(node.At(field.name)));
    });
}

// A field that is there changed.
template <class Changes, class Fields>
void ReadChangedFields(const Node& node, Changes& changes, const Fields& fields) {
    // Unknown names still fail here. Without this check a misspelt field would simply count as
    // unchanged, and the change would be lost silently.
    node.OnlyMembers(FieldNames(fields));
    ForEachField(fields, [&](const auto& field) {
        using T = typename std::remove_cvref_t<decltype(field)>::Value;
        // Presence alone makes the envelope. A member with the value 0 or, for a text, null is a
        // change to that value.
        if (const auto member = node.Find(field.name))
            changes.*field.envelope = Model::EnvelopedObject<T>{ReadField<T>(*member)};
    });
}

// R appears in the return type alone, so it cannot be deduced from the argument and callers have
// to name it, as ReadValue does.
template <class R>
std::shared_ptr<const R> ReadRecord(const Node& node);

template <>
std::shared_ptr<const Model::UserCharacter> ReadRecord(const Node& node) {
    if (node.IsNull()) return nullptr;
    // The object must be empty, matching what RecordJson writes for this type.
    node.OnlyMembers({});
    return std::make_shared<Model::UserCharacter>();
}
template <>
std::shared_ptr<const Model::UserScenario> ReadRecord(const Node& node) {
    if (node.IsNull()) return nullptr;
    node.OnlyMembers({"HardestCleared"});
    // The first constructor argument has no counterpart in the JSON and is always 0 here.
    return std::make_shared<Model::UserScenario>(0, node.At("HardestCleared").Integer<int32_t>());
}
template <>
std::shared_ptr<const Model::UserRewardedAd> ReadRecord(const Node& node) {
    if (node.IsNull()) return nullptr;
    node.OnlyMembers({"Count", "RewardedDay"});
    // The two members are read as function arguments, whose order of evaluation is not fixed. If
    // both are faulty, either may be the one reported.
    return std::make_shared<Model::UserRewardedAd>(node.At("Count").Integer<int32_t>(), node.At("RewardedDay").Time());
}
template <>
std::shared_ptr<const Model::UserSubscription> ReadRecord(const Node& node) {
    if (node.IsNull()) return nullptr;
    node.OnlyMembers({"DeferExpiration", "ExpiresAt"});
    return std::make_shared<Model::UserSubscription>(node.At("DeferExpiration").Integer<int32_t>(),
                                                     node.At("ExpiresAt").Time());
}
template <>
std::shared_ptr<const Model::UserPlayLogData> ReadRecord(const Node& node) {
    if (node.IsNull()) return nullptr;
    // Must list the same names as the RecordJson specialization for this type, or decoded output
    // could not be encoded again.
    node.OnlyMembers({"EndingEventID", "Character", "Scenario", "Difficulty", "IsGiveup"});
    return std::make_shared<Model::UserPlayLogData>(
        node.At("EndingEventID").Integer<int32_t>(), node.At("Character").Integer<int32_t>(),
        node.At("Scenario").Integer<int32_t>(), node.At("Difficulty").Integer<int32_t>(), node.At("IsGiveup").Bool());
}

template <class V>
V ReadValue(const Node& node) {
    if constexpr (std::is_same_v<V, uint64_t>) {
        return node.Integer<uint64_t>();
    } else {
        // The dictionaries hold pointers to const records, so element_type is const. ReadRecord is
        // specialized on the plain type, hence the const is removed first.
        return ReadRecord<std::remove_const_t<typename V::element_type>>(node);
    }
}

template <class K, class V>
std::shared_ptr<TrackableDictionary<K, V>> ReadDictionary(const Node& node) {
    // Null gives no dictionary at all, while [] goes on and gives an empty one.
    if (node.IsNull()) return nullptr;
    auto dictionary = std::make_shared<TrackableDictionary<K, V>>();
    const Json& items = node.Array();
    for (size_t i = 0; i < items.size(); ++i) {
        // Puts the index in the path, so a fault in the third entry of "$.Scenarios" is reported
        // below "$.Scenarios[2]".
        const Node item{items[i], node.path + "[" + std::to_string(i) + "]"};
        item.OnlyMembers({"Key", "Value"});
        const K key = item.At("Key").template Integer<K>();
        // Tested before Add so that the error carries the path of the second entry with that key.
        // Entries are added in array order, which sets the dictionary's order.
        if (dictionary->ContainsKey(key)) item.Fail("the key " + std::to_string(key) + " is listed twice");
        dictionary->Add(key, ReadValue<V>(item.At("Value")));
    }
    return dictionary;
}

std::shared_ptr<Model::TrackableUserContext> ReadSnapshot(const Node& root) {
    // The change-set names are unknown here. A document whose "Form" does not fit its members is
    // thus refused at the first member with the wrong name.
    root.OnlyMembers(FormMembers("User", "Statistics", /*changes=*/false));
    auto uc = std::make_shared<Model::TrackableUserContext>();
    const Node user = root.At("User");
    if (user.IsNull()) {
        // A new context already holds a user and a statistics record, which the other branches
        // fill in place. A null in the JSON therefore has to take the record away explicitly.
        uc->SetUser(nullptr);
    } else {
        ReadFields(user, *uc->User(), kUserFields);
    }
    const Node statistics = root.At("Statistics");
    if (statistics.IsNull()) {
        uc->SetStatistics(nullptr);
    } else {
        ReadFields(statistics, *uc->Statistics(), kStatisticsFields);
    }
    // Every dictionary is assigned, null ones too, so nothing of the new context's initial
    // dictionaries remains.
    ForEachField(kDictionaries, [&](const auto& part) {
        using Part = std::remove_cvref_t<decltype(part)>;
        ((*uc).*part.set)(ReadDictionary<typename Part::Key, typename Part::Value>(root.At(part.name)));
    });
    return uc;
}

template <class K, class V>
std::shared_ptr<TrackableDictionaryTracker<K, V>> ReadChangeList(const Node& node) {
    // Null means that no tracker exists for this dictionary, and [] means a tracker without
    // changes.
    if (node.IsNull()) return nullptr;
    auto tracker = std::make_shared<TrackableDictionaryTracker<K, V>>();
    const Json& items = node.Array();
    for (size_t i = 0; i < items.size(); ++i) {
        const Node item{items[i], node.path + "[" + std::to_string(i) + "]"};
        item.OnlyMembers({"Operation", "Key", "NewValue"});
        const K key = item.At("Key").template Integer<K>();
        // ChangeMap holds one change per key, so several steps on the same key cannot be expressed
        // as several entries.
        if (tracker->ChangeMap.ContainsKey(key)) item.Fail("the key " + std::to_string(key) + " is listed twice");
        const auto value = item.Find("NewValue");
        // The V{} in the middle is the old value, which the JSON does not carry. A missing
        // NewValue gives V{} too: 0 for a counter, null for a record.
        tracker->ChangeMap.Add(key, {item.At("Operation").template Enum<TrackableDictionaryOperation>(), V{},
                                     value ? ReadValue<V>(*value) : V{}});
    }
    return tracker;
}

std::shared_ptr<Model::TrackableUserContextTracker> ReadChanges(const Node& root) {
    root.OnlyMembers(FormMembers("UserTracker", "StatisticsTracker", /*changes=*/true));
    auto tracker = std::make_shared<Model::TrackableUserContextTracker>();
    const Node user = root.At("UserTracker");
    if (user.IsNull()) {
        // Assigned explicitly so that the result does not depend on what a new tracker starts
        // with.
        tracker->UserTracker = nullptr;
    } else {
        UserChanges changes;
        // The surrogate is filled first because its envelopes can say "unchanged" for a single
        // field. Convert then builds the tracker from it, the reverse of the step in ChangesJson.
        ReadChangedFields(user, changes, kUserFields);
        tracker->UserTracker = UserChanges::Convert(&changes);
    }
    const Node statistics = root.At("StatisticsTracker");
    if (statistics.IsNull()) {
        tracker->StatisticsTracker = nullptr;
    } else {
        StatisticsChanges changes;
        ReadChangedFields(statistics, changes, kStatisticsFields);
        tracker->StatisticsTracker = StatisticsChanges::Convert(&changes);
    }
    // Each part's key and value types select the reader, so one generic lambda serves counters and
    // records alike.
    ForEachField(kDictionaries, [&](const auto& part) {
        using Part = std::remove_cvref_t<decltype(part)>;
        (*tracker).*part.tracker = ReadChangeList<typename Part::Key, typename Part::Value>(root.At(part.trackerName));
    });
    return tracker;
}

// --- the command ---

constexpr const char* kUsage = "account decode snapshot|changes [--hex] [DATA|-] | account encode [--hex] [FILE|-]";

// Goes to the error stream, which keeps standard output free for data when the command is used in
// a pipe.
int Usage(CommandContext& context) {
    context.err << "qel-tool account: usage: " << kUsage << "\n";
    return kExitBadInput;
}

struct Options {
    bool hex = false;
    std::optional<std::string> source;  // the data or file; standard input when none or "-"
};

// Reads the arguments from index from onwards; --hex may stand before or after the source. A
// second source gives nullopt, which RunAccount answers with the usage text.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, size_t from) {
    Options options;
    for (size_t i = from; i < args.size(); ++i) {
        if (args[i] == "--hex") {
            options.hex = true;
        } else if (!options.source) {
            options.source = args[i];
        } else {
            return std::nullopt;
        }
    }
    // Done after the loop so that "-" still takes the place of the source: "- x" is refused as two
    // sources. Afterwards an empty source stands for standard input.
    if (options.source == "-") options.source.reset();
    return options;
}

int Decode(CommandContext& context, bool changes, const Options& options) {
    // For decode, the argument is the data itself and not a file name, unlike encode. Trimming
    // removes the line end that piped input usually carries.
    const std::string text = Trim(options.source ? *options.source : ReadAll(context.in));
    std::optional<std::vector<uint8_t>> bytes = BytesFromText(text, options.hex);
    if (!bytes) {
        context.err << "qel-tool account: the input is not " << (options.hex ? "hex" : "Base64") << " text\n";
        return kExitBadInput;
    }
    Json json;
    // Holds the loaded model written out again, to be compared with the input below.
    std::vector<uint8_t> again;
    // Loading, conversion to JSON and writing back all happen before anything is printed, so a
    // failure in any of them leaves standard output empty.
    try {
        if (changes) {
            const auto tracker = UserContextIO::LoadTrackerFromBytes(*bytes);
            json = ChangesJson(*tracker);
            again = UserContextIO::SaveTrackerToBytes(*tracker);
        } else {
            const auto uc = UserContextIO::LoadFromBytes(*bytes);
            json = SnapshotJson(*uc);
            again = UserContextIO::SaveToBytes(uc.get());
        }
    } catch (const std::exception& error) {
        context.err << "qel-tool account: the bytes are no " << (changes ? "change set" : "snapshot") << ": "
                    << error.what() << "\n";
        return kExitBadInput;
    }
    // The JSON is printed even when the bytes differ. The note goes to the error stream and does
    // not change the exit code.
    context.out << platform::json::Dump(json, platform::json::Formatting::Indented) << "\n";
    // What the model skips or writes differently (unknown fields, other field orders, missing
    // parts) cannot come back from the JSON; say so rather than promise a round trip.
    if (again != *bytes)
        context.err << "qel-tool account: note: the input is not in the form this model writes; encoding the JSON "
                       "gives other bytes\n";
    // The stream's state shows whether the writing failed, for instance on a closed pipe, and
    // turns that into a failing exit code.
    return context.out ? kExitOk : kExitFailed;
}

int Encode(CommandContext& context, const Options& options) {
    const std::optional<std::string> text = ReadFileOrInput(context, options.source, "account");
    // No text means it could not be read, which counts as bad input.
    if (!text) return kExitBadInput;
    std::vector<uint8_t> bytes;
    try {
        const Json json = platform::json::Parse(*text);
        // "$" is the root of all paths in the error messages. The node refers to json above, so
        // both stay in this scope while the model is built.
        const Node root{json, "$"};
        // A null "Form" gives an empty optional, which equals neither name and ends in the same
        // error as a wrong text.
        const auto form = root.At("Form").Text();
        if (form == "Snapshot") {
            const auto uc = ReadSnapshot(root);
            bytes = UserContextIO::TypeModel().Serialize(*uc);
        } else if (form == "Changes") {
            // The tracker made by ReadChanges is a temporary that lives until the end of this
            // statement, long enough for the bytes to be made from it.
            bytes = UserContextIO::SaveTrackerToBytes(*ReadChanges(root));
        } else {
            root.At("Form").Fail("expected \"Snapshot\" or \"Changes\"");
        }
    } catch (const std::exception& error) {
        context.err << "qel-tool account: " << error.what() << "\n";
        return kExitBadInput;
    }
    // Reached only after the whole document was read and serialized, so faulty JSON never produces
    // partial output.
    context.out << BytesToText(bytes, options.hex) << "\n";
    return context.out ? kExitOk : kExitFailed;
}

int RunAccount(CommandContext& context) {
    const auto& args = context.args;
    // The size is tested first, which makes args[0] and args[1] valid to read. "decode" without a
    // form, or with another word, falls through to the usage text.
    if (args.size() >= 2 && args[0] == "decode" && (args[1] == "snapshot" || args[1] == "changes")) {
        // Options start after the two words "decode snapshot"; for encode they start after one.
        const auto options = ParseOptions(args, 2);
        if (!options) return Usage(context);
        return Decode(context, args[1] == "changes", *options);
    }
    if (!args.empty() && args[0] == "encode") {
        const auto options = ParseOptions(args, 1);
        if (!options) return Usage(context);
        return Encode(context, *options);
    }
    return Usage(context);
}

// Constructed during static initialization, before main runs, which makes the command known
// without a call from elsewhere. kUsage is a constant expression and so is ready by then.
const CommandRegistration registration("account", kUsage, &RunAccount);

}  // namespace
}  // namespace qel::tool
