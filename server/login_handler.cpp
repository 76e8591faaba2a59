/*
 * Resolves a guest token or a signed sign-in code to an account id, then issues a login token and
 * takes the account's snapshot in one shared path. Each refusal returns before that path, so no
 * login token is added for it. Store writes go through the caller's transaction and last only if
 * the caller commits, including the mark that a sign-in code was used.
 */
#include "login_handler.h"

#include "account_upkeep.h"
#include "core/clock.h"
#include "platform/config.h"
#include "platform/services/signed_code.h"
#include "userdata/user_context_io.h"

namespace qel::server {
namespace {

namespace Message = Vrel::PellanSupport::GameCommon::Message;
namespace services = platform::services;

LoginOutcome Refuse(ResultCode code) {
    LoginOutcome outcome;
    outcome.code = static_cast<int32_t>(code);
    return outcome;
}

// The player a game-services code proves, once; nothing for a code that does not hold.
std::optional<std::string> RedeemSignInCode(AccountStore::Transaction& tx, const ServerSettings& settings,
                                            const std::string& code) {
    const auto secret =
        services::SigningSecret(platform::Config::Current(), services::SignedPurpose::GameServicesSignIn);
    if (!secret) return std::nullopt;
    const auto payload = services::OpenSignedCode(services::SignedPurpose::GameServicesSignIn, code, *secret);
    if (!payload) return std::nullopt;
    const auto claims = services::ParseSignInPayload(*payload);
    if (!claims) return std::nullopt;
    const int64_t now = NowUnix();
    // Issue times are in whole seconds, so the lifetime's ticks are divided down. With a lifetime
    // of 300 seconds, a code issued at 1000 is accepted from 940 to 1300 inclusive.
    const int64_t lifetime = settings.signInCodeLifetime.Ticks() / TimeSpan::TicksPerSecond;
    // A minute of grace for clocks that disagree a little.
    if (claims->issuedUnix > now + 60 || claims->issuedUnix < now - lifetime) return std::nullopt;
    tx.DeleteExpiredSignInCodes(now);
    // In that example the mark of use expires at 1360, when the age test already refuses the code,
    // so clearing expired marks does not let it be used again.
    if (!tx.UseSignInCode(HashToken(code), claims->issuedUnix + lifetime + 60)) return std::nullopt;
    return claims->player;
}

}  // namespace

LoginOutcome HandleLogin(AccountStore::Transaction& tx, AccountService& accounts, const Message::PqLogin& request) {
    const std::string authToken = request.AuthToken.value_or("");
    std::optional<int64_t> account;
    std::string guestToken;

    switch (request.AuthType) {
        case Message::AuthType::Guest: {
            if (authToken.empty()) return Refuse(ResultCode::SaNoUser);
            account = tx.FindGuestToken(HashToken(authToken));
            if (!account) return Refuse(ResultCode::SaNoUser);
            guestToken = authToken;
            break;
        }
        case Message::AuthType::PlayGamesSignIn: {
            const auto player = RedeemSignInCode(tx, accounts.Settings(), authToken);
            if (!player) return Refuse(ResultCode::AuthenticationFail);
            const std::string linked = request.LinkedGuestAuthToken.value_or("");
            // An unknown linked token is no error: the sign-in goes on without a guest account and
            // guestToken stays empty.
            const std::optional<int64_t> guestAccount =
                linked.empty() ? std::nullopt : tx.FindGuestToken(HashToken(linked));
            if (guestAccount) guestToken = linked;
            account = tx.FindPlatformPlayer(*player);
            // A returning player keeps their own account, even when the linked token names a
            // different guest account.
            if (!account) {
                account = guestAccount && !tx.AccountHasPlatformPlayer(*guestAccount) ? *guestAccount
                                                                                      : accounts.CreateAccount(tx);
                tx.LinkPlatformPlayer(*player, *account);
            }
            break;
        }
        case Message::AuthType::None:
            return Refuse(ResultCode::ParameterFail);
        default:
            return Refuse(ResultCode::FeatureNotSupported);
    }

    const int64_t now = NowUnix();
    tx.DeleteExpiredLoginTokens(now);
    const std::string loginToken = MakeToken();
    // The store is given only the hash; the plain token leaves in the reply.
    tx.AddLoginToken(HashToken(loginToken), *account,
                     now + accounts.Settings().loginTokenLifetime.Ticks() / TimeSpan::TicksPerSecond);

    LoginOutcome outcome;
    outcome.reply = std::make_shared<Message::PrLogin>();
    outcome.reply->WithAuthType = request.AuthType;
    outcome.reply->LoginToken = loginToken;
    outcome.reply->GuestAuthToken = guestToken;
    outcome.reply->ClockSyncData = Clock::GetSyncDataFromClock();
    // The account as it stands today: days that turned and subscriptions that ran out since the
    // last request are kept up before the client sees it.
    const std::shared_ptr<Account> context = accounts.Load(tx, *account);
    const auto stored = tx.LoadSnapshot(*account);
    KeepUp(*context, ServiceDay());
    outcome.snapshot = std::make_shared<Message::PcUserContextOverwrite>();
    outcome.snapshot->UserContext = Vrel::UserContextIO::SaveToBytes(context.get());
    // Saves only when the serialised account differs from the stored bytes, so a login that
    // changed nothing writes no account data.
    if (outcome.snapshot->UserContext != stored) accounts.Save(tx, *account, *context);
    return outcome;
}

}  // namespace qel::server
