#pragma once

#include <memory>
#include <string_view>

#include "core/i_log.h"

namespace qel {

class ILoggerFactoryAdapter {
  public:
    virtual ~ILoggerFactoryAdapter() = default;
    // The logger of a name; every request for one name gets the same logger.
    virtual std::shared_ptr<ILog> GetLogger(std::string_view key) = 0;
};

}  // namespace qel
