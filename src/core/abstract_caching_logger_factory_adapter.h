#pragma once

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "core/i_logger_factory_adapter.h"

namespace qel {

// Makes each named logger once and hands the same object to every later request. Names are
// case-sensitive. Safe from any thread: one name never gets two loggers.
class AbstractCachingLoggerFactoryAdapter : public ILoggerFactoryAdapter {
  public:
    // ArgumentError when CreateLogger gives null; nothing is cached then.
    std::shared_ptr<ILog> GetLogger(std::string_view key) override;

  protected:
    virtual std::shared_ptr<ILog> CreateLogger(std::string_view name) = 0;

  private:
    std::shared_mutex _lock;
    std::map<std::string, std::shared_ptr<ILog>, std::less<>> _cachedLoggers;
};

}  // namespace qel
