/*
 * Holds the nine parts of a player's account and keeps each part's tracker in step with the
 * tracker of the whole context. SetTracker hands every non-null part its sub-tracker, and the part
 * setters do the same for a single part through ReplacePart. From then on a part reports its
 * changes straight to its sub-tracker, without passing through the context. The first context
 * constructed also registers the composite and its tracker type with TrackableTypeRegistry.
 */
#include "userdata/trackable_user_context.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/errors.h"
#include "core/type_info.h"
#include "core/type_module.h"
#include "userdata/trackable_type_registry.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

namespace {

// The model's module as the tracker resolver looks composite trackers up in it.
const TypeModule& ModelModule() {
    // Static because the registry keeps only a pointer to the module, which must stay valid for as
    // long as the registry is used.
    static const TypeModule module(
        "Vrel.PellanSupport.GameCommon.Model",
        {TypeInfo::Of<TrackableUserContextTracker>("Vrel.PellanSupport.GameCommon.Model.TrackableUserContextTracker")});
    return module;
}

// The static's initializer runs once, even when several threads construct their first context
// together; later calls find it done and cost almost nothing.
void RegisterModel() {
    static const bool registered = [] {
        TrackableTypeRegistry::RegisterTracker<TrackableUserContextTracker>();
        TrackableTypeRegistry::RegisterContainer<TrackableUserContext>(
            TypeInfo::Of<IUserContext>("Vrel.PellanSupport.GameCommon.Model.IUserContext"), ModelModule());
        return true;
    }();
    (void)registered;
}

// Moves the tracker wiring from the old part to the new one.
template <class Part, class SubTracker>
void ReplacePart(std::shared_ptr<Part>& slot, std::shared_ptr<Part> value, const SubTracker& subTracker) {
    // Detaching comes before attaching so that storing the part already held still works: it loses
    // its tracker and gets it back. In the reverse order it would end up detached. The old part
    // must be released because other owners may still hold it, and their changes would otherwise
    // go on being recorded for this context.
    if (slot) slot->SetTracker(nullptr);
    if (value) value->SetTracker(subTracker);
    slot = std::move(value);
}

// Picks one sub-tracker by member pointer, or null when the context has no tracker, so a part
// stored in an untracked context ends up detached. Sub appears only in the return type and
// therefore has to be named at each call.
template <class Sub, class Member>
std::shared_ptr<Sub> SubTrackerOf(const std::shared_ptr<TrackableUserContextTracker>& tracker, Member member) {
    return tracker ? (*tracker).*member : nullptr;
}

// Keeps a null part null, where calling Clone() through it would be undefined.
template <class Part>
std::shared_ptr<Part> CloneOf(const std::shared_ptr<Part>& part) {
    return part ? part->Clone() : nullptr;
}

}  // namespace

using Context = TrackableUserContext;
using ContextTracker = TrackableUserContextTracker;

// Every part starts as an empty object rather than null, so a new context can be filled without
// calling the part setters first.
TrackableUserContext::TrackableUserContext()
    : _user(std::make_shared<TrackableUserData>()),
      _statistics(std::make_shared<TrackableUserStatistics>()),
      _characters(std::make_shared<UserCharacterDictionary>()),
      _scenarios(std::make_shared<UserScenarioDictionary>()),
      _paymentTypeTransactionCount(std::make_shared<UserCountDictionary>()),
      _packageProductState(std::make_shared<UserCountDictionary>()),
      _rewardedAds(std::make_shared<UserRewardedAdDictionary>()),
      _subscriptions(std::make_shared<UserSubscriptionDictionary>()),
      _playLogs(std::make_shared<UserPlayLogDictionary>()) {
    RegisterModel();
}

// Wires the parts one by one, so a part added to the class needs its own line here, and also in
// the constructor, Clone and GetChildTrackables. Parts keep whatever they already hold: attaching
// a tracker records nothing about existing values.
void TrackableUserContext::SetTracker(std::shared_ptr<TrackableUserContextTracker> tracker) {
    _tracker = std::move(tracker);
    // A plain pointer is enough, as _tracker owns the object throughout the call. When it is null,
    // each line below passes null and thereby detaches its part.
    const ContextTracker* t = _tracker.get();
    // A part set to null has nothing to wire; the part stored later through its setter is.
    if (_user) _user->SetTracker(t ? t->UserTracker : nullptr);
    if (_statistics) _statistics->SetTracker(t ? t->StatisticsTracker : nullptr);
    if (_characters) _characters->SetTracker(t ? t->CharactersTracker : nullptr);
    if (_scenarios) _scenarios->SetTracker(t ? t->ScenariosTracker : nullptr);
    // This part and PackageProductState share one dictionary type and one tracker type, so the
    // compiler would accept their sub-trackers swapped; the names have to be matched by eye, here
    // and in the two setters.
    if (_paymentTypeTransactionCount)
        _paymentTypeTransactionCount->SetTracker(t ? t->PaymentTypeTransactionCountTracker : nullptr);
    if (_packageProductState) _packageProductState->SetTracker(t ? t->PackageProductStateTracker : nullptr);
    if (_rewardedAds) _rewardedAds->SetTracker(t ? t->RewardedAdsTracker : nullptr);
    if (_subscriptions) _subscriptions->SetTracker(t ? t->SubscriptionsTracker : nullptr);
    if (_playLogs) _playLogs->SetTracker(t ? t->PlayLogsTracker : nullptr);
}

