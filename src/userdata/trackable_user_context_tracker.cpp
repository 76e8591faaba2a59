/*
 * Spreads each operation on an account's change set over its part trackers. Three helpers hold the
 * lists of parts: one walks the trackers of a single set, one pairs each tracker with the matching
 * part of an account, and one pairs the trackers of two sets. The public methods pass a small
 * lambda to one of these, and the null test for a tracker sits in that lambda. The overloads that
 * take an ITracker cast it first and then follow the typed path.
 */
#include "userdata/trackable_user_context_tracker.h"

#include <string_view>

#include "base/errors.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

namespace {

// Calls visit(name, this part's tracker) for each part in declaration order.
template <class Tracker, class Visit>
void ForEachPart(Tracker& t, Visit&& visit) {
    // The name is the label ToString prints. Tracker deduces as const when called from a const
    // method, so one template serves both reading and clearing. A new part has to be added to all
    // three lists, or some operations will pass over it.
    visit("User", t.UserTracker);
    visit("Statistics", t.StatisticsTracker);
    visit("Characters", t.CharactersTracker);
    visit("Scenarios", t.ScenariosTracker);
    visit("PaymentTypeTransactionCount", t.PaymentTypeTransactionCountTracker);
    visit("PackageProductState", t.PackageProductStateTracker);
    visit("RewardedAds", t.RewardedAdsTracker);
    visit("Subscriptions", t.SubscriptionsTracker);
    visit("PlayLogs", t.PlayLogsTracker);
}

// Calls visit(this part's tracker, the other tracker's, the context's part) per part.
template <class Visit>
void ForEachPart(const TrackableUserContextTracker& t, IUserContext& context, Visit&& visit) {
    visit(t.UserTracker, context.User());
    visit(t.StatisticsTracker, context.Statistics());
    visit(t.CharactersTracker, context.Characters());
    visit(t.ScenariosTracker, context.Scenarios());
    visit(t.PaymentTypeTransactionCountTracker, context.PaymentTypeTransactionCount());
    visit(t.PackageProductStateTracker, context.PackageProductState());
    visit(t.RewardedAdsTracker, context.RewardedAds());
    visit(t.SubscriptionsTracker, context.Subscriptions());
    visit(t.PlayLogsTracker, context.PlayLogs());
}

// Walks two change sets side by side, giving visit this set's tracker and the other set's tracker
// for the same part.
template <class Visit>
void ForEachPair(const TrackableUserContextTracker& t, TrackableUserContextTracker& other, Visit&& visit) {
    visit(t.UserTracker, other.UserTracker);
    visit(t.StatisticsTracker, other.StatisticsTracker);
    visit(t.CharactersTracker, other.CharactersTracker);
    visit(t.ScenariosTracker, other.ScenariosTracker);
    // This tracker and the next have the same type, so swapping their partners would still compile
    // and would merge the counts of one part into the other.
    visit(t.PaymentTypeTransactionCountTracker, other.PaymentTypeTransactionCountTracker);
    visit(t.PackageProductStateTracker, other.PackageProductStateTracker);
    visit(t.RewardedAdsTracker, other.RewardedAdsTracker);
    visit(t.SubscriptionsTracker, other.SubscriptionsTracker);
    visit(t.PlayLogsTracker, other.PlayLogsTracker);
}

// Narrows a tracker known by its base type. The cast works on a pointer, so a mismatch gives null
// and is reported as InvalidCastError instead of std::bad_cast.
TrackableUserContextTracker& CastTracker(ITracker& tracker) {
    auto* typed = dynamic_cast<TrackableUserContextTracker*>(&tracker);
    if (typed == nullptr)
        throw InvalidCastError("TrackableUserContextTracker: the tracker is no TrackableUserContextTracker");
    return *typed;
}

}  // namespace

