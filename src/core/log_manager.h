#pragma once

// The logging facade: named loggers made by the installed adapter.
//
//   static const auto log = LogManager::GetLogger("MainScene");
//
// Until the game installs its own (DebugLoggerFactoryAdapter::FromSettings at start), the
// adapter is a DebugLoggerFactoryAdapter at level All. Loggers already handed out keep the
// level and flags they were made with when the adapter is replaced. Safe from any thread.
//
// The facade also reports base TryFormat failures (a translated or content text that does
// not match its arguments) as errors of the logger "Format".

#include <memory>
#include <string_view>

#include "core/i_log.h"
#include "core/i_logger_factory_adapter.h"

namespace qel {

class LogManager {
  public:
    static std::shared_ptr<ILoggerFactoryAdapter> Adapter();
    // ArgumentNullError naming "Adapter" for null; the old adapter stays then.
    static void SetAdapter(std::shared_ptr<ILoggerFactoryAdapter> adapter);
    static std::shared_ptr<ILog> GetLogger(std::string_view key);
    // Back to a new default adapter.
    static void Reset();
    static std::shared_ptr<ILoggerFactoryAdapter> BuildLoggerFactoryAdapter();
};

}  // namespace qel
