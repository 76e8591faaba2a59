#pragma once

// The one place a record type lists its members, since C++ cannot enumerate them. Everything that reads
// or writes records by member name (the JSON binder, the table registry, the account serializers) reads
// this declaration, so no member list is ever written twice.
//
// A record declares a static Members() that returns DeclareRecord(...): its namespace-qualified name
// (the bare name after the last point is what type tags and data names use) and its elements in order:
//
//   struct SampleRow : RowBase {
//       int Id = 0;
//       std::string Name;
//       int Weight = 1;
//       Kind Kind = Kind::None;
//       std::optional<Goods> Reward;
//
//       static auto Members() {
//           return DeclareRecord<SampleRow>("GameCommon.Data.SampleRow",
//                                           Base<RowBase>(),                       // RowBase's members here
//                                           Member("Id", &SampleRow::Id),
//                                           Member("Name", &SampleRow::Name),
//                                           Member("Weight", &SampleRow::Weight).Default(1),
//                                           Member("Kind", &SampleRow::Kind),
//                                           Member("Reward", &SampleRow::Reward).Converter(GoodsConverter()));
//       }
//   };
//
// Elements:
// - Member(name, &T::field): a field, read and written in place. Private fields work: Members() is a
//   member of the record.
// - Property(name, getter) and Property(name, getter, setter): a computed member; without a setter it is
//   written (unless the settings want writable members only) and never read.
// - .Default(value): the declared default. Without one the default is the type's zero: 0, false, the
//   enumeration's zero value, null, an empty text or container. Writers leave out members equal to their
//   default; readers give absent members their default.
// - .Converter(converter): this member reads and writes through its own JSON converter.
// - Base<B>(): B's declared members at this point, and the promise that this type can stand where a B
//   is declared (a polymorphic place of B, once the type is registered with the JSON binder).
// - UseConverter(converter): the type's own JSON converter, asked for every place of the type.
// Members not declared are not serialized at all (the original's ignored members).
//
// A member named like its type ("Grade Grade;") must spell the type qualified ("data::Grade Grade;"):
// C++ refuses a member that changes the meaning of a name already used in the class.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace qel {

class JsonConverter;

namespace detail {

template <class T>
struct IsMemberDeclaration : std::false_type {};
template <class T>
struct IsBaseDeclaration : std::false_type {};
template <class T>
struct IsConverterDeclaration : std::false_type {};

}  // namespace detail

// What member declarations share: the name, the declared default and the member's own converter.
template <class Derived, class M>
class MemberDeclarationBase {
  public:
    using ValueType = M;

    constexpr explicit MemberDeclarationBase(std::string_view name) : _name(name) {}

    std::string_view Name() const { return _name; }
    const std::optional<M>& DeclaredDefault() const { return _default; }
    const std::shared_ptr<const JsonConverter>& OwnConverter() const { return _converter; }

    Derived&& Default(M value) && {
        _default = std::move(value);
        return static_cast<Derived&&>(*this);
    }
    Derived&& Converter(std::shared_ptr<const JsonConverter> converter) && {
        _converter = std::move(converter);
        return static_cast<Derived&&>(*this);
    }

  private:
    std::string_view _name;
    std::optional<M> _default;
    std::shared_ptr<const JsonConverter> _converter;
};

// A data member, reached in place.
template <class Owner, class M>
class FieldDeclaration : public MemberDeclarationBase<FieldDeclaration<Owner, M>, M> {
  public:
    using OwnerType = Owner;
    static constexpr bool InPlace = true;

    FieldDeclaration(std::string_view name, M Owner::*pointer)
        : MemberDeclarationBase<FieldDeclaration, M>(name), _pointer(pointer) {}

    bool IsWritable() const { return true; }
    M& Ref(Owner& owner) const { return owner.*_pointer; }
    const M& Get(const Owner& owner) const { return owner.*_pointer; }
    void Set(Owner& owner, M value) const { owner.*_pointer = std::move(value); }
    M Owner::*Pointer() const { return _pointer; }

  private:
    M Owner::*_pointer;
};

// A member reached through a getter and, when writable, a setter.
template <class Owner, class M>
class PropertyDeclaration : public MemberDeclarationBase<PropertyDeclaration<Owner, M>, M> {
  public:
    using OwnerType = Owner;
    static constexpr bool InPlace = false;

    PropertyDeclaration(std::string_view name, std::function<M(const Owner&)> getter,
                        std::function<void(Owner&, M)> setter)
        : MemberDeclarationBase<PropertyDeclaration, M>(name), _getter(std::move(getter)), _setter(std::move(setter)) {}

    bool IsWritable() const { return static_cast<bool>(_setter); }
    M Get(const Owner& owner) const { return _getter(owner); }
    void Set(Owner& owner, M value) const { _setter(owner, std::move(value)); }

  private:
    std::function<M(const Owner&)> _getter;
    std::function<void(Owner&, M)> _setter;
};

template <class B>
struct BaseDeclaration {
    using BaseType = B;
};

struct ConverterDeclaration {
    std::shared_ptr<const JsonConverter> converter;
};

namespace detail {
template <class O, class M>
struct IsMemberDeclaration<FieldDeclaration<O, M>> : std::true_type {};
template <class O, class M>
struct IsMemberDeclaration<PropertyDeclaration<O, M>> : std::true_type {};
template <class B>
struct IsBaseDeclaration<BaseDeclaration<B>> : std::true_type {};
template <>
struct IsConverterDeclaration<ConverterDeclaration> : std::true_type {};
}  // namespace detail

