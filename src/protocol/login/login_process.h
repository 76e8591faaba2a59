#pragma once

// One login attempt of the title screen: sign-in (Authenticator), then the login request
// through the request channel. Its reply sets the session token and the clock, and the
// account snapshot that comes with it fills G::RemoteKeeper (the game component's handlers).
// Afterwards the caller reads ResultCode() and AuthType() and checks the keeper.
//
//   LoginProcess login;
//   login.Analytics = G::Analytics();
//   co_await login.ProcessLogin(onPlatformAuthFail);
//   if (!G::RemoteKeeper().HasUserContext()) ... show the failure box
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/task/task.h"
#include "protocol/i_message_handler.h"
#include "protocol/login/authenticator.h"

namespace qel {

class IAnalyticsEventLogger;

class LoginProcess {
  public:
    using AuthType = Authenticator::AuthType;
    static constexpr int32_t RequestTimeout = 10;

    // May be null.
    IAnalyticsEventLogger* Analytics = nullptr;
    // The platform services the sign-in uses; the current ones when null.
    platform::services::GameServices* Services = nullptr;

    AuthType GetAuthType() const { return _authType; }
    // The login request's code when it is a known result code, else -1.
    int32_t ResultCode() const { return _resultCode; }

    platform::Task<void> ProcessLogin(Authenticator::PlatformAuthFail onPlatformAuthFail);
    platform::Task<void> RequestLogin(AuthType authType, std::string token, std::string linkedGuestToken,
                                      std::shared_ptr<IMessageHandler> handler);

  private:
    AuthType _authType = AuthType::None;
    int32_t _resultCode = -1;
};

}  // namespace qel
