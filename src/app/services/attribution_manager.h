#pragma once

// Translates analytics events into the install-attribution service's event names and
// parameters and sends them. For its first ten seconds of real time after Init it queues
// them and holds a graceful exit back; then it sends the queue in order and sends later
// events at once. A start failure stops tracking for the rest of the process.
//
// Purchases: LogInAppPurchaseEvent (the listener of IapEventChannel) records the revenue parameters of a product; the
// shop's PurchaseGem or PurchasePackage event for that product (its float is the product id) carries them to
// "cashitem_purchased" and consumes them. No other event takes them.
//
// The developer key is a setting ("attribution.developerKey"), never logged.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/analytics_manager.h"
#include "core/i_log.h"
#include "platform/services/attribution_service.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "platform/ui/object.h"

namespace qel {

class ApplicationComponent;

class AttributionManager final : public platform::ui::Component {
  public:
    static constexpr double ReadinessSeconds = 10.0;
    using Parameters = platform::AttributionService::Parameters;

    struct EventLog {
        EventType Event = EventType::None;
        float FloatParam = -1;
        std::string StringParam;
        std::optional<Parameters> ExtraParams;
    };

    // service: the attribution service; the process's when null.
    explicit AttributionManager(AnalyticsManager* manager = nullptr, platform::AttributionService* service = nullptr);
    ~AttributionManager() override;

    void SetAnalyticsManager(AnalyticsManager* manager);
    IAnalyticsEventTrigger* Logger() const { return _manager.Get(); }
    void SetDeveloperKey(std::string key) { _developerKey = std::move(key); }
    void SetAppId(std::string appId) { _appId = std::move(appId); }

    void Init();
    void LogEvent(EventType type, float fParam, const std::string& sParam);
    void LogInAppPurchaseEvent(int32_t productId, float price, const std::string& currency);
    void TrackRichEvent(EventType type, float fParam, const std::string& sParam,
                        const std::optional<Parameters>& extras);

    bool IsInitialized() const { return _isInitialized; }
    bool ReadyToTrack() const { return _readyToTrack; }
    bool StopTracking() const { return _stopTracking; }
    size_t DelayedEventCount() const { return _delayedEventList.size(); }
    bool HasPredefinedParams(int32_t productId) const { return _predefinedParamsMap.count(productId) != 0; }

    // The float as the service's texts write it: general form, at most seven significant
    // digits, invariant ("3", "4.99", "1E+07").
    static std::string FloatText(float value);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::AttributionService& Service();
    void Subscribe();
    void Unsubscribe();
    void PassOn(EventType type, float fParam, const std::string& sParam, std::optional<Parameters> extras);
    void SendDelayedEvents();
    void ReleaseQuitBlocker();
    platform::Task<void> WaitForReadiness();
    void Send(const std::string& name, const Parameters& parameters);

    std::shared_ptr<ILog> _log;
    platform::ui::WeakRef<AnalyticsManager> _manager;
    platform::ui::WeakRef<ApplicationComponent> _blockedApp;
    platform::AttributionService* _service;
    std::string _developerKey;
    std::string _appId;
    bool _isInitialized = false;
    bool _readyToTrack = false;
    bool _stopTracking = false;
    std::deque<EventLog> _delayedEventList;
    std::map<int32_t, Parameters> _predefinedParamsMap;
};

}  // namespace qel
