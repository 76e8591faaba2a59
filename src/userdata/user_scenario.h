#pragma once

#include <cstdint>
#include <memory>

#include "userdata/user_simple_data.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// An owned scenario; only HardestCleared travels in the account's bytes.
class UserScenario final : public UserSimpleData {
  public:
    UserScenario() = default;
    explicit UserScenario(int32_t count) : UserSimpleData(count) {}
    UserScenario(int32_t count, int32_t hardestCleared) : UserSimpleData(count), HardestCleared(hardestCleared) {}
    UserScenario(const UserScenario&) = default;
    UserScenario& operator=(const UserScenario&) = default;

    void SetHardestCleared(int32_t difficulty) { HardestCleared = difficulty; }
    std::shared_ptr<UserScenario> Clone() const { return std::make_shared<UserScenario>(*this); }

    // The hardest difficulty kind cleared in this scenario.
    int32_t HardestCleared = 0;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
