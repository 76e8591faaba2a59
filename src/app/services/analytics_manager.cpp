/*
 * Turns one incoming event into one or two listener calls. Event picks the counter that belongs to
 * the event type, IncreaseCounter raises and perhaps saves it, CheckState judges the new count,
 * and Notify delivers the result. Counter looks the preferences up at every use, so a change made
 * through SetPreferences applies from the next event on.
 */
#include "app/services/analytics_manager.h"

#include <algorithm>
#include <exception>

#include "app/services/preferences.h"
#include "core/log_manager.h"

namespace qel {

AnalyticsManager::AnalyticsManager(Preferences* preferences)
    : _log(LogManager::GetLogger("AnalyticsManager")), _preferences(preferences) {}

void AnalyticsManager::SetPreferences(Preferences* preferences) {
    _preferences = preferences;
}

qel::AnalyticsCounter& AnalyticsManager::Counter() {
    Preferences* preferences = _preferences.Get();
    return preferences != nullptr ? preferences->AnalyticsCounter() : _ownCounter;
}

// The two answers are independent: 15 is a milestone and is saved, 16 is only saved, 17 is
// neither. With 16 stored, a restart goes on at 17, past the last milestone, so none is announced
// twice.
AnalyticsManager::State AnalyticsManager::CheckState(int32_t count) {
    static constexpr int32_t milestones[] = {1, 2, 3, 5, 7, 10, 15};
    State state;
    state.milestone = std::find(std::begin(milestones), std::end(milestones), count) != std::end(milestones);
    state.save = count <= 16;
    return state;
}

AnalyticsManager::Increase AnalyticsManager::IncreaseCounter(int32_t& field) {
    // The field is part of the record that Counter returns, so raising it first lets Save write
    // the new value. A failed save leaves the count raised in memory and the event still goes out.
    const int32_t count = ++field;
    const State state = CheckState(count);
    if (state.save) {
        try {
            Counter().Save();
        } catch (const std::exception& e) {
            _log->Error("AnalyticsManager: saving the counter failed", e);
        }
    }
    return {state.milestone, count};
}

void AnalyticsManager::Event(EventType type, float fParam, const std::string& sParam) {
    _log->TraceFormat("{0}, {1}, {2}", type, fParam, sParam);
    bool milestone = false;
    EventType extra = EventType::None;
    float f = fParam;
    // Replaces the caller's float with the new count for both notifications: the third shop
    // opening sends EnterShop with 3, then EnterShopCount with 3.
    const auto counted = [&](Increase increase, EventType countEvent) {
        milestone = increase.milestone;
        f = static_cast<float>(increase.count);
        extra = countEvent;
    };
    switch (type) {
        case EventType::NewAdventure:
            // The caller passes the play count in the float, so nothing is raised or saved here
            // and the float goes on unchanged.
            milestone = CheckState(static_cast<int32_t>(fParam)).milestone;
            extra = EventType::NewAdventureCount;
            break;
        case EventType::EnterShop:
            counted(IncreaseEnterShopCounter(), EventType::EnterShopCount);
            break;
        case EventType::OpenTutorial:
            counted(IncreaseOpenTutorialCounter(), EventType::OpenTutorialCount);
            break;
        case EventType::OpenCharInfo:
            counted(IncreaseOpenCharInfoCounter(), EventType::OpenCharInfoCount);
            break;
        default:
            break;
    }
    Notify(type, f, sParam);
    if (milestone) Notify(extra, f, sParam);
}

void AnalyticsManager::Notify(EventType type, float fParam, const std::string& sParam) {
    // A copy: a listener may remove itself while it is called.
    const auto listeners = _listeners;
    // Additions and removals made by a listener take effect from the next event.
    for (const auto& [owner, listener] : listeners) {
        if (!listener) continue;
        try {
            listener(type, fParam, sParam);
        } catch (const std::exception& e) {
            _log->Error("AnalyticsManager: a listener failed", e);
        }
    }
}

void AnalyticsManager::AddLoggingListener(const void* owner, Listener listener) {
    // One entry per owner: adding again replaces the listener and keeps its place in the call
    // order. The owner is compared by address only.
    for (auto& entry : _listeners) {
        if (entry.first == owner) {
            entry.second = std::move(listener);
            return;
        }
    }
    _listeners.emplace_back(owner, std::move(listener));
}

void AnalyticsManager::RemoveLoggingListener(const void* owner) {
    std::erase_if(_listeners, [owner](const auto& entry) { return entry.first == owner; });
}

}  // namespace qel
