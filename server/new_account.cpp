/*
 * Builds a fresh account in memory from the settings, the tag and the two dates. It touches no
 * store, so saving the result is left to the caller.
 */
#include "new_account.h"

#include "data/pellan_support/eid_helper.h"
#include "data/pellan_support/rewarded_ad.h"
#include "userdata/user_character.h"
#include "userdata/user_rewarded_ad.h"
#include "userdata/user_scenario.h"

namespace qel::server {

namespace Model = Vrel::PellanSupport::GameCommon::Model;
namespace Data = Vrel::PellanSupport::GameCommon::Data;

// Derives the id in one place, so code that looks the record up can use the same key as the code
// that adds it.
int32_t FreeGemRewardedAdId() {
    return Data::EidHelper::MakeRewardedAdId(static_cast<int32_t>(Data::RewardedAd::Kind::FreeGem));
}

std::shared_ptr<Model::TrackableUserContext> MakeNewAccount(const NewAccountSettings& settings, const std::string& tag,
                                                            DateTime registered, DateTime serviceDay) {
    auto account = std::make_shared<Model::TrackableUserContext>();
    Model::TrackableUserData& user = *account->User();
    user.SetTag(tag);
    // Whole seconds, so the date-time message stays short and reads back the same.
    user.SetRegisterTime(
        DateTime(registered.Ticks() - registered.Ticks() % TimeSpan::TicksPerSecond, registered.Kind()));
    user.SetGemCash(settings.gemCash);
    user.SetGemEvent(settings.gemEvent);
    user.SetFateLevel(settings.fateLevel);
    for (const int32_t scenario : settings.scenarios) {
        // The settings may list an id twice; the first adds the entry and later ones are skipped.
        // The characters below follow the same rule.
        if (!account->Scenarios()->ContainsKey(scenario))
            account->Scenarios()->Add(scenario, std::make_shared<const Model::UserScenario>());
    }
    for (const int32_t character : settings.characters) {
        if (!account->Characters()->ContainsKey(character))
            account->Characters()->Add(character, std::make_shared<const Model::UserCharacter>());
    }
    // The record starts at 0 on the service day, with the time of day dropped and no time zone
    // kind attached.
    account->RewardedAds()->Add(FreeGemRewardedAdId(),
                                std::make_shared<const Model::UserRewardedAd>(
                                    0, DateTime::SpecifyKind(serviceDay.Date(), DateTimeKind::Unspecified)));
    return account;
}

}  // namespace qel::server
