#pragma once

#include <memory>

#include "core/i_log.h"

namespace qel::Vrel::detail {

// The logger "UserExtensions", made on first use.
const std::shared_ptr<ILog>& UserExtensionsLog();

}  // namespace qel::Vrel::detail
