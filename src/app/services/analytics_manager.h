#pragma once

// The analytics hub: traces every event, counts shop, tutorial and character-info openings
// in the stored AnalyticsCounter, adds a "count" event when a count (or the play count)
// reaches a milestone (1, 2, 3, 5, 7, 10, 15), and passes every event to its listeners.
// Counts are saved while they are at most 16, so after a restart counting resumes from 16
// at most. Analytics never affects play: a listener's failure is logged and swallowed.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/services/i_analytics_event_logger.h"
#include "app/services/saved_records.h"
#include "core/i_log.h"
#include "platform/ui/component.h"
#include "platform/ui/object.h"

namespace qel {

class Preferences;

class AnalyticsManager final : public platform::ui::Component,
                               public IAnalyticsEventLogger,
                               public IAnalyticsEventTrigger {
  public:
    struct State {
        bool milestone = false;
        bool save = false;
    };
    struct Increase {
        bool milestone = false;
        int32_t count = 0;
    };

    explicit AnalyticsManager(Preferences* preferences = nullptr);

    void SetPreferences(Preferences* preferences);
    // The preferences' counter; a record of the manager's own without preferences.
    qel::AnalyticsCounter& Counter();

    using IAnalyticsEventLogger::Event;
    void Event(EventType type, float fParam, const std::string& sParam) override;

    void AddLoggingListener(const void* owner, Listener listener) override;
    void RemoveLoggingListener(const void* owner) override;
    size_t ListenerCount() const { return _listeners.size(); }

    static State CheckState(int32_t count);
    static bool CheckPlayCount(int32_t playCount) { return CheckState(playCount).milestone; }
    Increase IncreaseEnterShopCounter() { return IncreaseCounter(Counter().EnterShop); }
    Increase IncreaseOpenTutorialCounter() { return IncreaseCounter(Counter().OpenTutorial); }
    Increase IncreaseOpenCharInfoCounter() { return IncreaseCounter(Counter().OpenCharInfo); }

  private:
    Increase IncreaseCounter(int32_t& field);
    void Notify(EventType type, float fParam, const std::string& sParam);

    std::shared_ptr<ILog> _log;
    platform::ui::WeakRef<Preferences> _preferences;
    qel::AnalyticsCounter _ownCounter;
    std::vector<std::pair<const void*, Listener>> _listeners;
};

}  // namespace qel
