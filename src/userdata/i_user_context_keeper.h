#pragma once

#include <memory>

#include "userdata/i_user_context.h"

namespace qel::Vrel {

// The holder of the server's view of the account.
class IUserContextKeeper {
  public:
    virtual ~IUserContextKeeper() = default;
    // Null until the first snapshot, and after a snapshot that could not be read.
    virtual std::shared_ptr<PellanSupport::GameCommon::Model::IUserContext> Uc() const = 0;
};

}  // namespace qel::Vrel
