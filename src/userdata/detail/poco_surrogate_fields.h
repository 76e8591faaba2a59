#pragma once

// The declared field table of a record-tracker surrogate: each envelope member of the surrogate
// paired with the name of the record property it carries. One table drives both directions, so
// a property is named once:
//
//   static const PocoSurrogateFields<Surrogate, IUserData> fields{
//       TrackableUserData::PropertyList(),
//       {SurrogateField<&Surrogate::Tag>("Tag"), SurrogateField<&Surrogate::GemCash>("GemCash")},
//   };
//
// Changes are matched to fields by property name; a change of a name the table lacks is skipped.
// A name the record does not declare is a KeyNotFoundError when the table is built.

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "userdata/enveloped_object.h"
#include "userdata/trackable_poco_tracker.h"
#include "userdata/tracked_property.h"
#include "userdata/tracked_value.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

template <class Surrogate>
struct SurrogateFieldEntry {
    std::string_view Name;
    // Envelopes a change's new value into the surrogate's member.
    void (*Read)(Surrogate& surrogate, const TrackedValue& value);
    // The member's value as a tracked value; nullopt when the envelope is absent.
    std::optional<TrackedValue> (*Write)(const Surrogate& surrogate);
};

template <class Member>
struct EnvelopeMember;

template <class Surrogate, class T>
struct EnvelopeMember<std::optional<EnvelopedObject<T>> Surrogate::*> {
    using Owner = Surrogate;
    using Value = T;
};

// One field of the table: the surrogate member Slot (an optional envelope) and its property name.
template <auto Slot>
SurrogateFieldEntry<typename EnvelopeMember<decltype(Slot)>::Owner> SurrogateField(std::string_view name) {
    using Member = EnvelopeMember<decltype(Slot)>;
    using Surrogate = typename Member::Owner;
    using T = typename Member::Value;
    return {
        name,
        [](Surrogate& surrogate, const TrackedValue& value) { surrogate.*Slot = EnvelopedObject<T>{value.As<T>()}; },
        [](const Surrogate& surrogate) -> std::optional<TrackedValue> {
            const auto& slot = surrogate.*Slot;
            if (!slot) return std::nullopt;
            return TrackedValue(slot->Value);
        },
    };
}

template <class Surrogate, class Interface>
class PocoSurrogateFields {
  public:
    using Tracker = TrackablePocoTracker<Interface>;
    using Entry = SurrogateFieldEntry<Surrogate>;

    PocoSurrogateFields(const TrackedPropertyTable<Interface>& properties, std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries) _fields.push_back({entry, &properties.At(entry.Name)});
    }
    PocoSurrogateFields(const PocoSurrogateFields&) = delete;
    PocoSurrogateFields& operator=(const PocoSurrogateFields&) = delete;

    // The new value of every change the table names, into the surrogate.
    void Read(const Tracker& tracker, Surrogate& surrogate) const {
        for (const auto& [property, change] : tracker.ChangeMap)
            for (const Field& field : _fields)
                if (property->Name() == field.Envelope.Name) {
                    field.Envelope.Read(surrogate, change.NewValue);
                    break;
                }
    }

    // A change with a null old value per present envelope, in table order.
    void Fill(const Surrogate& surrogate, Tracker& tracker) const {
        for (const Field& field : _fields)
            if (auto value = field.Envelope.Write(surrogate))
                tracker.ChangeMap.Set(field.Property, {TrackedValue(), std::move(*value)});
    }

  private:
    struct Field {
        Entry Envelope;
        const TrackedProperty* Property;
    };
    std::vector<Field> _fields;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
