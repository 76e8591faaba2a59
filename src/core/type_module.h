#pragma once

// A named list of types in declaration order: what the alias table is built from, standing in for a
// code module whose types the original read by reflection. Types are added explicitly, so only a type
// somebody registered can ever come back from a lookup by alias.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/type_info.h"

namespace qel {

class TypeModule {
  public:
    explicit TypeModule(std::string name, std::vector<TypeInfo> types = {})
        : _name(std::move(name)), _types(std::move(types)) {}

    const std::string& Name() const { return _name; }

    TypeModule& Add(TypeInfo type) {
        _types.push_back(std::move(type));
        return *this;
    }

    std::span<const TypeInfo> Types() const { return _types; }

  private:
    std::string _name;
    std::vector<TypeInfo> _types;
};

}  // namespace qel
