#pragma once

#include <memory>
#include <string_view>

#include "core/abstract_caching_logger_factory_adapter.h"
#include "core/log_level.h"

namespace qel::platform {
class Config;
}

namespace qel {

// Makes DebugLoggers; loggers keep the level and flags of the adapter that made them.
class DebugLoggerFactoryAdapter : public AbstractCachingLoggerFactoryAdapter {
  public:
    // Level All, log name shown, level shown, engine log levels used.
    DebugLoggerFactoryAdapter();
    DebugLoggerFactoryAdapter(LogLevel level, bool showLogName, bool showLogLevel, bool useEngineLogLevel);

    // The adapter the game installs at start: the level of the "log.level" setting ("info",
    // "warn", ...; any letter case), with every flag set. ArgumentError naming the key for a
    // value that is no level.
    static std::shared_ptr<DebugLoggerFactoryAdapter> FromSettings(const platform::Config& config);

    LogLevel Level() const { return _level; }

  protected:
    std::shared_ptr<ILog> CreateLogger(std::string_view name) override;

  private:
    LogLevel _level;
    bool _showLogName;
    bool _showLogLevel;
    bool _useEngineLogLevel;
};

}  // namespace qel
