#pragma once

// The game's standard error line: "[Game][Function() : message] info".

#include <string_view>

#include "base/format.h"
#include "core/i_log.h"

namespace qel {

class LogExtensions {
  public:
    // info = infoMessageFormat filled with args (FormatError when they do not match).
    template <Formattable... A>
    static void GameErrorFormat(ILog& logger, std::string_view function, std::string_view message,
                                std::string_view infoMessageFormat, const A&... args) {
        const std::string info = Format(infoMessageFormat, args...);
        logger.ErrorFormat("{0}[{1}() : {2}] {3}", "[Game]", function, message, info);
    }

    static void GameError(ILog& logger, std::string_view function, std::string_view message) {
        logger.ErrorFormat("{0}[{1}() : {2}]", "[Game]", function, message);
    }
};

}  // namespace qel
