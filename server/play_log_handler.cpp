/*
 * Applies the changes of a finished run to the account and then grants fate experience for its
 * play logs. All checks come before the first change to the account: the client's hashes must
 * match the server's copy, and the change set must load and pass as a run's.
 */
#include "play_log_handler.h"

#include <vector>

#include "account_upkeep.h"
#include "data/eid_maker.h"
#include "data/pellan_support/game_rule.h"
#include "shop_handlers.h"
#include "userdata/user_context_io.h"
#include "userdata/user_extensions.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::server {

namespace Data = Vrel::PellanSupport::GameCommon::Data;
namespace Model = Vrel::PellanSupport::GameCommon::Model;
using Rules = Model::UserExtensions;

HandlerResult HandleApplyPlayLogContextChange(
    Session& session, const Vrel::PellanSupport::GameCommon::Message::PqApplyPlayLogContextChange& request) {
    Account& account = session.account;
    // The order matters: Statistics is tested for null before it is dereferenced for its hash.
    if (!SameHash(request.UcHash, Vrel::UserExtensions::ComputeHash(&account)) || !account.Statistics() ||
        !SameHash(request.StatisticsHash, Vrel::UserExtensions::ComputeHash(account.Statistics().get())))
        return ResultCode::IntegrityFail;
    if (!request.PlayLogContextChange || request.PlayLogContextChange->empty())
        return ResultCode::PlayLogDropNotAcceptable;

    std::shared_ptr<Model::TrackableUserContextTracker> changes;
    try {
        changes = Vrel::UserContextIO::LoadTrackerFromBytes(*request.PlayLogContextChange);
    } catch (const std::exception&) {
        return ResultCode::PlayLogDropNotAcceptable;
    }
    if (!Vrel::UserExtensions::IsRunChangeSetWithValues(account, *changes)) return ResultCode::PlayLogDropNotAcceptable;
    changes->ApplyTo(account);

    // Each play log the run recorded earns its fate experience, as the rules allow today.
    const auto rule = Data::GameRule::Data();
    // Without rules or play logs the result is still Ok, so the changes applied above are kept and
    // only the experience is left out.
    if (!rule || !changes->PlayLogsTracker) return ResultCode::Ok;
    // Read once, so all logs of the request count for the same service day.
    const DateTime today = ServiceDay();
    const bool amplified = rule->PlayLog.ExpAmplifier != 0 &&
                           Rules::IsPurchasedAndValidPackageProduct(account, rule->PlayLog.ExpAmplifier);
    std::vector<std::shared_ptr<const Model::UserPlayLogData>> recorded;
    for (const auto& [key, change] : changes->PlayLogsTracker->ChangeMap) {
        // Removals and entries without a value earn nothing.
        if (change.Operation != TrackableDictionaryOperation::Remove && change.NewValue)
            recorded.push_back(change.NewValue);
    }
    for (const auto& log : recorded) {
        // The gain is computed inside the loop because each update changes the account: the second
        // log is judged against the state the first one left.
        const auto gain = Rules::ComputeGainableFateExp(account, *log, today, amplified,
                                                        &::qel::GameCommon::Data::EidMaker::Scenario);
        if (gain.Allowed) Rules::UpdateFateExp(account, gain.Exp, gain.IsNewDay, today);
    }
    return ResultCode::Ok;
}

}  // namespace qel::server
