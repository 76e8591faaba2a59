#pragma once

// The namespace-qualified name the original runtime would print for a C++ type: the namespaces
// nested inside qel, joined by points ("qel::GameCommon::Data::GoodsType" -> "GameCommon.Data.GoodsType").
// Only for texts a person reads; names that reach bytes are registered explicitly.

#include <string>
#include <typeinfo>

namespace qel::detail {

std::string DotQualifiedName(const std::type_info& type);

template <class T>
std::string DotQualifiedName() {
    return DotQualifiedName(typeid(T));
}

}  // namespace qel::detail