// Gives each part a tracker of its own, so a new set can record at once. The members are public
// pointers that a caller can reset, which is why the walks still test for null.
TrackableUserContextTracker::TrackableUserContextTracker()
    : UserTracker(std::make_shared<TrackablePocoTracker<IUserData>>()),
      StatisticsTracker(std::make_shared<TrackablePocoTracker<IUserStatistics>>()),
      CharactersTracker(std::make_shared<UserCharacterDictionaryTracker>()),
      ScenariosTracker(std::make_shared<UserScenarioDictionaryTracker>()),
      PaymentTypeTransactionCountTracker(std::make_shared<UserCountDictionaryTracker>()),
      PackageProductStateTracker(std::make_shared<UserCountDictionaryTracker>()),
      RewardedAdsTracker(std::make_shared<UserRewardedAdDictionaryTracker>()),
      SubscriptionsTracker(std::make_shared<UserSubscriptionDictionaryTracker>()),
      PlayLogsTracker(std::make_shared<UserPlayLogDictionaryTracker>()) {}

bool TrackableUserContextTracker::HasChange() const {
    bool any = false;
    // Once a change is found, the remaining trackers are still visited but no longer asked. A null
    // tracker counts as unchanged.
    ForEachPart(*this, [&](std::string_view, const auto& tracker) { any = any || (tracker && tracker->HasChange()); });
    return any;
}

void TrackableUserContextTracker::Clear() {
    // Trackers are emptied in place, not replaced, so whoever shares one sees it emptied too.
    ForEachPart(*this, [](std::string_view, auto& tracker) {
        if (tracker) tracker->Clear();
    });
}

void TrackableUserContextTracker::ApplyTo(IUserContext& context) const {
    ForEachPart(*this, context, [](const auto& tracker, const auto& part) {
        // Only the tracker is tested here; the part is passed on as a raw pointer, so an account
        // lacking that part hands null to its tracker.
        if (tracker) tracker->ApplyTo(part.get());
    });
}

void TrackableUserContextTracker::ApplyTo(TrackableUserContextTracker& other) const {
    ForEachPair(*this, other, [](const auto& tracker, auto& target) {
        if (tracker) tracker->ApplyTo(target.get());
    });
}

void TrackableUserContextTracker::ApplyTo(ITracker& other) const {
    // The cast result has the exact type of the merging overload, so that one is chosen; passing
    // other on unchanged would call this method again without end.
    ApplyTo(CastTracker(other));
}

// Visits the parts in the same order as ApplyTo, not in reverse.
void TrackableUserContextTracker::RollbackTo(IUserContext& context) const {
    ForEachPart(*this, context, [](const auto& tracker, const auto& part) {
        if (tracker) tracker->RollbackTo(part.get());
    });
}

void TrackableUserContextTracker::RollbackTo(TrackableUserContextTracker& other) const {
    ForEachPair(*this, other, [](const auto& tracker, auto& target) {
        if (tracker) tracker->RollbackTo(target.get());
    });
}

void TrackableUserContextTracker::RollbackTo(ITracker& other) const {
    // A tracker of another type throws in the cast, before any part has been rolled back.
    RollbackTo(CastTracker(other));
}

void TrackableUserContextTracker::AddHasChangeSet(TrackerHasChangeSet) {
    throw NotImplementedError("TrackableUserContextTracker: HasChangeSet is not implemented");
}

void TrackableUserContextTracker::RemoveHasChangeSet(TrackerHasChangeSet) {
    throw NotImplementedError("TrackableUserContextTracker: HasChangeSet is not implemented");
}

std::string TrackableUserContextTracker::ToString() const {
    std::string text = "{ ";
    bool first = true;
    ForEachPart(*this, [&](std::string_view name, const auto& tracker) {
        // This test must come before first is cleared; otherwise an unchanged User part would put
        // a comma in front of the first part printed.
        if (!tracker || !tracker->HasChange()) return;
        if (!first) text += ", ";
        first = false;
        text += name;
        text += ":";
        text += tracker->ToString();
    });
    // With no changes the two pieces join to "{  }", with two spaces inside.
    return text + " }";
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
