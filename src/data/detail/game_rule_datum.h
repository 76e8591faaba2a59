#pragma once

// Reading the "GameRule" datum into either rule family. A datum that is missing, or neither JSON text
// nor BSON bytes, is refused: storing an empty rule instead would let the load report success.

#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "core/json_helper.h"

namespace qel::GameCommon::Data::detail {

template <class Rule>
Rule ReadGameRuleDatum(std::string_view name, const std::any& data) {
    if (!data.has_value()) throw Error("LoadData('" + std::string(name) + "') failed.");
    if (const auto* shared = std::any_cast<std::shared_ptr<const std::vector<uint8_t>>>(&data)) {
        if (!*shared) throw Error("LoadData('" + std::string(name) + "') failed.");
        return JsonHelper::DeserializeObjectFromData<Rule>(std::any(std::span<const uint8_t>(**shared)));
    }
    const bool readable = data.type() == typeid(std::string) || data.type() == typeid(std::vector<uint8_t>) ||
                          data.type() == typeid(std::span<const uint8_t>);
    if (!readable) throw Error("GameRule: the datum '" + std::string(name) + "' is neither JSON text nor BSON bytes");
    return JsonHelper::DeserializeObjectFromData<Rule>(data);
}

}  // namespace qel::GameCommon::Data::detail
