#pragma once

#include <any>
#include <string_view>

#include "data/i_loadable_data.h"

namespace qel::GameCommon::Data {

// The loadable datum of the shared rule: fills Vrel::PellanSupport::GameCommon::Data::GameRule::Data()
// from the "GameRule" datum, with the same rules as GameRule::Load.
class PellanSupportGameRuleLoader final : public ILoadableData {
  public:
    // "GameRule", the shared rule type's name.
    std::string_view Name() const override { return "GameRule"; }
    void Load(const std::any& data) override;
};

}  // namespace qel::GameCommon::Data
