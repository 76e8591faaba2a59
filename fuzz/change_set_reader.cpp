// Account change sets from outside (the server's change message, a saved run's text, and on
// the server a client's play-log change set): reading fails only with WireFormatError; what
// reads writes back to a fixed point, applies to an account without failing, and is judged by
// the run check without throwing.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/date_time.h"
#include "base/errors.h"
#include "userdata/user_context_io.h"
#include "userdata/vrel_user_extensions.h"

namespace {

namespace Model = qel::Vrel::PellanSupport::GameCommon::Model;

std::shared_ptr<Model::TrackableUserContext> Account() {
    auto uc = std::make_shared<Model::TrackableUserContext>();
    uc->User()->SetFateLevel(3);
    uc->Characters()->Add(1, std::make_shared<Model::UserCharacter>());
    uc->Scenarios()->Add(1, std::make_shared<Model::UserScenario>(1, 1));
    uc->PaymentTypeTransactionCount()->Add(1, 1);
    uc->RewardedAds()->Add(1, std::make_shared<Model::UserRewardedAd>(1, qel::DateTime(2024, 3, 1)));
    uc->PlayLogs()->Add(1, nullptr);
    return uc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qel::Vrel::UserContextIO;
    using qel::Vrel::UserExtensions;

    std::shared_ptr<UserContextIO::ContextTracker> tracker;
    try {
        tracker = UserContextIO::LoadTrackerFromBytes(std::span<const uint8_t>(data, size));
    } catch (const qel::WireFormatError&) {
        return 0;
    }
    const std::vector<uint8_t> written = UserContextIO::SaveTrackerToBytes(*tracker);
    const auto again = UserContextIO::LoadTrackerFromBytes(written);
    if (UserContextIO::SaveTrackerToBytes(*again) != written) std::abort();

    auto account = Account();
    (void)UserExtensions::IsRunChangeSet(*account, *tracker);
    UserExtensions::FillOldValues(*account, *tracker);
    tracker->ApplyTo(*account);
    UserExtensions::CastTrackerEvent(*account, *tracker, nullptr);
    if (UserContextIO::SaveToBytes(account.get()).empty()) std::abort();
    (void)tracker->ToString();
    return 0;
}
