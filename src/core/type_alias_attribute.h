#pragma once

#include <cstdint>

namespace qel {

// The type-alias mark of a message type: its positive wire number, or 0 for "automatic" (the number is
// computed from the type's name when the alias table is built).
struct TypeAliasAttribute {
    int32_t Alias = 0;
};

}  // namespace qel
