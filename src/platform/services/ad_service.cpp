/*
 * Plays simulated ads: a panel with a countdown stands in for the ad, and a per-unit behaviour
 * decides whether loading or showing succeeds. Initialize must have taken effect on the frame loop
 * before Load can deliver an ad, which its receiver then shows. Show starts Play as a task of the
 * service, and Finish ends it from there or from Close. Callbacks go through Post and so run from
 * the frame loop, not inside the call that caused them. The service and its ads share an alive
 * flag, and at most one ad is showing at a time.
 */
#include "platform/services/ad_service.h"

#include <cmath>

#include "platform/config.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"
#include "platform/ui/node.h"
#include "platform/ui/panel.h"
#include "platform/ui/text.h"

namespace qel::platform {

std::optional<AdService::UnitBehaviour> AdService::ParseBehaviour(std::string_view text) {
    if (text == "show") return UnitBehaviour::Show;
    if (text == "failLoad") return UnitBehaviour::FailLoad;
    if (text == "failShow") return UnitBehaviour::FailShow;
    if (text == "closeEarly") return UnitBehaviour::CloseEarly;
    if (text == "noAnswer") return UnitBehaviour::NoAnswer;
    return std::nullopt;
}

AdService::Options AdService::OptionsFromConfig(const Config& config) {
    Options options;
    options.countdownSeconds = config.GetDouble("ads.countdownSeconds", 3);
    // The configuration is captured by value, so the function can outlive the argument. A missing
    // or unknown behaviour counts as "show".
    options.behaviour = [config](const std::string& unitId) {
        const std::string text = config.GetString("ads.units." + unitId, "show");
        return ParseBehaviour(text).value_or(UnitBehaviour::Show);
    };
    return options;
}

AdService::AdService(Options options, FrameLoop* loop) : _options(std::move(options)), _loop(loop) {}

// The flag goes down before the tasks stop, so posted callbacks and ads that outlive the service
// no longer touch it.
AdService::~AdService() {
    *_alive = false;
    _tasks.StopAllTasks();
}

void AdService::Post(std::function<void()> callback) {
    FrameLoop& loop = _loop != nullptr ? *_loop : FrameLoop::Current();
    // The callback may capture the service, so the flag is checked when the loop runs it, not when
    // it is posted.
    loop.Post([alive = std::weak_ptr<bool>(_alive), callback = std::move(callback)] {
        if (auto live = alive.lock(); live && *live) callback();
    });
}

AdService::UnitBehaviour AdService::BehaviourOf(const std::string& unitId) const {
    return _options.behaviour ? _options.behaviour(unitId) : UnitBehaviour::Show;
}

void AdService::Initialize(std::function<void()> onInitialized) {
    // The service counts as initialized only once the loop runs this; a Load made before that
    // fails with "No fill".
    Post([this, onInitialized = std::move(onInitialized)] {
        _initialized = true;
        if (onInitialized) onInitialized();
    });
}

void AdService::Load(AdKind kind, const std::string& unitId, LoadCallback onLoaded) {
    ++_loads;
    const UnitBehaviour behaviour = BehaviourOf(unitId);
    if (behaviour == UnitBehaviour::NoAnswer) return;
    if (!_initialized || behaviour == UnitBehaviour::FailLoad) {
        Post([onLoaded = std::move(onLoaded), unitId] {
            if (onLoaded) onLoaded(nullptr, "No fill for " + unitId);
        });
        return;
    }
    // The ad must be owned by a shared_ptr, because its own callbacks rely on weak_from_this. The
    // posted call holds it until delivery; after that it lives as long as the receiver keeps it.
    std::shared_ptr<Ad> ad(new Ad(*this, kind, unitId));
    Post([onLoaded = std::move(onLoaded), ad] {
        if (onLoaded) onLoaded(ad, std::nullopt);
    });
}

void AdService::Ad::Show(std::function<void(const std::string&)> onReward) {
    if (const auto live = _serviceAlive.lock(); !live || !*live) return;
    if (!CanShowAd()) return;
    // Set ahead of the failure check, so an ad that fails to show counts as shown too.
    _shown = true;
    AdService& service = *_service;
    if (service.BehaviourOf(_unitId) == UnitBehaviour::FailShow || service._showing != nullptr) {
        const std::string error = service._showing != nullptr ? "Another ad is showing" : "Internal error";
        // The weak pointer keeps a pending callback from prolonging the ad's life, and _destroyed
        // is checked at the time it runs.
        service.Post([self = weak_from_this(), error] {
            if (auto ad = self.lock(); ad && ad->onFailedToShow && !ad->_destroyed) ad->onFailedToShow(error);
        });
        return;
    }
    // A plain pointer that does not own the ad; Finish and Destroy clear it, which lets the next
    // ad show.
    service._showing = this;
    _play = StartTask(service._tasks, Play(std::move(onReward)));
}

Task<void> AdService::Ad::Play(std::function<void(const std::string&)> onReward) {
    AdService& service = *_service;
    const double length = service._options.countdownSeconds;
    const bool early = service.BehaviourOf(_unitId) == UnitBehaviour::CloseEarly;
    ui::Node& panel = ui::Node::Create("AdPanel");
    panel.AddComponent<ui::Panel>();
    panel.AddChild("Title").AddComponent<ui::Text>(_kind == AdKind::Rewarded ? "광고 (보상형)" : "광고");
    ui::Text& countdown = panel.AddChild("Countdown").AddComponent<ui::Text>();
    _panel = &panel;
    service.Post([self = weak_from_this()] {
        if (auto ad = self.lock(); ad && ad->onOpened && !ad->_destroyed) ad->onOpened();
    });
    // A length of 3 shows 3, 2, 1, 0. Closing early halves it to 1.5: the text shows 2 for one
    // second, 1 for half a second, then 0.
    const double playFor = early ? length / 2 : length;
    double left = playFor;
    while (left > 0) {
        countdown.SetText(std::to_string(static_cast<int>(std::ceil(left))));
        const double step = std::min(1.0, left);
        co_await RealSeconds(step);
        left -= step;
    }
    countdown.SetText("0");
    if (_kind == AdKind::Interstitial && !early) {
        // Closes by itself; until then the player may close it.
        _closable = true;
        co_await RealSeconds(0.5);
    }
    if (_kind == AdKind::Rewarded && !early && onReward) {
        // Posted before Finish posts onClosed. It captures the callback and not the ad, so
        // destroying the ad does not cancel a reward already earned.
        service.Post([onReward] { onReward("Reward 1"); });
    }
    Finish(early);
}

// True only when this call closed the ad: it must be an interstitial whose countdown has ended and
// which has not finished yet.
bool AdService::Ad::Close() {
    if (const auto live = _serviceAlive.lock(); !live || !*live) return false;
    if (!_closable || _finished) return false;
    // Stopped first, so that Play does not resume after its half-second wait on an ad that is
    // already finished.
    _play.Stop();
    Finish(false);
    return true;
}

void AdService::Ad::Finish(bool) {
    // Later calls do nothing, so onClosed is posted at most once.
    if (_finished) return;
    _finished = true;
    if (ui::Node* panel = _panel.Get()) panel->Destroy();
    // Cleared before onClosed runs, so that its handler can show another ad.
    if (_service->_showing == this) _service->_showing = nullptr;
    _service->Post([self = weak_from_this()] {
        if (auto ad = self.lock(); ad && ad->onClosed && !ad->_destroyed) ad->onClosed();
    });
}

AdService::Ad::~Ad() {
    Destroy();
}

void AdService::Ad::Destroy() {
    const auto live = _serviceAlive.lock();
    // The service may be gone before its ads, so the flag is tested before _service is used. An ad
    // destroyed while showing is taken down without onClosed.
    if (live && *live && _service->_showing == this && !_finished) {
        _play.Stop();
        if (ui::Node* panel = _panel.Get()) panel->Destroy();
        _service->_showing = nullptr;
    }
    // Silences callbacks that are already posted. Clearing the handlers also releases what they
    // captured, which may include a pointer to this ad.
    _destroyed = true;
    onOpened = nullptr;
    onClosed = nullptr;
    onFailedToShow = nullptr;
}

}  // namespace qel::platform
