#pragma once

// The account a guest sign-up or a first platform sign-in starts with: the owned scenarios and
// characters of the settings, their gems and fate level, and the free-gem ad record, which the
// client never creates itself and without which the shop offers no free gems.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "server_settings.h"
#include "userdata/trackable_user_context.h"

namespace qel::server {

// The rewarded-ad row of the shop's free gems.
int32_t FreeGemRewardedAdId();

// registered: the UTC instant of the sign-up; serviceDay: the service day it falls on.
std::shared_ptr<Vrel::PellanSupport::GameCommon::Model::TrackableUserContext> MakeNewAccount(
    const NewAccountSettings& settings, const std::string& tag, DateTime registered, DateTime serviceDay);

}  // namespace qel::server
