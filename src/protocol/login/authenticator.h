#pragma once

// Sign-in: the platform game services first (their one-time server access code), else the
// guest token this device keeps, else a new guest account signed up with the guest-auth
// service. The guest token is stored under "Qel:{0}:GuestAuthToken" ({0}: the end point's
// name, so each end point keeps its own) as AES cipher text whose pass phrase is the device's
// unique id: a token copied to another device does not read there.
//
// The authenticator is also the login request's own message handler: it stores the guest
// token of the login reply (an empty one empties the stored token) and lets the game
// component handle the reply as well.
//
// Every wait on the platform services ends after their time limit as a failure. No token or
// code is ever logged. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "core/aes_encryptor.h"
#include "core/i_log.h"
#include "platform/task/task.h"
#include "protocol/i_communicator.h"
#include "protocol/i_message_handler.h"
#include "protocol/message/auth_type.h"

namespace qel::platform::services {
class GameServices;
}

namespace qel {

class Authenticator final : public IMessageHandler {
  public:
    using AuthType = Vrel::PellanSupport::GameCommon::Message::AuthType;
    // Shown to the player when a way of signing in failed; the sign-in waits for it.
    using PlatformAuthFail = std::function<platform::Task<void>(AuthType authType)>;

    struct AuthResult {
        bool success = false;
        AuthType authType = AuthType::None;
        std::string token;
        // The stored guest token (maybe empty), read when the sign-in ended.
        std::string linkedGuestToken;
    };
    struct PlatformResult {
        bool success = false;
        std::string code;
        AuthType authType = AuthType::PlayGamesSignIn;
    };
    struct GuestResult {
        bool success = false;
        // The guest token, or why the sign-up failed.
        std::string tokenOrError;
    };

    class TokenEncryptor final : public AesEncryptor {
      public:
        explicit TokenEncryptor(std::string deviceId) : AesEncryptor(std::move(deviceId), KeySize::KeySize128) {}
    };

    // comm must outlive the authenticator; services: the current game services when null.
    explicit Authenticator(ICommunicator& comm, platform::services::GameServices* services = nullptr);

    platform::Task<void> ProcessAuthenticate(std::function<void(const AuthResult&)> onComplete,
                                             PlatformAuthFail onPlatformAuthFail);
    platform::Task<void> AuthenticatePlayGamesService(std::function<void(const PlatformResult&)> onComplete);
    platform::Task<void> ProcessAuthenticateGuestAuth(std::function<void(const GuestResult&)> onComplete);
    platform::Task<void> SignUp(std::function<void(const GuestResult&)> onComplete);

    std::string GuestAuthTokenKey() const;
    // "" when nothing (or something that does not decrypt) is stored.
    std::string GuestAuthToken() const;
    // An empty value is stored as empty text.
    void SetGuestAuthToken(const std::string& token);

    bool HandleMessage(const Pellan::Core::Message::MessagePtr& message, std::function<void()> onComplete) override;

  private:
    platform::services::GameServices& Services() const;

    ICommunicator& _comm;
    platform::services::GameServices* _services;
    TokenEncryptor _guestAuthEncryptor;
    std::shared_ptr<ILog> _logger;
};

}  // namespace qel
