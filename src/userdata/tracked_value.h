#pragma once

// A property value of a tracked record, dynamically typed as the record trackers need it: null,
// or a value of the property's own type (an int32_t, an 8-bit enumeration, a DateTime, a
// std::string…). A std::optional is stored as its value or as null; a text literal as a
// std::string. Values are immutable and cheap to copy.
//
//   TrackedValue value = 30;              // int32_t
//   value.As<int32_t>();                  // 30
//   TrackedValue().As<int32_t>();         // 0: null reads as the type's default
//   TrackedValue().As<std::optional<std::string>>();  // nullopt

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "base/errors.h"
#include "core/detail/type_name.h"
#include "userdata/detail/trackable_text.h"

namespace qel {

class TrackedValue;

namespace detail {

template <class T>
struct TrackedStorage {
    using Type = T;
};
template <class T>
struct TrackedStorage<std::optional<T>> {
    using Type = T;
};
template <>
struct TrackedStorage<const char*> {
    using Type = std::string;
};
template <>
struct TrackedStorage<std::string_view> {
    using Type = std::string;
};
template <>
struct TrackedStorage<char*> {
    using Type = std::string;
};

}  // namespace detail

class TrackedValue {
  public:
    TrackedValue() = default;
    TrackedValue(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

    template <class T>
    requires(!std::same_as<std::remove_cvref_t<T>, TrackedValue> &&
             !std::same_as<std::remove_cvref_t<T>, std::nullptr_t>)
        TrackedValue(const T& value) {  // NOLINT(google-explicit-constructor): values convert implicitly
        using U = std::remove_cvref_t<T>;
        using Stored = typename detail::TrackedStorage<std::decay_t<U>>::Type;
        if constexpr (detail::IsOptional<U>::value) {
            if (value.has_value()) _holder = std::make_shared<Holder<Stored>>(*value);
        } else if constexpr (std::is_pointer_v<U> && std::is_same_v<Stored, std::string>) {
            if (value != nullptr) _holder = std::make_shared<Holder<Stored>>(Stored(value));
        } else {
            _holder = std::make_shared<Holder<Stored>>(Stored(value));
        }
    }

    bool IsNull() const { return _holder == nullptr; }
    // typeid(void) for null.
    std::type_index Type() const { return _holder ? std::type_index(*_holder->info) : std::type_index(typeid(void)); }

    // The held value when it is exactly of type T; nullptr otherwise and for null.
    template <class T>
    const T* TryGet() const {
        if (!_holder || *_holder->info != typeid(T)) return nullptr;
        return &static_cast<const Holder<T>&>(*_holder).value;
    }

    // The value as T. Null gives T's default (nullopt for an optional), as storing null into a
    // value-typed property did; a value of another type raises InvalidCastError.
    template <class T>
    T As() const {
        using Stored = typename detail::TrackedStorage<T>::Type;
        if (!_holder) return T{};
        if (const Stored* value = TryGet<Stored>()) return T(*value);
        throw InvalidCastError("Unable to cast object of type '" + detail::DotQualifiedName(*_holder->info) +
                               "' to type '" + detail::DotQualifiedName<Stored>() + "'.");
    }

    // The empty text for null.
    std::string ToString() const { return _holder ? _holder->Text() : std::string(); }

    // Equal when both are null, or both hold the same type and equal values.
    friend bool operator==(const TrackedValue& a, const TrackedValue& b) {
        if (!a._holder || !b._holder) return !a._holder && !b._holder;
        return *a._holder->info == *b._holder->info && a._holder->Equals(*b._holder);
    }

  private:
    struct HolderBase {
        explicit HolderBase(const std::type_info& t) : info(&t) {}
        virtual ~HolderBase() = default;
        virtual std::string Text() const = 0;
        virtual bool Equals(const HolderBase& other) const = 0;
        const std::type_info* info;
    };

    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(T v) : HolderBase(typeid(T)), value(std::move(v)) {}
        std::string Text() const override { return detail::TrackableText(value); }
        bool Equals(const HolderBase& other) const override {
            if constexpr (std::equality_comparable<T>) {
                return value == static_cast<const Holder&>(other).value;
            } else {
                return this == &other;
            }
        }
        T value;
    };

    std::shared_ptr<const HolderBase> _holder;
};

}  // namespace qel
