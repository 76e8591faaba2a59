#pragma once

#include <string>
#include <string_view>

#include "platform/config.h"

namespace qel::detail {

// The pass phrase stored under key, or "" (which encrypts nothing) with an error logged when it is
// missing. The phrase itself is never logged.
std::string PhraseSetting(const platform::Config& config, std::string_view key, std::string_view owner);

}  // namespace qel::detail
