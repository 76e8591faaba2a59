#pragma once

// What the alias table knows of a type, since C++ cannot enumerate types or read marks on them: the
// type's identity, its namespace-qualified name as the peer knows it (the automatic alias is a hash of
// it, so it is spelled out, never derived from the C++ name), and its type-alias mark.
//
// A type derived from a marked type counts as marked with the base's mark unless it has its own:
//
//   const TypeInfo base = TypeInfo::Of<MessageBase>("Vrel.Message.MessageBase", TypeAliasAttribute{});
//   const TypeInfo login = TypeInfo::Of<PqLogin>("Vrel.Message.PqLogin", std::nullopt, &base);

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/type_alias_attribute.h"

namespace qel {

class TypeInfo {
  public:
    template <class T>
    static TypeInfo Of(std::string fullName, std::optional<TypeAliasAttribute> mark = std::nullopt,
                       const TypeInfo* baseType = nullptr) {
        if (!mark && baseType != nullptr) mark = baseType->TypeAlias();
        return TypeInfo(std::type_index(typeid(T)), std::move(fullName), mark);
    }

    std::type_index Index() const { return _index; }
    // Namespace and name joined by a point: "Vrel.PellanSupport.GameCommon.Message.PqLogin".
    const std::string& FullName() const { return _fullName; }
    // The part before the last point; empty for a type outside any namespace.
    std::string_view Namespace() const {
        const size_t dot = _fullName.rfind('.');
        return dot == std::string::npos ? std::string_view() : std::string_view(_fullName).substr(0, dot);
    }
    std::string_view Name() const {
        const size_t dot = _fullName.rfind('.');
        return dot == std::string::npos ? std::string_view(_fullName) : std::string_view(_fullName).substr(dot + 1);
    }
    // Its own mark, else the one inherited from its base; none for an unmarked type.
    std::optional<TypeAliasAttribute> TypeAlias() const { return _typeAlias; }

    friend bool operator==(const TypeInfo& a, const TypeInfo& b) { return a._index == b._index; }

  private:
    TypeInfo(std::type_index index, std::string fullName, std::optional<TypeAliasAttribute> mark)
        : _index(index), _fullName(std::move(fullName)), _typeAlias(mark) {}

    std::type_index _index;
    std::string _fullName;
    std::optional<TypeAliasAttribute> _typeAlias;
};

}  // namespace qel
