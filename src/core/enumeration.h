#pragma once

// The base of smart enumerations: closed sets of values, each with a number and a name, declared as
// static members of the enumeration class and found again by number or by name.
//
// C++ cannot list a class's static members, so each smart enumeration lists its values once, in
// declaration order, through a static All() returning exactly std::span<const T* const>. A class that
// does not declare its own All() is refused at compile time instead of borrowing its base's values.
//
//   class Suit : public Enumeration {
//     public:
//       using Enumeration::Enumeration;
//       static const Suit Hearts;
//       static const Suit Spades;
//       static std::span<const Suit* const> All();
//   };
//   constinit inline const Suit Suit::Hearts{1, "Hearts"};
//   constinit inline const Suit Suit::Spades{2, "Spades"};
//   inline std::span<const Suit* const> Suit::All() {
//       static constexpr const Suit* values[] = {&Hearts, &Spades};
//       return values;
//   }
//
// Values are constant-initialised (usable from any static initialiser) and never copied: they are
// compared and held by identity. The name is kept as a view, so it must be a literal.

#include <concepts>
#include <span>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/format.h"
#include "core/detail/type_name.h"

namespace qel {

class Enumeration {
  public:
    constexpr Enumeration(int id, std::string_view name) : _id(id), _name(name) {}
    constexpr virtual ~Enumeration() = default;
    Enumeration(const Enumeration&) = delete;
    Enumeration& operator=(const Enumeration&) = delete;

    int Id() const { return _id; }
    std::string_view Name() const { return _name; }

    // True for a value of exactly the same concrete class with the same Id; false for null.
    virtual bool Equals(const Enumeration* other) const;
    virtual int GetHashCode() const { return _id; }
    virtual std::string ToString() const { return std::string(_name); }
    // -1, 0 or 1 by Id, whatever the classes.
    virtual int CompareTo(const Enumeration& other) const;

    friend bool operator==(const Enumeration& a, const Enumeration& b) { return a.Equals(&b); }

    // |a.Id - b.Id|, in 64 bits so that no pair of ids overflows.
    static int64_t AbsoluteDifference(const Enumeration& a, const Enumeration& b);

    template <class T>
    static std::span<const T* const> GetAll();

    // InvalidOperationError "'{0}' is not a valid value in {1}" when no value has the number.
    template <class T>
    static const T& FromValue(int value);

    // Exact, case-sensitive match; InvalidOperationError "'{0}' is not a valid display name in {1}".
    template <class T>
    static const T& FromDisplayName(std::string_view displayName);

    // The first value, in declaration order, that satisfies the predicate; value and description only
    // make the error text.
    template <class T, class K, class Predicate>
    static const T& Parse(const K& value, std::string_view description, Predicate predicate);

  private:
    int _id;
    std::string_view _name;
};

template <class T>
concept SmartEnumeration = std::derived_from<T, Enumeration> && requires {
    { T::All() } -> std::same_as<std::span<const T* const>>;
};

template <class T>
std::span<const T* const> Enumeration::GetAll() {
    static_assert(SmartEnumeration<T>, "a smart enumeration declares static std::span<const T* const> All()");
    return T::All();
}

template <class T>
const T& Enumeration::FromValue(int value) {
    return Parse<T>(value, "value", [value](const T& item) { return item.Id() == value; });
}

template <class T>
const T& Enumeration::FromDisplayName(std::string_view displayName) {
    return Parse<T>(displayName, "display name", [displayName](const T& item) { return item.Name() == displayName; });
}

template <class T, class K, class Predicate>
const T& Enumeration::Parse(const K& value, std::string_view description, Predicate predicate) {
    for (const T* item : GetAll<T>()) {
        if (predicate(*item)) return *item;
    }
    throw InvalidOperationError(
        Format("'{0}' is not a valid {1} in {2}", value, description, detail::DotQualifiedName<T>()));
}

}  // namespace qel