template <class Owner, class M>
FieldDeclaration<Owner, M> Member(std::string_view name, M Owner::*pointer) {
    return FieldDeclaration<Owner, M>(name, pointer);
}

template <class Owner, class M>
PropertyDeclaration<Owner, std::remove_cvref_t<M>> Property(std::string_view name, M (Owner::*getter)() const) {
    using V = std::remove_cvref_t<M>;
    return PropertyDeclaration<Owner, V>(name, [getter](const Owner& owner) -> V { return (owner.*getter)(); }, {});
}

template <class Owner, class M, class S>
PropertyDeclaration<Owner, std::remove_cvref_t<M>> Property(std::string_view name, M (Owner::*getter)() const,
                                                            void (Owner::*setter)(S)) {
    using V = std::remove_cvref_t<M>;
    return PropertyDeclaration<Owner, V>(
        name, [getter](const Owner& owner) -> V { return (owner.*getter)(); },
        [setter](Owner& owner, V value) { (owner.*setter)(std::move(value)); });
}

template <class B>
BaseDeclaration<B> Base() {
    return {};
}

inline ConverterDeclaration UseConverter(std::shared_ptr<const JsonConverter> converter) {
    return {std::move(converter)};
}

template <class T, class... E>
class RecordDeclaration {
  public:
    using RecordType = T;

    RecordDeclaration(std::string_view fullName, E... elements)
        : _fullName(fullName), _elements(std::move(elements)...) {}

    // "Namespace.Name"; a type outside any namespace is just "Name".
    std::string_view FullName() const { return _fullName; }
    std::string_view Name() const {
        const size_t dot = _fullName.rfind('.');
        return dot == std::string_view::npos ? _fullName : _fullName.substr(dot + 1);
    }
    std::string_view Namespace() const {
        const size_t dot = _fullName.rfind('.');
        return dot == std::string_view::npos ? std::string_view() : _fullName.substr(0, dot);
    }
    const std::tuple<E...>& Elements() const { return _elements; }

  private:
    std::string_view _fullName;
    std::tuple<E...> _elements;
};

template <class T, class... Elements>
RecordDeclaration<T, std::remove_cvref_t<Elements>...> DeclareRecord(std::string_view fullName,
                                                                     Elements&&... elements) {
    static_assert((... && (detail::IsMemberDeclaration<std::remove_cvref_t<Elements>>::value ||
                           detail::IsBaseDeclaration<std::remove_cvref_t<Elements>>::value ||
                           detail::IsConverterDeclaration<std::remove_cvref_t<Elements>>::value)),
                  "DeclareRecord takes Member, Property, Base and UseConverter elements");
    return RecordDeclaration<T, std::remove_cvref_t<Elements>...>(fullName, std::forward<Elements>(elements)...);
}

template <class T>
concept DeclaredRecord = requires {
    T::Members();
};

// The declaration of T, made once and kept for the process.
template <DeclaredRecord T>
const auto& RecordDeclarationOf() {
    static const auto declaration = T::Members();
    return declaration;
}

namespace detail {

template <class T, class F>
void ForEachMemberOf(F& visit);

template <class T, class F, class E>
void VisitElement(F& visit, const E& element) {
    if constexpr (IsMemberDeclaration<E>::value) {
        visit(element);
    } else if constexpr (IsBaseDeclaration<E>::value) {
        if constexpr (DeclaredRecord<typename E::BaseType>) ForEachMemberOf<typename E::BaseType>(visit);
    }
}

template <class T, class F>
void ForEachMemberOf(F& visit) {
    std::apply([&](const auto&... element) { (VisitElement<T>(visit, element), ...); },
               RecordDeclarationOf<T>().Elements());
}

template <class T, class F>
void ForEachBaseOf(F& visit) {
    std::apply(
        [&](const auto&... element) {
            (
                [&]<class E>(const E&) {
                    if constexpr (IsBaseDeclaration<E>::value) {
                        visit(std::type_identity<typename E::BaseType>{});
                        if constexpr (DeclaredRecord<typename E::BaseType>) {
                            ForEachBaseOf<typename E::BaseType>(visit);
                        }
                    }
                }(element),
                ...);
        },
        RecordDeclarationOf<T>().Elements());
}

}  // namespace detail

// Calls visit(declaration) for every member of T in declaration order, a base's members where its
// Base<B>() stands. A declaration's OwnerType may be a base of T.
template <DeclaredRecord T, class F>
void ForEachMember(F&& visit) {
    detail::ForEachMemberOf<T>(visit);
}

// Calls visit(std::type_identity<B>{}) for every declared base of T, direct and indirect.
template <DeclaredRecord T, class F>
void ForEachBase(F&& visit) {
    detail::ForEachBaseOf<T>(visit);
}

// The type's own converter (UseConverter), or null.
template <DeclaredRecord T>
std::shared_ptr<const JsonConverter> DeclaredConverterOf() {
    std::shared_ptr<const JsonConverter> found;
    std::apply(
        [&](const auto&... element) {
            (
                [&]<class E>(const E& e) {
                    if constexpr (detail::IsConverterDeclaration<E>::value) {
                        if (!found) found = e.converter;
                    }
                }(element),
                ...);
        },
        RecordDeclarationOf<T>().Elements());
    return found;
}

}  // namespace qel
