#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "userdata/i_trackable.h"
#include "userdata/user_permission.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// The user record as the account rules see it.
class IUserData : public ITrackablePoco {
  public:
    // The player's tag; the saved run's storage key is derived from it.
    virtual const std::optional<std::string>& Tag() const = 0;
    virtual void SetTag(std::optional<std::string> value) = 0;
    virtual UserPermission Permission() const = 0;
    virtual void SetPermission(UserPermission value) = 0;
    virtual DateTime RegisterTime() const = 0;
    virtual void SetRegisterTime(DateTime value) = 0;
    virtual const std::optional<std::string>& Name() const = 0;
    virtual void SetName(std::optional<std::string> value) = 0;
    // Purchased gems.
    virtual int32_t GemCash() const = 0;
    virtual void SetGemCash(int32_t value) = 0;
    // Free (event) gems; may be negative.
    virtual int32_t GemEvent() const = 0;
    virtual void SetGemEvent(int32_t value) = 0;
    virtual int32_t FateLevel() const = 0;
    virtual void SetFateLevel(int32_t value) = 0;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
