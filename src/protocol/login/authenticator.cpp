/*
 * Runs the sign-in as a chain of coroutines that pass their results on through completion
 * callbacks instead of return values. ProcessAuthenticate tries the platform services, then the
 * stored guest token, and reaches SignUp when no token reads back. The stored setting is the state
 * they share: SignUp and HandleMessage write it through SetGuestAuthToken, and GuestAuthToken
 * reads it back. A completion callback runs before its coroutine ends, so a caller may capture its
 * own locals by reference and read them after the co_await.
 */
#include "protocol/login/authenticator.h"

#include "base/format.h"
#include "core/log_manager.h"
#include "platform/device/device.h"
#include "platform/services/game_services.h"
#include "platform/settings/stored_settings.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"
#include "protocol/message/pr_login.h"

namespace qel {

namespace {

using AuthType = Authenticator::AuthType;

// Waits frame by frame until done() holds or `limit` seconds of real time have passed; false
// at the limit.
platform::Task<bool> WaitForAnswer(std::function<bool()> done, double limit) {
    platform::FrameLoop& loop = platform::FrameLoop::Current();
    const double start = loop.RealTime();
    // The condition is tested before the limit, so an answer that is already there succeeds
    // without waiting a frame, even with a limit of 0. With a limit of 0 and no answer, the first
    // pass returns false.
    while (!done()) {
        if (loop.RealTime() - start >= limit) co_return false;
        co_await platform::NextFrame();
    }
    co_return true;
}

}  // namespace

Authenticator::Authenticator(ICommunicator& comm, platform::services::GameServices* services)
    : _comm(comm),
      _services(services),
      _guestAuthEncryptor(platform::Device::Current().UniqueIdentifier()),
      _logger(LogManager::GetLogger("Authenticator")) {}

// Looked up at each call when no instance was given, so the current services are needed at
// sign-in, not at construction.
platform::services::GameServices& Authenticator::Services() const {
    return _services != nullptr ? *_services : platform::services::GameServices::Current();
}

// An end point named "Test" gives "Qel:Test:GuestAuthToken". The communicator needs its sender
// installed first, because EndPointName raises without one; this holds for reading and writing the
// token too.
std::string Authenticator::GuestAuthTokenKey() const {
    return Format("Qel:{0}:GuestAuthToken", _comm.EndPointName());
}

std::string Authenticator::GuestAuthToken() const {
    const std::string stored = platform::StoredSettings::Current().GetString(GuestAuthTokenKey());
    if (stored.empty()) return {};
    const auto plain = _guestAuthEncryptor.Decrypt(stored);
    if (!plain) {
        // Another device's token, or a damaged one: this device has no guest token.
        _logger->Warn("Authenticator: the stored guest token does not read on this device");
        // The unreadable text stays in the settings; the next successful sign-up overwrites it.
        return {};
    }
    return *plain;
}

void Authenticator::SetGuestAuthToken(const std::string& token) {
    auto& settings = platform::StoredSettings::Current();
    std::string stored;
    // Empty text bypasses the encryptor, because GuestAuthToken recognises a cleared token by the
    // stored value itself being empty.
    if (!token.empty()) {
        const auto cipher = _guestAuthEncryptor.Encrypt(token);
        if (!cipher) {
            _logger->Error("Authenticator: the guest token could not be encrypted; it is not stored");
            // Leaving before SetString keeps whatever token was stored earlier.
            return;
        }
        stored = *cipher;
    }
    settings.SetString(GuestAuthTokenKey(), stored);
    if (!settings.Save()) _logger->Error("Authenticator: the stored settings could not be written");
}

platform::Task<void> Authenticator::ProcessAuthenticate(std::function<void(const AuthResult&)> onComplete,
                                                        PlatformAuthFail onPlatformAuthFail) {
    AuthResult result;
    bool noticePending = false;
    std::function<void(const PlatformResult&)> onPlatform = [&](const PlatformResult& platform) {
        result.success = platform.success;
        result.token = platform.code;
        result.authType = platform.authType;
        noticePending = true;
    };
    co_await AuthenticatePlayGamesService(onPlatform);
    if (!result.success) {
        if (noticePending && onPlatformAuthFail) co_await onPlatformAuthFail(AuthType::PlayGamesSignIn);
        // The platform attempt has already written its code and auth type into the result. Both
        // are reset so that, if the guest road fails too, the result ends with no token and
        // AuthType::None.
        result.token.clear();
        result.authType = AuthType::None;
        std::function<void(const GuestResult&)> onGuest = [&](const GuestResult& guest) {
            result.success = guest.success;
            // On failure tokenOrError holds an error text, which must not travel on as a token.
            result.token = guest.success ? guest.tokenOrError : std::string();
        };
        co_await ProcessAuthenticateGuestAuth(onGuest);
        if (result.success) {
            result.authType = AuthType::Guest;
        } else if (onPlatformAuthFail) {
            co_await onPlatformAuthFail(AuthType::Guest);
        }
    }
    // Read last, so it includes a token that SignUp has just stored. After a platform sign-in it
    // is the guest token kept from before, if there is one.
    result.linkedGuestToken = GuestAuthToken();
    if (onComplete) onComplete(result);
}

// The sign-in and the access code are two separate waits, each with the full limit: at 10 seconds,
// the method may take about 20 before it reports failure. A failed sign-in skips the second wait.
platform::Task<void> Authenticator::AuthenticatePlayGamesService(std::function<void(const PlatformResult&)> onComplete) {
    auto& services = Services();
    const double limit = services.TimeoutSeconds();
    PlatformResult result;
    result.success = true;
    if (!services.IsAuthenticated()) {
        services.SetDebugLog(platform::Device::IsDebugBuild());
        services.Activate();
        // Shared with the callback, because an answer may still come after the wait has timed out
        // and this coroutine's locals are gone.
        auto status = std::make_shared<std::optional<int>>();
        services.Authenticate([status](int value) { *status = value; });
        std::function<bool()> arrived = [status] { return status->has_value(); };
        if (!co_await WaitForAnswer(arrived, limit)) {
            _logger->Warn("Authenticator: the platform sign-in did not answer in time");
            result.success = false;
        } else {
            // One star unwraps the shared pointer, the other the optional. Only status 0 counts as
            // signed in.
            result.success = **status == 0;
        }
    }
    if (result.success) {
        auto code = std::make_shared<std::optional<std::string>>();
        services.RequestServerSideAccess(/*forceRefreshToken=*/false,
                                         [code](std::string value) { *code = std::move(value); });
        std::function<bool()> arrived = [code] { return code->has_value(); };
        if (!co_await WaitForAnswer(arrived, limit)) {
            _logger->Warn("Authenticator: the platform access code did not arrive in time");
            result.success = false;
        } else {
            result.code = **code;
            // Logging in with an empty code can never succeed; the guest road is taken instead.
            if (result.code.empty()) {
                _logger->Warn("Authenticator: the platform gave an empty access code");
                result.success = false;
            }
        }
    }
    if (onComplete) onComplete(result);
}

platform::Task<void> Authenticator::ProcessAuthenticateGuestAuth(std::function<void(const GuestResult&)> onComplete) {
    std::string stored = GuestAuthToken();
    if (stored.empty()) {
        co_await SignUp(std::move(onComplete));
        co_return;
    }
    // A stored token is passed on without asking the server, so success here means only that a
    // token exists.
    if (onComplete) onComplete(GuestResult{true, std::move(stored)});
}

platform::Task<void> Authenticator::SignUp(std::function<void(const GuestResult&)> onComplete) {
    GuestResult result;
    try {
        const SignUpResult signUp = co_await _comm.SignUp();
        if (signUp.Succeeded() && signUp.Token() && !signUp.Token()->empty()) {
            result = GuestResult{true, *signUp.Token()};
            // Stored before onComplete runs, so the later read in ProcessAuthenticate finds it.
            SetGuestAuthToken(result.tokenOrError);
        } else if (signUp.Succeeded()) {
            result = GuestResult{false, "the guest-auth service sent no token"};
        } else {
            result = GuestResult{false, signUp.Error()};
        }
    } catch (const std::exception& e) {
        // An exception becomes a failed result, so onComplete still runs and ProcessAuthenticate
        // can give its guest notice.
        result = GuestResult{false, e.what()};
    }
    if (!result.success) _logger->Warn("Authenticator: guest sign-up failed: " + result.tokenOrError);
    if (onComplete) onComplete(result);
}

bool Authenticator::HandleMessage(const Pellan::Core::Message::MessagePtr& message, std::function<void()> onComplete) {
    if (auto login = std::dynamic_pointer_cast<Vrel::PellanSupport::GameCommon::Message::PrLogin>(message)) {
        // A login reply without a token counts as one with an empty token and clears the store.
        // Other message types, and null, leave it alone.
        SetGuestAuthToken(login->GuestAuthToken.value_or(std::string()));
    }
    if (onComplete) onComplete();
    return false;
}

}  // namespace qel
