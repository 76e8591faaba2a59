#pragma once

// Gems of a user record: purchased (GemCash) and free (GemEvent) together.
//
//   if (UserDataExtensions::GetGem(*user) >= price) UserDataExtensions::SpendGem(*user, price);

#include <cstdint>

#include "userdata/i_user_data.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

class UserDataExtensions {
  public:
    UserDataExtensions() = delete;

    // GemCash + GemEvent, summed in 64 bits so two large counts cannot wrap.
    static int64_t GetGem(const IUserData& u);

    // Takes amount gems, purchased ones first, through the record's tracked setters.
    // ArgumentOutOfRangeError naming "amount", with nothing changed, for a negative amount or
    // one above GetGem: callers check first, so either is a programming error.
    static void SpendGem(IUserData& u, int32_t amount);
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
