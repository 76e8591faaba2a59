#pragma once

// The mobile advertising service, simulated. An ad "plays" as a full-screen panel (a node tree:
// "AdPanel" with a title and a countdown text) for a few seconds of real time and closes by
// itself; a rewarded ad reports the reward just before it closes. The player cannot skip a
// rewarded ad; an interstitial can be closed once its countdown has run out.
//
// What a unit does is a setting per unit id, "ads.units.<unit id>": "show" (the default),
// "failLoad", "failShow", "closeEarly" (closed halfway, no reward) or "noAnswer" (a load that
// never answers). "ads.countdownSeconds" is the length of an ad (3 by default). Every callback
// reaches the game through the frame loop's main-thread queue. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/task/task_owner.h"
#include "platform/ui/object.h"

namespace qel::platform {

class Config;
class FrameLoop;

namespace ui {
class Node;
}

class AdService {
  public:
    enum class UnitBehaviour { Show, FailLoad, FailShow, CloseEarly, NoAnswer };
    enum class AdKind { Rewarded, Interstitial };

    struct Options {
        double countdownSeconds = 3;
        // The behaviour of a unit; Show when unset.
        std::function<UnitBehaviour(const std::string& unitId)> behaviour;
    };
    static Options OptionsFromConfig(const Config& config);
    static std::optional<UnitBehaviour> ParseBehaviour(std::string_view text);

    class Ad : public std::enable_shared_from_this<Ad> {
      public:
        ~Ad();
        AdKind Kind() const { return _kind; }
        const std::string& UnitId() const { return _unitId; }
        bool CanShowAd() const { return !_destroyed && !_shown; }
        // onReward: the reward of a rewarded ad, reported before the close.
        void Show(std::function<void(const std::string& reward)> onReward = {});
        // The player's close: ends an interstitial whose countdown has run out; nothing else.
        bool Close();
        void Destroy();
        bool IsDestroyed() const { return _destroyed; }

        std::function<void()> onOpened;
        std::function<void()> onClosed;
        std::function<void(const std::string& error)> onFailedToShow;

      private:
        friend class AdService;
        Ad(AdService& service, AdKind kind, std::string unitId)
            : _service(&service), _serviceAlive(service._alive), _kind(kind), _unitId(std::move(unitId)) {}
        Task<void> Play(std::function<void(const std::string&)> onReward);
        void Finish(bool early);

        AdService* _service;
        // An ad may outlive its service (a queued answer still holds it).
        std::weak_ptr<bool> _serviceAlive;
        AdKind _kind;
        std::string _unitId;
        bool _shown = false;
        bool _destroyed = false;
        bool _closable = false;
        bool _finished = false;
        ui::WeakRef<ui::Node> _panel;
        TaskHandle _play;
    };

    explicit AdService(Options options, FrameLoop* loop = nullptr);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    Options& Settings() { return _options; }

    void Initialize(std::function<void()> onInitialized);
    bool IsInitialized() const { return _initialized; }
    void SetTestDeviceIds(std::vector<std::string> ids) { _testDevices = std::move(ids); }
    const std::vector<std::string>& TestDeviceIds() const { return _testDevices; }

    using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<std::string> error)>;
    void Load(AdKind kind, const std::string& unitId, LoadCallback onLoaded);

    // The ad on screen, if any.
    Ad* Showing() const { return _showing; }
    size_t LoadCount() const { return _loads; }

  private:
    void Post(std::function<void()> callback);
    UnitBehaviour BehaviourOf(const std::string& unitId) const;

    Options _options;
    FrameLoop* _loop;
    bool _initialized = false;
    std::vector<std::string> _testDevices;
    Ad* _showing = nullptr;
    size_t _loads = 0;
    TaskOwner _tasks;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace qel::platform
