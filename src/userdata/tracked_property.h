#pragma once

// The descriptor of one property of a tracked record interface: its name and how to read and
// store it on a record. A record tracker keys its changes by descriptor, so there is exactly one
// descriptor per property: each record interface declares its properties once, in one
// TrackedPropertyTable kept for the life of the process, and every lookup goes through it.
//
//   const TrackedPropertyTable<IUserData>& UserDataProperties() {
//       static const TrackedPropertyTable<IUserData> table([](auto& t) {
//           t.template Add<std::optional<std::string>>("Tag", &IUserData::Tag, &IUserData::SetTag);
//           t.template Add<int32_t>("GemCash", &IUserData::GemCash, &IUserData::SetGemCash);
//       });
//       return table;
//   }
//
// Descriptors are compared by identity.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "core/detail/type_name.h"
#include "userdata/tracked_value.h"

namespace qel {

template <class T>
class TrackedPropertyTable;

class TrackedProperty {
  public:
    TrackedProperty(const TrackedProperty&) = delete;
    TrackedProperty& operator=(const TrackedProperty&) = delete;

    const std::string& Name() const { return _name; }
    // The record interface that declares the property.
    std::type_index RecordType() const { return _recordType; }

    // Stores the value through the property's setter. InvalidCastError when the record is not of
    // the declaring interface or the value is of another type than the property's.
    template <class T>
    void SetValue(T& record, const TrackedValue& value) const {
        CheckRecord(typeid(T));
        _set(&record, value);
    }

    template <class T>
    TrackedValue GetValue(const T& record) const {
        CheckRecord(typeid(T));
        return _get(&record);
    }

  private:
    template <class T>
    friend class TrackedPropertyTable;

    using Setter = std::function<void(void* record, const TrackedValue& value)>;
    using Getter = std::function<TrackedValue(const void* record)>;

    TrackedProperty(std::string name, std::type_index recordType, Getter get, Setter set)
        : _name(std::move(name)), _recordType(recordType), _get(std::move(get)), _set(std::move(set)) {}

    void CheckRecord(std::type_index type) const {
        if (type != _recordType)
            throw InvalidCastError("TrackedProperty: " + _name + " is not a property of the record given");
    }

    std::string _name;
    std::type_index _recordType;
    Getter _get;
    Setter _set;
};

// The properties of record interface T, in declaration order.
template <class T>
class TrackedPropertyTable {
  public:
    TrackedPropertyTable() = default;
    // Runs declare(*this), so a function-local static table is declared in one statement.
    template <class Declare>
    requires std::invocable<Declare, TrackedPropertyTable&>
    explicit TrackedPropertyTable(Declare&& declare) { std::forward<Declare>(declare)(*this); }
    TrackedPropertyTable(const TrackedPropertyTable&) = delete;
    TrackedPropertyTable& operator=(const TrackedPropertyTable&) = delete;

    // Declares a property of type V (std::optional<X> for a nullable one). get(const T&) returns
    // the value, set(T&, V) stores it; member function pointers serve. DuplicateKeyError for a
    // name already declared.
    template <class V, class Get, class Set>
    const TrackedProperty& Add(std::string name, Get get, Set set) {
        if (Find(name) != nullptr) throw DuplicateKeyError("TrackedPropertyTable: " + name + " is declared twice");
        auto getter = [get](const void* record) {
            return TrackedValue(V(std::invoke(get, *static_cast<const T*>(record))));
        };
        auto setter = [set](void* record, const TrackedValue& value) {
            std::invoke(set, *static_cast<T*>(record), value.As<V>());
        };
        _properties.push_back(std::unique_ptr<TrackedProperty>(
            new TrackedProperty(std::move(name), typeid(T), std::move(getter), std::move(setter))));
        return *_properties.back();
    }

    const TrackedProperty* Find(std::string_view name) const {
        for (const auto& property : _properties)
            if (property->Name() == name) return property.get();
        return nullptr;
    }

    // KeyNotFoundError for an unknown name.
    const TrackedProperty& At(std::string_view name) const {
        if (const TrackedProperty* property = Find(name)) return *property;
        throw KeyNotFoundError("The given key '" + std::string(name) + "' was not present in the dictionary.");
    }

    int Count() const { return static_cast<int>(_properties.size()); }
    const TrackedProperty& operator[](int index) const { return *_properties.at(static_cast<size_t>(index)); }

  private:
    std::vector<std::unique_ptr<TrackedProperty>> _properties;
};

}  // namespace qel
