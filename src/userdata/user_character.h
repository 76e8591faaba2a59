#pragma once

#include <cstdint>
#include <memory>

#include "userdata/user_simple_data.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// An owned character; in the account's bytes always the empty message.
class UserCharacter final : public UserSimpleData {
  public:
    UserCharacter() = default;
    explicit UserCharacter(int32_t count) : UserSimpleData(count) {}
    UserCharacter(const UserCharacter&) = default;
    UserCharacter& operator=(const UserCharacter&) = default;

    std::shared_ptr<UserCharacter> Clone() const { return std::make_shared<UserCharacter>(*this); }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
