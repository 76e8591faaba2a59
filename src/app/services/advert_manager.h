#pragma once

// The game's ads: three rewarded units (the last chance in a lost battle, free gems in the shop,
// a free refresh of a reward offer) and one interstitial (before a new adventure). Every unit is
// kept loaded twice, a main ad and a buffer ad, so a show never waits for a load.
//
// The contract of every Run call: onClosed is called exactly once; onClosed(false) means no ad
// was shown (not initialised, unit unknown, nothing loaded, another ad on screen, an error, or
// the ad did not open within WaitLimitSeconds); onClosed(true) means an ad was shown and closed,
// or its showing failed after it was started. onSuccess comes before onClosed(true) when the
// player earned the reward of a rewarded ad.
//
//   G::AdvertManager()->RunFreeGemRewardAd([&] { earned = true; }, [&](bool shown) { ... });
//
// Main thread only; the service delivers its callbacks through the main-thread queue.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/i_log.h"
#include "platform/services/ad_service.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"
#include "platform/ui/component.h"

namespace qel {

class AdvertManager;
class IAdvertState;

class IAdvertWorker {
  public:
    virtual ~IAdvertWorker() = default;
    virtual void CreateAndLoadAd(IAdvertState& state) = 0;
};

class IAdvertState {
  public:
    virtual ~IAdvertState() = default;
    virtual void SetWorker(IAdvertWorker* worker) = 0;
    virtual bool SetupAd(const std::string& unitId) = 0;
    virtual void LoadAd(const std::string& unitId) = 0;
    virtual bool IsReadyToShow() const = 0;
    virtual void ShowAd(std::function<void()> onSuccess, std::function<void()> onClosed) = 0;
    virtual bool IsLoading() const = 0;
};

class AdvertState : public IAdvertState {
  public:
    enum class State { None = 0, Created, FailToLoad, Loaded, TryToShow, Opening, FailToShow, Closed };

    AdvertState(AdvertManager& manager, std::shared_ptr<ILog> logger, std::string tag);
    ~AdvertState() override;

    void SetWorker(IAdvertWorker* worker) override { _worker = worker; }
    bool SetupAd(const std::string& unitId) override;
    void LoadAd(const std::string& unitId) override;
    bool IsReadyToShow() const override;
    void ShowAd(std::function<void()> onSuccess, std::function<void()> onClosed) override;
    bool IsLoading() const override;

    State GetState() const { return _state; }
    const std::string& Tag() const { return _tag; }

  protected:
    virtual platform::AdService::AdKind Kind() const = 0;
    virtual std::string TypeName() const = 0;

  private:
    bool CreateAdInstance();
    void InstallHandlers();
    void RemoveHandlers();
    bool IsAdLoaded() const;
    void HandleAdLoaded(std::shared_ptr<platform::AdService::Ad> ad);
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpening();
    void HandleUserEarnedReward(const std::string& reward);
    void HandleAdClosed();
    void HandleAdFailedToShow(const std::string& error);
    void CheckLoadLimit() const;

    AdvertManager& _manager;
    std::shared_ptr<ILog> _logger;
    std::string _tag;
    IAdvertWorker* _worker = nullptr;
    std::shared_ptr<platform::AdService::Ad> _ad;
    std::function<void()> _onSuccess;
    std::function<void()> _onClosed;
    mutable State _state = State::None;
    double _loadStartedAt = 0;
    uint64_t _generation = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class RewardedAdState final : public AdvertState {
  public:
    using AdvertState::AdvertState;

  protected:
    platform::AdService::AdKind Kind() const override { return platform::AdService::AdKind::Rewarded; }
    std::string TypeName() const override { return "RewardedAd"; }
};

class InterstitialAdState final : public AdvertState {
  public:
    using AdvertState::AdvertState;

