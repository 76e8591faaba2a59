#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "base/errors.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model::detail {

// A part of the account the rules need. A context always holds its nine parts; a missing one is
// refused with its name instead of being dereferenced.
template <class T>
T& AccountPart(const std::shared_ptr<T>& part, const char* name) {
    if (part == nullptr) throw InvalidOperationError(std::string("UserExtensions: the account has no ") + name + ".");
    return *part;
}

// The record stored under key, or null when there is none or it arrived as null.
template <class Dictionary, class Key>
auto FindRecord(const Dictionary& dictionary, const Key& key) {
    const auto* stored = dictionary.Find(key);
    return stored != nullptr ? stored->get() : nullptr;
}

inline int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model::detail
