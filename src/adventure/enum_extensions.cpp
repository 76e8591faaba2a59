/*
 * Negates the code after widening it to 64 bits, so -70001 shows as 70001 and even the lowest
 * 32-bit value cannot overflow.
 */
#include "adventure/enum_extensions.h"

#include <cstdint>

#include "core/nls.h"

namespace qel::Vrel::Game {

std::string EnumExtensions::ToErrorCodeString(ResultCode code) {
    return Nls::TryFormat("ErrorCode#{0}", -static_cast<int64_t>(code));
}

std::string EnumExtensions::ToErrorCodeString(ResultCode code, std::string_view extra) {
    return Nls::TryFormat("ErrorCode#{0}.{1}", -static_cast<int64_t>(code), extra);
}

}  // namespace qel::Vrel::Game
