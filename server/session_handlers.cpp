/*
 * Maps a request's exact type to the function that handles it. Entry wraps each typed handler in
 * one common signature, Handlers keeps the wrapped ones in a table, and FindSessionHandler looks a
 * type up there for the caller to run.
 */
#include "session_handlers.h"

#include <unordered_map>

#include "cash_purchase_handlers.h"
#include "data/pellan_support/game_rule.h"
#include "play_log_handler.h"
#include "shop_handlers.h"

namespace qel::server {
namespace {

enum class Needs { Nothing, DesignTables };

// The account rules read the design tables; a server started without them refuses the requests
// those rules decide.
template <class Request>
std::pair<const std::type_index, SessionHandler> Entry(HandlerResult (*handler)(Session&, const Request&),
                                                       Needs needs = Needs::DesignTables) {
    // The key and the cast use the same Request, so the static_cast is right only when the caller
    // passes the very request whose typeid it looked up.
    return {typeid(Request), [handler, needs](Session& session, const Pellan::Core::Message::MessageBase& request) {
                if (needs == Needs::DesignTables && !Vrel::PellanSupport::GameCommon::Data::GameRule::IsLoaded())
                    return HandlerResult(ResultCode::FeatureNotSupported);
                return handler(session, static_cast<const Request&>(request));
            }};
}

const std::unordered_map<std::type_index, SessionHandler>& Handlers() {
    // Built on the first call, which C++ guards against racing threads, and not changed later, so
    // the pointers FindSessionHandler gives out stay valid.
    static const std::unordered_map<std::type_index, SessionHandler> handlers = {
        Entry(&HandleEnterShop, Needs::Nothing), Entry(&HandleRefreshReward),         Entry(&HandleRefreshRewardWithAd),
        Entry(&HandlePrepareWatchingAd),         Entry(&HandleReceiveAdReward),       Entry(&HandleBuyShopProduct),
        Entry(&HandleApplyPlayLogContextChange), Entry(&HandleBuyCashProductPrepare), Entry(&HandleBuyCashProduct),
        Entry(&HandleBuyCashProductFinish),
    };
    return handlers;
}

}  // namespace

const SessionHandler* FindSessionHandler(std::type_index type) {
    const auto& handlers = Handlers();
    const auto it = handlers.find(type);
    return it == handlers.end() ? nullptr : &it->second;
}

}  // namespace qel::server
