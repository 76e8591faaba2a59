/*
 * Keeps one logger in a function-local static, so concurrent first calls still initialize it once.
 */
#include "userdata/detail/user_extensions_log.h"

#include "core/log_manager.h"

namespace qel::Vrel::detail {

const std::shared_ptr<ILog>& UserExtensionsLog() {
    static const std::shared_ptr<ILog> log = LogManager::GetLogger("UserExtensions");
    return log;
}

}  // namespace qel::Vrel::detail
