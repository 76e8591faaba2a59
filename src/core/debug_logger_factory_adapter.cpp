/*
 * Turns the level setting into an adapter, and the adapter's level and flags into DebugLoggers.
 * FromSettings reads the setting once; a later change to it does not reach the adapter or its
 * loggers.
 */
#include "core/debug_logger_factory_adapter.h"

#include <string>

#include "base/errors.h"
#include "core/debug_logger.h"
#include "platform/config.h"

namespace qel {

DebugLoggerFactoryAdapter::DebugLoggerFactoryAdapter() : DebugLoggerFactoryAdapter(LogLevel::All, true, true, true) {}

DebugLoggerFactoryAdapter::DebugLoggerFactoryAdapter(LogLevel level, bool showLogName, bool showLogLevel,
                                                     bool useEngineLogLevel)
    : _level(level), _showLogName(showLogName), _showLogLevel(showLogLevel), _useEngineLogLevel(useEngineLogLevel) {}

std::shared_ptr<DebugLoggerFactoryAdapter> DebugLoggerFactoryAdapter::FromSettings(const platform::Config& config) {
    const std::string text = config.GetString("log.level", "info");
    const auto level = TryParseLogLevel(text);
    // Text that names no level throws instead of falling back to info, so a misspelt setting shows
    // at once.
    if (!level) throw ArgumentError("Setting log.level: \"" + text + "\" is no log level", "log.level");
    return std::make_shared<DebugLoggerFactoryAdapter>(*level, true, true, true);
}

std::shared_ptr<ILog> DebugLoggerFactoryAdapter::CreateLogger(std::string_view name) {
    // The name is copied into a string because the logger can outlive the text behind the view.
    return std::make_shared<DebugLogger>(std::string(name), _level, _showLogName, _showLogLevel, _useEngineLogLevel);
}

}  // namespace qel
