/*
 * Brings an account up to the service day: KeepUp compares stored rewarded-ad days with the day
 * ServiceDay gives, then has expired subscriptions confirmed.
 */
#include "account_upkeep.h"

#include <vector>

#include "core/clock.h"
#include "userdata/user_extensions.h"
#include "userdata/user_rewarded_ad.h"

namespace qel::server {

namespace Model = Vrel::PellanSupport::GameCommon::Model;

DateTime ServiceDay() {
    return DateTime::SpecifyKind(Clock::DateLineNow().Date(), DateTimeKind::Unspecified);
}

void KeepUp(Account& account, DateTime serviceDay) {
    if (const auto& ads = account.RewardedAds()) {
        std::vector<std::pair<int32_t, std::shared_ptr<const Model::UserRewardedAd>>> restarted;
        for (const auto& [id, record] : *ads) {
            // Only the record's date counts, so 23:50 yesterday restarts and 00:10 today stays.
            if (record && record->Count != 0 && record->RewardedDay.Date() < serviceDay) {
                auto fresh = record->Clone();
                fresh->Reset(serviceDay);
                restarted.emplace_back(id, std::move(fresh));
            }
        }
        // Stored after the loop, so the collection is not changed while being iterated.
        for (auto& [id, record] : restarted) ads->Set(id, std::move(record));
    }
    if (account.Subscriptions()) Model::UserExtensions::ConfirmExpiredSubscriptions(account);
}

}  // namespace qel::server
