/*
 * Joins two sources of calls: purchase notices from IapEventChannel and events from
 * AnalyticsManager. LogEvent attaches recorded purchase parameters, PassOn drops, queues or sends
 * depending on the state flags, and TrackRichEvent turns an event into service calls. Init has to
 * run before events count, since earlier ones are only traced. Both subscriptions and the quit
 * blocker hold a pointer to this object, so each teardown path has to undo them.
 */
#include "app/services/attribution_manager.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "app/application_component.h"
#include "app/g.h"
#include "app/services/iap_event_channel.h"
#include "base/format.h"
#include "core/log_manager.h"
#include "platform/device/device.h"
#include "platform/log.h"

namespace qel {

namespace {

// Serves the trace lines only; absent and empty parameters both give an empty text.
std::string ParametersText(const std::optional<AttributionManager::Parameters>& parameters) {
    std::string text;
    if (!parameters) return text;
    for (const auto& [key, value] : *parameters) {
        if (!text.empty()) text += ", ";
        text += key + "=" + value;
    }
    return text;
}

// Converting a float outside the int range is undefined in C++, so the limits are handled first:
// 3.9 gives 3, 1e10 gives 2147483647, NaN and the infinities give 0.
int32_t Truncated(float value) {
    if (!std::isfinite(value)) return 0;
    // As a float this limit rounds up to 2147483648, hence the test with >= before the cast.
    if (value >= 2147483647.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

}  // namespace

std::string AttributionManager::FloatText(float value) {
    // The special values return early because to_chars would write them as "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    // The exponent as the service's platform writes it: "E+07", not "e+07".
    if (const size_t e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

AttributionManager::AttributionManager(AnalyticsManager* manager, platform::AttributionService* service)
    : _log(LogManager::GetLogger("AttributionManager")), _manager(manager), _service(service) {
    _log->Trace("생성 완료. 초기화 필요.");
}

// Tasks stop first, so the readiness wait cannot resume on an object that is being destroyed.
AttributionManager::~AttributionManager() {
    StopAllTasks();
    ReleaseQuitBlocker();
    Unsubscribe();
}

// Resolved at every call, so without an injected service the current one of the process is used
// each time.
platform::AttributionService& AttributionManager::Service() {
    return _service != nullptr ? *_service : platform::AttributionService::Current();
}

// Unsubscribe has to run while _manager still names the old manager; otherwise that manager would
// keep a listener that points here.
void AttributionManager::SetAnalyticsManager(AnalyticsManager* manager) {
    Unsubscribe();
    _manager = manager;
    if (IsActiveAndEnabled()) Subscribe();
}

void AttributionManager::Subscribe() {
    // Removing before adding keeps a repeated Subscribe from registering twice. The purchase
    // channel comes before the null check, so purchases are recorded even without a manager.
    IapEventChannel::Shared().RemoveListener(this);
    IapEventChannel::Shared().AddListener(this, [this](int32_t productId, float price, const std::string& currency) {
        LogInAppPurchaseEvent(productId, price, currency);
    });
    AnalyticsManager* manager = _manager.Get();
    if (manager == nullptr) return;
    manager->RemoveLoggingListener(this);
    manager->AddLoggingListener(
        this, [this](EventType type, float fParam, const std::string& sParam) { LogEvent(type, fParam, sParam); });
}

void AttributionManager::Unsubscribe() {
    IapEventChannel::Shared().RemoveListener(this);
    if (AnalyticsManager* manager = _manager.Get()) manager->RemoveLoggingListener(this);
}

void AttributionManager::OnEnable() {
    _log->Trace("SubscribeLoggerEvent");
    Subscribe();
}

void AttributionManager::OnDisable() {
    Unsubscribe();
    // The readiness wait ends with the component's tasks; it must not hold the exit for good.
    ReleaseQuitBlocker();
}

void AttributionManager::OnDestroy() {
    ReleaseQuitBlocker();
}

// May be called repeatedly: the weak reference is null once the application is gone, and the reset
// turns later calls into no-ops.
void AttributionManager::ReleaseQuitBlocker() {
    if (ApplicationComponent* app = _blockedApp.Get()) app->RemoveQuitBlocker(*this);
    _blockedApp.Reset();
}

void AttributionManager::Init() {
    // Names the stage reached, for the error text in the catch block.
    const char* step = "Init";
    try {
        _isInitialized = false;
        if (ApplicationComponent* app = G::ApplicationComponent()) {
            app->AddQuitBlocker(*this);
            // Remembered so that the release goes to the same application that was blocked.
            _blockedApp = app;
        }
        _isInitialized = true;
        platform::AttributionService& service = Service();
        service.SetDebugLog(platform::Log::IsDebugBuild());
        step = "Start";
        const std::string appId = _appId.empty() ? platform::Device::Current().ApplicationIdentifier() : _appId;
        // A rebuilt set of global objects finds the process's service already running.
        if (!service.IsStarted()) service.Start(_developerKey, appId);
        service.StartTracking();
        _log->TraceFormat("초기화 {0}", std::string(_isInitialized ? "성공" : "실패"));
        step = "WaitForReadiness";
        platform::StartTask(*this, WaitForReadiness());
    } catch (const std::exception& e) {
        _log->ErrorFormat("AttributionManager.{0}: {1}", std::string(step), std::string(e.what()));
        // From here on PassOn drops every event. _isInitialized may already be true at this point,
        // so StopTracking is the flag that tells of a failed start.
        _stopTracking = true;
        ReleaseQuitBlocker();
    }
}

platform::Task<void> AttributionManager::WaitForReadiness() {
    co_await platform::RealSeconds(ReadinessSeconds);
    ReleaseQuitBlocker();
    // Set before the queue is flushed, so an event raised during the flush is sent directly and
    // not queued.
    _readyToTrack = true;
    _log->Trace("Activate logging");
    SendDelayedEvents();
}

void AttributionManager::LogEvent(EventType type, float fParam, const std::string& sParam) {
    std::optional<Parameters> extras;
    // Only the purchase events carry revenue; an unrelated event whose number happens to
    // equal a product id must not take the purchase's parameters.
    const bool purchase = type == EventType::PurchaseGem || type == EventType::PurchasePackage;
    // The product id travels as a float, which holds whole numbers exactly up to 16777216; ids
    // have to stay in that range to match their record.
    const int32_t key = Truncated(fParam);
    auto it = purchase ? _predefinedParamsMap.find(key) : _predefinedParamsMap.end();
    if (it != _predefinedParamsMap.end()) extras = it->second;
    PassOn(type, fParam, sParam, extras);
    if (it != _predefinedParamsMap.end()) {
        // Each record serves one purchase event, even if PassOn dropped it: a notice for product 7
        // is used up by the next PurchaseGem with 7, and a second purchase needs a new notice.
        _predefinedParamsMap.erase(it);
        _log->TraceFormat("extraParams {0} has been removed", key);
    }
}

void AttributionManager::PassOn(EventType type, float fParam, const std::string& sParam,
                                std::optional<Parameters> extras) {
    if (_stopTracking) return;
    if (_readyToTrack) {
        // Empties the queue first, so older events keep their place ahead of this one.
        SendDelayedEvents();
        TrackRichEvent(type, fParam, sParam, extras);
        return;
    }
    _log->TraceFormat("LogEvent TraceOnly={0} event={1} fParam={2} sParam={3} extraParams={4}", !_isInitialized, type,
                      fParam, sParam, ParametersText(extras));
    if (_isInitialized) _delayedEventList.push_back({type, fParam, sParam, std::move(extras)});
}

void AttributionManager::SendDelayedEvents() {
    if (_delayedEventList.empty()) return;
    // Taken first: an event sent from the queue may not find itself queued again.
    std::deque<EventLog> events = std::move(_delayedEventList);
    // A moved-from deque has no guaranteed content, so it is emptied explicitly.
    _delayedEventList.clear();
    for (const auto& event : events) {
        TrackRichEvent(event.Event, event.FloatParam, event.StringParam, event.ExtraParams);
        _log->TraceFormat("Logging Delayed Event {0} {1} {2} {3}", event.Event, event.FloatParam, event.StringParam,
                          ParametersText(event.ExtraParams));
    }
    _log->Trace("Delayed Event Logging Finished.");
}

void AttributionManager::Send(const std::string& name, const Parameters& parameters) {
    Service().SendEvent(name, parameters);
}

// A standard exception ends only the current event: it is logged and not retried, and the rest of
// the queue still goes out.
void AttributionManager::TrackRichEvent(EventType type, float fParam, const std::string& sParam,
                                        const std::optional<Parameters>& extras) {
    try {
        const std::string name = FormatValue(type);
        switch (type) {
            case EventType::LogIn:
                Send("af_login", {{FloatText(fParam), sParam}});
                break;
            case EventType::AssetBundleDownloadFinish:
                Send(name, {{"ElapsedTime", FloatText(fParam)}});
                break;
            // The float is left out here, including the running count that AnalyticsManager puts
            // into the opening events; the count events below carry it.
            case EventType::NewAdventure:
            case EventType::EnterShop:
            case EventType::OpenTutorial:
            case EventType::OpenCharInfo:
            case EventType::AdClicked:
            case EventType::AdRewarded:
                Send(name, {});
                break;
            case EventType::ClearAct:
                Send("af_level_achieved", {{"af_level", FloatText(fParam)}});
                break;
            case EventType::NewAdventureCount:
            case EventType::EnterShopCount:
            case EventType::OpenTutorialCount:
            case EventType::OpenCharInfoCount:
                // The count becomes part of the event name, so a count of 3 gives a name ending in
                // "_count_3".
                Send(Format("{0}_count_{1}", name, Truncated(fParam)), {});
                break;
            case EventType::BuyCharacterTry:
            case EventType::BuyScenarioTry:
            case EventType::PurchasePackageTry:
            case EventType::PurchaseGemTry:
                Send(name + "_try_" + sParam, {});
                break;
            case EventType::BuyCharacter:
            case EventType::BuyScenario:
                Send(name + "_success_" + sParam, {});
                break;
            // Sends two events; without a recorded notice the second one goes out with no
            // parameters.
            case EventType::PurchasePackage:
            case EventType::PurchaseGem:
                Send(name + "_success_" + sParam, {});
                Send("cashitem_purchased", extras ? *extras : Parameters{});
                break;
            // Types without a mapping send nothing, although they may have been queued and traced.
            default:
                break;
        }
    } catch (const std::exception& e) {
        _log->ErrorFormat("AttributionManager.TrackRichEvent: {0}", std::string(e.what()));
    }
}

// Has to run before the shop's purchase event, because LogEvent looks the record up just once. A
// second notice for the same product replaces the first.
void AttributionManager::LogInAppPurchaseEvent(int32_t productId, float price, const std::string& currency) {
    _predefinedParamsMap[productId] = Parameters{{"af_currency", currency},
                                                 {"af_revenue", FloatText(price)},
                                                 {"af_quantity", "1"},
                                                 {"af_content_id", std::to_string(productId)}};
}

}  // namespace qel
