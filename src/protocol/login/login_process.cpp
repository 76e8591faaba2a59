/*
 * Signs the player in through an Authenticator, then sends the login request with the token it
 * obtained. The outcome is left in _resultCode and _authType, to be read once the task has
 * finished.
 */
#include "protocol/login/login_process.h"

#include "app/g.h"
#include "app/services/i_analytics_event_logger.h"
#include "core/enum_names.h"
#include "data/pellan_support/result_code.h"
#include "protocol/communicator.h"
#include "protocol/message/pq_login.h"
#include "userdata/trackable_user_context_keeper.h"

namespace qel {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Code = Vrel::PellanSupport::GameCommon::Data::ResultCode;

platform::Task<void> LoginProcess::ProcessLogin(Authenticator::PlatformAuthFail onPlatformAuthFail) {
    // Set first, so that each early exit below leaves Fail behind.
    _resultCode = static_cast<int32_t>(Code::Fail);
    _authType = AuthType::None;
    ICommunicator* comm = G::Comm();
    if (comm == nullptr) co_return;
    // Shared ownership, because the same object signs in here and then goes along with the request
    // as its reply handler.
    auto authenticator = std::make_shared<Authenticator>(*comm, Services);
    Authenticator::AuthResult signedIn;
    std::function<void(const Authenticator::AuthResult&)> onComplete = [&](const Authenticator::AuthResult& result) {
        signedIn = result;
    };
    co_await authenticator->ProcessAuthenticate(onComplete, std::move(onPlatformAuthFail));
    // Recorded before the success check: a failed sign-in leaves None, while a login the server
    // refuses keeps the type that was tried.
    _authType = signedIn.authType;
    if (!signedIn.success) co_return;
    if (Analytics != nullptr) Analytics->Event(EventType::SetSignUpMethod, -1.0f, EnumToString(_authType));
    co_await RequestLogin(_authType, std::move(signedIn.token), std::move(signedIn.linkedGuestToken), authenticator);
}

platform::Task<void> LoginProcess::RequestLogin(AuthType authType, std::string token, std::string linkedGuestToken,
                                                std::shared_ptr<IMessageHandler> handler) {
    auto request = std::make_shared<gcm::PqLogin>();
    request->AuthType = authType;
    request->AuthToken = std::move(token);
    request->LinkedGuestAuthToken = std::move(linkedGuestToken);
    auto call = std::make_shared<Communicator::Call>(request, std::nullopt, RequestTimeout);
    co_await G::ChannelSend(call, std::move(handler));
    // A call without a reply counts as a send failure.
    const int32_t code = call->Reply() ? call->Reply()->Code : static_cast<int32_t>(Code::ClientSendFail);
    // A code the enum does not name becomes Fail, so readers of _resultCode meet only named
    // values.
    if (!EnumName(static_cast<Code>(code))) {
        _resultCode = static_cast<int32_t>(Code::Fail);
        co_return;
    }
    _resultCode = code;
    if (code == static_cast<int32_t>(Code::Ok) && Analytics != nullptr) {
        Analytics->Event(EventType::SetUserId, -1.0f, G::RemoteKeeper().GetUserTag());
    }
}

}  // namespace qel
