#pragma once

// The analytics sink every subsystem reports to (G::Analytics), and the trigger its
// listeners subscribe to. An omitted float parameter is -1, an omitted text "".

#include <functional>
#include <string>

#include "app/services/event_type.h"

namespace qel {

class IAnalyticsEventLogger {
  public:
    virtual ~IAnalyticsEventLogger() = default;

    void Event(EventType type) { Event(type, -1.0f, std::string()); }
    void Event(EventType type, float fParam) { Event(type, fParam, std::string()); }
    virtual void Event(EventType type, float fParam, const std::string& sParam) = 0;
};

class IAnalyticsEventTrigger {
  public:
    using Listener = std::function<void(EventType type, float fParam, const std::string& sParam)>;

    virtual ~IAnalyticsEventTrigger() = default;

    // One listener per owner: adding again replaces the owner's listener in its place.
    virtual void AddLoggingListener(const void* owner, Listener listener) = 0;
    virtual void RemoveLoggingListener(const void* owner) = 0;
};

}  // namespace qel