  protected:
    platform::AdService::AdKind Kind() const override { return platform::AdService::AdKind::Interstitial; }
    std::string TypeName() const override { return "InterstitialAd"; }
};

// A unit without a buffer.
class DoNotLoadAd final : public IAdvertState {
  public:
    DoNotLoadAd(const std::shared_ptr<ILog>& logger, const std::string& tag);
    void SetWorker(IAdvertWorker*) override {}
    bool SetupAd(const std::string&) override { return false; }
    void LoadAd(const std::string&) override {}
    bool IsReadyToShow() const override { return false; }
    void ShowAd(std::function<void()>, std::function<void()>) override {}
    bool IsLoading() const override { return false; }
};

class AdvertWorker final : public IAdvertWorker {
  public:
    AdvertWorker(std::unique_ptr<IAdvertState> main, std::unique_ptr<IAdvertState> buffer,
                 std::shared_ptr<ILog> logger, std::string unitId);
    void CreateAndLoadAd(IAdvertState& state) override;

    IAdvertState& Main() const { return *_main; }
    IAdvertState& Buffer() const { return *_buffer; }

  private:
    std::unique_ptr<IAdvertState> _main;
    std::unique_ptr<IAdvertState> _buffer;
    std::shared_ptr<ILog> _logger;
    std::string _adUnitId;
};

class AdvertManager final : public platform::ui::Component {
  public:
    static constexpr double DefaultWaitLimitSeconds = 10;
    static constexpr double DefaultShowLimitSeconds = 60;

    AdvertManager();
    ~AdvertManager() override;

    std::string LastChanceAdUnitId;
    std::string FreeGemAdUnitId;
    std::string FreeRefreshRewardAdUnitId;
    std::string NewAdventureAdUnitId;
    std::string AdType = "RealAd";
    std::vector<std::string> TestDeviceList;
    // Real-time limits: of a load, and of an ad that was asked to show and has not opened.
    double WaitLimitSeconds = DefaultWaitLimitSeconds;
    // Of an opened ad that has not closed.
    double ShowLimitSeconds = DefaultShowLimitSeconds;

    // The unit ids, test devices and limits from the settings ("ads.*"), and the service.
    void Configure(const class platform::Config& config);
    // The service the manager uses; one from the settings when none is given before start.
    void UseService(std::unique_ptr<platform::AdService> service) { _service = std::move(service); }
    platform::AdService* Service() const { return _service.get(); }

    bool Initialized() const { return _initialized; }
    bool IsShowing() const { return _showing; }
    AdvertWorker* Worker(const std::string& unitId) const;

    void RunLastChanceRewardAd(std::function<void()> onSuccess, std::function<void(bool)> onClosed);
    void RunFreeGemRewardAd(std::function<void()> onSuccess, std::function<void(bool)> onClosed);
    void RunFreeRefreshRewardAd(std::function<void()> onSuccess, std::function<void(bool)> onClosed);
    void RunNewAdventureInterstitialAd(std::function<void(bool)> onClosed);

    // For the states.
    platform::AdService& ServiceRef() { return *_service; }
    platform::TaskOwner& Tasks() { return *this; }
    bool IsUnloading() const { return _unloader.has_value(); }

  protected:
    void OnStart() override;

  private:
    void HandleInitialized();
    void PrepareAd();
    void RunPreparedAd(const std::string& unitId, std::function<void()> onSuccess, std::function<void(bool)> onClosed);
    void RunPreparedAdUnsafe(const std::string& unitId, std::function<void()> onSuccess,
                             std::function<void(bool)> onClosed);
    void TryToReduceMemory();
    platform::Task<void> Unload();
    // The real-time limits of one show.
    platform::Task<void> Watch(uint64_t show, AdvertState* state, AdvertWorker* worker);

    std::shared_ptr<ILog> _logger;
    std::unique_ptr<platform::AdService> _service;
    std::map<std::string, std::unique_ptr<AdvertWorker>> _advertWorker;
    bool _initialized = false;
    bool _showing = false;
    uint64_t _show = 0;
    std::function<void(bool)> _closeShown;
    std::optional<platform::Task<size_t>> _unloader;
};

}  // namespace qel
