#pragma once

// The localised text of a result code: "ErrorCode#{0}" with the positive number, translated as a format.

#include <string>
#include <string_view>

#include "data/pellan_support/result_code.h"

namespace qel::Vrel::Game {

class EnumExtensions {
  public:
    EnumExtensions() = delete;
    using ResultCode = PellanSupport::GameCommon::Data::ResultCode;

    static std::string ToErrorCodeString(ResultCode code);
    // "ErrorCode#{0}.{1}".
    static std::string ToErrorCodeString(ResultCode code, std::string_view extra);
};

}  // namespace qel::Vrel::Game