void TrackableUserContext::SetAnyTracker(std::shared_ptr<ITracker> tracker) {
    // Null has to be handled before the cast, because casting a null pointer also gives null and
    // would be mistaken for a tracker of the wrong kind.
    if (tracker == nullptr) return SetTracker(nullptr);
    auto typed = std::dynamic_pointer_cast<TrackableUserContextTracker>(tracker);
    // Thrown before SetTracker is reached, so neither _tracker nor the wiring of any part has been
    // touched.
    if (typed == nullptr) throw InvalidCastError("TrackableUserContext: the tracker is no TrackableUserContextTracker");
    SetTracker(std::move(typed));
}

std::shared_ptr<TrackableUserContext> TrackableUserContext::Clone() const {
    auto clone = std::make_shared<TrackableUserContext>();
    // The fields are assigned directly, without the setters, since the new context has no tracker
    // to wire. Each line replaces the empty part made by the constructor, so a part that is null
    // here becomes null in the clone too.
    clone->_user = CloneOf(_user);
    clone->_statistics = CloneOf(_statistics);
    clone->_characters = CloneOf(_characters);
    clone->_scenarios = CloneOf(_scenarios);
    clone->_paymentTypeTransactionCount = CloneOf(_paymentTypeTransactionCount);
    clone->_packageProductState = CloneOf(_packageProductState);
    clone->_rewardedAds = CloneOf(_rewardedAds);
    clone->_subscriptions = CloneOf(_subscriptions);
    clone->_playLogs = CloneOf(_playLogs);
    return clone;
}

// Searches the list built by GetChildTrackables, so both methods agree on the names. A name that
// holds something other than a string matches nothing.
std::shared_ptr<ITrackable> TrackableUserContext::GetChildTrackable(const TrackableName& name) const {
    const auto* text = std::get_if<std::string>(&name);
    if (text == nullptr) return nullptr;
    // Passing false keeps unchanged parts findable. Null parts are left out of the list, so asking
    // for one gives null just as an unknown name does.
    for (const TrackableChild& child : GetChildTrackables(false))
        if (std::get<std::string>(child.Name) == *text) return child.Trackable;
    return nullptr;
}

// The vector shares ownership of the parts, so they stay alive for the caller even if the context
// replaces them later.
std::vector<TrackableChild> TrackableUserContext::GetChildTrackables(bool changedOnly) const {
    std::vector<TrackableChild> children;
    auto add = [&](std::string_view name, std::shared_ptr<ITrackable> part) {
        // The null test must come first, as Changed() is called through the pointer.
        if (part == nullptr || (changedOnly && !part->Changed())) return;
        children.push_back({std::string(name), std::move(part)});
    };
    // These strings are the lookup keys of GetChildTrackable, compared exactly and with case, so
    // renaming one changes which names are found.
    add("User", _user);
    add("Statistics", _statistics);
    add("Characters", _characters);
    add("Scenarios", _scenarios);
    add("PaymentTypeTransactionCount", _paymentTypeTransactionCount);
    add("PackageProductState", _packageProductState);
    add("RewardedAds", _rewardedAds);
    add("Subscriptions", _subscriptions);
    add("PlayLogs", _playLogs);
    return children;
}

// The nine setters follow one pattern: ReplacePart gets the slot, the new part and the matching
// sub-tracker. The swap itself is not recorded as a change; only later changes made on the new
// part are. Passing null empties the slot and detaches the old part.
void Context::SetUser(std::shared_ptr<TrackableUserData> value) {
    ReplacePart(_user, std::move(value),
                SubTrackerOf<TrackablePocoTracker<IUserData>>(_tracker, &ContextTracker::UserTracker));
}
void Context::SetStatistics(std::shared_ptr<TrackableUserStatistics> value) {
    ReplacePart(_statistics, std::move(value),
                SubTrackerOf<TrackablePocoTracker<IUserStatistics>>(_tracker, &ContextTracker::StatisticsTracker));
}
void Context::SetCharacters(std::shared_ptr<UserCharacterDictionary> value) {
    ReplacePart(_characters, std::move(value),
                SubTrackerOf<UserCharacterDictionaryTracker>(_tracker, &ContextTracker::CharactersTracker));
}
void Context::SetScenarios(std::shared_ptr<UserScenarioDictionary> value) {
    ReplacePart(_scenarios, std::move(value),
                SubTrackerOf<UserScenarioDictionaryTracker>(_tracker, &ContextTracker::ScenariosTracker));
}
void Context::SetPaymentTypeTransactionCount(std::shared_ptr<UserCountDictionary> value) {
    ReplacePart(
        _paymentTypeTransactionCount, std::move(value),
        SubTrackerOf<UserCountDictionaryTracker>(_tracker, &ContextTracker::PaymentTypeTransactionCountTracker));
}
void Context::SetPackageProductState(std::shared_ptr<UserCountDictionary> value) {
    ReplacePart(_packageProductState, std::move(value),
                SubTrackerOf<UserCountDictionaryTracker>(_tracker, &ContextTracker::PackageProductStateTracker));
}
void Context::SetRewardedAds(std::shared_ptr<UserRewardedAdDictionary> value) {
    ReplacePart(_rewardedAds, std::move(value),
                SubTrackerOf<UserRewardedAdDictionaryTracker>(_tracker, &ContextTracker::RewardedAdsTracker));
}
void Context::SetSubscriptions(std::shared_ptr<UserSubscriptionDictionary> value) {
    ReplacePart(_subscriptions, std::move(value),
                SubTrackerOf<UserSubscriptionDictionaryTracker>(_tracker, &ContextTracker::SubscriptionsTracker));
}
// Without a context tracker the new part is given a null tracker, which also drops one it may have
// brought along from elsewhere.
void Context::SetPlayLogs(std::shared_ptr<UserPlayLogDictionary> value) {
    ReplacePart(_playLogs, std::move(value),
                SubTrackerOf<UserPlayLogDictionaryTracker>(_tracker, &ContextTracker::PlayLogsTracker));
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
