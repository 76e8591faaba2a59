/*
 * Keeps two ads loaded for each configured unit and turns every run request into one show with one
 * final answer. Once the service is initialised, PrepareAd makes a worker per unit id, and each
 * worker owns a main and a buffer state that go through load, show and reload. A run picks
 * whichever state is ready, and the state's callbacks and the Watch task then compete to end the
 * show. The show number and the _showing flag decide that race: the first to finish clears the
 * flag, and the other finds the show over. Time limits are measured on the frame loop's real-time
 * clock.
 */
#include "app/services/advert_manager.h"

#include "app/g.h"
#include "app/services/resource_manager.h"
#include "platform/assets/asset_loader.h"
#include "platform/config.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"

namespace qel {

namespace {

double Now() {
    return platform::FrameLoop::Current().RealTime();
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty()) text += separator;
        text += item;
    }
    return text;
}

// Stands in for the loader's release task when there is no loader; it has the same result type, so
// Unload can wait for either.
platform::Task<size_t> OneFrame() {
    co_await platform::NextFrame();
    co_return 0;
}

}  // namespace

// --- AdvertState ---

AdvertState::AdvertState(AdvertManager& manager, std::shared_ptr<ILog> logger, std::string tag)
    : _manager(manager), _logger(std::move(logger)), _tag(std::move(tag)) {}

// Callbacks still held by the service keep only a weak pointer to _alive, so after destruction
// they fail the lock and never touch this object. The handlers are removed before the ad is
// destroyed, so that destroying it cannot report a close.
AdvertState::~AdvertState() {
    *_alive = false;
    RemoveHandlers();
    if (_ad) _ad->Destroy();
}

// Prepares the state for a fresh load, dropping the ad it held. The handlers come off while the
// old ad is still there to be reached.
bool AdvertState::SetupAd(const std::string&) {
    RemoveHandlers();
    const bool created = CreateAdInstance();
    if (created) _state = State::Created;
    return created;
}

bool AdvertState::CreateAdInstance() {
    if (_ad) _ad->Destroy();
    _ad.reset();
    // Makes answers to earlier loads stale: a load started at generation 3 finds 4 here after the
    // next setup and is dropped.
    ++_generation;
    return true;
}

// Expects SetupAd to have run just before, as an answer is accepted only in state Created and for
// the generation captured here.
void AdvertState::LoadAd(const std::string& unitId) {
    _loadStartedAt = Now();
    const uint64_t generation = _generation;
    std::weak_ptr<bool> alive = _alive;
    _manager.ServiceRef().Load(Kind(), unitId,
                               [this, alive, generation](std::shared_ptr<platform::AdService::Ad> ad,
                                                         std::optional<std::string> error) {
                                   // An answer to a load that was replaced or given up is dropped.
                                   if (!alive.lock() || generation != _generation || _state != State::Created) {
                                       // Ownership of an ad that arrives too late ends here, since
                                       // no state will keep it.
                                       if (ad) ad->Destroy();
                                       return;
                                   }
                                   // An error counts as a failure even when an ad came with it;
                                   // with neither of them the logged reason is "Unknown".
                                   if (!ad || error) {
                                       HandleAdFailedToLoad(error.value_or("Unknown"));
                                       return;
                                   }
                                   _ad = std::move(ad);
                                   HandleAdLoaded(_ad);
                                   InstallHandlers();
                               });
}

// Nothing runs when a load expires; the limit is applied when somebody asks for the state, which
// is why _state is mutable. With a limit of 10 and a load begun at 100, a query at 110 still finds
// it loading and one at 110.5 marks it failed. An answer after that is dropped because the state
// is no longer Created.
void AdvertState::CheckLoadLimit() const {
    if (_state == State::Created && Now() - _loadStartedAt > _manager.WaitLimitSeconds) {
        _logger->ErrorFormat("콜백 : {0} 광고 load 실패 : {1}, {2}", _tag, TypeName(), std::string("time-out"));
        _state = State::FailToLoad;
    }
}

bool AdvertState::IsLoading() const {
    CheckLoadLimit();
    return _state == State::Created;
}

bool AdvertState::IsAdLoaded() const {
    return _ad && _ad->CanShowAd();
}

// Asks the ad itself as well as the state, because a loaded ad can stop being showable while it
// waits.
bool AdvertState::IsReadyToShow() const {
    CheckLoadLimit();
    return _state == State::Loaded && IsAdLoaded();
}

void AdvertState::InstallHandlers() {
    if (!_ad) return;
    std::weak_ptr<bool> alive = _alive;
    _ad->onClosed = [this, alive] {
        if (alive.lock()) HandleAdClosed();
    };
    _ad->onOpened = [this, alive] {
        if (alive.lock()) HandleAdOpening();
    };
    _ad->onFailedToShow = [this, alive](const std::string& error) {
        if (alive.lock()) HandleAdFailedToShow(error);
    };
}

void AdvertState::RemoveHandlers() {
    if (!_ad) return;
    _ad->onClosed = nullptr;
    _ad->onOpened = nullptr;
    _ad->onFailedToShow = nullptr;
}

void AdvertState::ShowAd(std::function<void()> onSuccess, std::function<void()> onClosed) {
    _onSuccess = std::move(onSuccess);
    _onClosed = std::move(onClosed);
    // Set before Show, so that an opening reported from inside that call is not overwritten. Watch
    // measures its first limit for as long as this state lasts; without an ad the state simply
    // stays here until that limit ends the show.
    _state = State::TryToShow;
    if (!_ad) return;
    std::weak_ptr<bool> alive = _alive;
    _ad->Show([this, alive](const std::string& reward) {
        if (alive.lock()) HandleUserEarnedReward(reward);
    });
}

void AdvertState::HandleAdLoaded(std::shared_ptr<platform::AdService::Ad>) {
    _state = State::Loaded;
    _logger->TraceFormat("콜백 : {0} 광고 load 완료", _tag);
}

void AdvertState::HandleAdFailedToLoad(const std::string& message) {
    _state = State::FailToLoad;
    _logger->ErrorFormat("콜백 : {0} 광고 load 실패 : {1}, {2}", _tag, TypeName(), message);
}

void AdvertState::HandleAdOpening() {
    _state = State::Opening;
    _logger->TraceFormat("콜백 : {0} 광고 open : {1}", _tag, TypeName());
}

// An interstitial run passes no success callback, hence the test. The show itself is ended by the
// close, not by the reward.
void AdvertState::HandleUserEarnedReward(const std::string& reward) {
    _logger->TraceFormat("콜백 : {0} 광고 Earned Rewarded {1} {2}", _tag, TypeName(), reward);
    if (_onSuccess) _onSuccess();
}

// Ends the show and refills the state. The close callback is moved to a local and both members are
// cleared first, so nothing of this show is left when the reload and the callback run. The reload
// comes before the callback, so the replacement is already requested when the caller continues.
void AdvertState::HandleAdClosed() {
    _state = State::Closed;
    _logger->TraceFormat("콜백 : {0} 광고 Closed {1}", _tag, TypeName());
    auto closed = std::move(_onClosed);
    _onClosed = nullptr;
    _onSuccess = nullptr;
    if (_worker != nullptr) _worker->CreateAndLoadAd(*this);
    if (closed) closed();
}

// Takes the same road as a normal close, including the reload. The manager's callback does not
// tell the two apart, so a failure reported here reaches the caller as onClosed(true).
void AdvertState::HandleAdFailedToShow(const std::string& error) {
    _state = State::FailToShow;
    _logger->ErrorFormat("콜백 : {0} 광고 Show 실패 : {1} {2}", _tag, TypeName(), error);
    auto closed = std::move(_onClosed);
    _onClosed = nullptr;
    _onSuccess = nullptr;
    if (_worker != nullptr) _worker->CreateAndLoadAd(*this);
    if (closed) closed();
}

// --- DoNotLoadAd, AdvertWorker ---

DoNotLoadAd::DoNotLoadAd(const std::shared_ptr<ILog>& logger, const std::string& tag) {
    logger->TraceFormat("DoNotLoadAd : {0} 광고 로드하지 않도록 설정됨", tag);
}

AdvertWorker::AdvertWorker(std::unique_ptr<IAdvertState> main, std::unique_ptr<IAdvertState> buffer,
                           std::shared_ptr<ILog> logger, std::string unitId)
    : _main(std::move(main)), _buffer(std::move(buffer)), _logger(std::move(logger)), _adUnitId(std::move(unitId)) {
    // The states keep a plain pointer back to this worker. That holds because the worker owns them
    // and stays at one address on the heap, in the manager's map.
    _main->SetWorker(this);
    _buffer->SetWorker(this);
}

// Used for the first load and for every reload. DoNotLoadAd answers false to SetupAd, so no load
// is started or logged for it.
void AdvertWorker::CreateAndLoadAd(IAdvertState& state) {
    if (state.SetupAd(_adUnitId)) {
        _logger->Trace("광고 : load 시작");
        state.LoadAd(_adUnitId);
    }
}

// --- AdvertManager ---

AdvertManager::AdvertManager() : _logger(G::GetLogger("AdvertManager")) {}

AdvertManager::~AdvertManager() {
    // Watch holds plain pointers to a worker and its state, so the tasks have to stop before the
    // workers are deleted.
    StopAllTasks();
    _advertWorker.clear();
}

void AdvertManager::Configure(const platform::Config& config) {
    LastChanceAdUnitId = config.GetString("ads.lastChanceUnit", "qel-last-chance");
    FreeGemAdUnitId = config.GetString("ads.freeGemUnit", "qel-free-gem");
    FreeRefreshRewardAdUnitId = config.GetString("ads.freeRefreshUnit", "qel-free-refresh");
    NewAdventureAdUnitId = config.GetString("ads.newAdventureUnit", "qel-new-adventure");
    TestDeviceList.clear();
    // Comma-separated in the settings.
    const std::string devices = config.GetString("ads.testDevices", "");
    // Empty entries are skipped and spaces are kept. For "a,,b" the start moves 0, 2, 3 and the
    // list becomes "a" and "b"; the end of the text counts as a last comma, so start becomes 5 and
    // the loop ends.
    for (size_t start = 0; start <= devices.size();) {
        const size_t comma = std::min(devices.find(',', start), devices.size());
        if (comma > start) TestDeviceList.push_back(devices.substr(start, comma - start));
        start = comma + 1;
    }
    WaitLimitSeconds = config.GetDouble("ads.waitLimitSeconds", DefaultWaitLimitSeconds);
    ShowLimitSeconds = config.GetDouble("ads.showLimitSeconds", DefaultShowLimitSeconds);
    // A service given through UseService is kept; only a missing one is made from the settings.
    if (!_service) _service = std::make_unique<platform::AdService>(platform::AdService::OptionsFromConfig(config));
}

void AdvertManager::OnStart() {
    try {
        // With a service already in place the settings are not read here, so whoever supplies one
        // also has to call Configure or set the unit ids.
        if (!_service) Configure(platform::Config::Current());
        _service->Initialize([this] { HandleInitialized(); });
    } catch (const std::exception& error) {
        _logger->Error("The advertising service did not start", error);
    }
}

void AdvertManager::HandleInitialized() {
    _logger->Trace("광고 : 서비스 초기화 완료");
    _initialized = true;
    // The test devices are handed over before PrepareAd sends the first load requests.
    _service->SetTestDeviceIds(TestDeviceList);
    _logger->TraceFormat("광고 : 테스트 기기 {0}", Join(TestDeviceList, ", "));
    PrepareAd();
}

// Builds the workers and starts two loads per unit, eight for the four units. The map is keyed by
// unit id, so if two settings name the same id, the later worker replaces the earlier one and its
// ad type applies to both.
void AdvertManager::PrepareAd() {
    struct Unit {
        std::string id;
        bool rewarded;
    };
    const std::vector<Unit> units = {{LastChanceAdUnitId, true},
                                     {FreeGemAdUnitId, true},
                                     {FreeRefreshRewardAdUnitId, true},
                                     {NewAdventureAdUnitId, false}};
    std::vector<std::string> report;
    for (const Unit& unit : units) {
        const bool buffering = true;
        report.push_back(unit.id);
        auto make = [&](const std::string& tag) -> std::unique_ptr<IAdvertState> {
            if (unit.rewarded) return std::make_unique<RewardedAdState>(*this, _logger, tag);
            return std::make_unique<InterstitialAdState>(*this, _logger, tag);
        };
        std::unique_ptr<IAdvertState> buffer =
            buffering ? make("버퍼") : std::make_unique<DoNotLoadAd>(_logger, "버퍼");
        auto worker = std::make_unique<AdvertWorker>(make("메인"), std::move(buffer), _logger, unit.id);
        // Taken before the move; the worker itself stays where it is when its unique_ptr goes into
        // the map.
        AdvertWorker& ref = *worker;
        _advertWorker[unit.id] = std::move(worker);
        ref.CreateAndLoadAd(ref.Main());
        ref.CreateAndLoadAd(ref.Buffer());
    }
    _logger->TraceFormat("광고 : ID 세팅 adType = {0} unit = {1} ", AdType, Join(report, ","));
}

// Returns null for an unknown id, and for every id until the service has initialised.
AdvertWorker* AdvertManager::Worker(const std::string& unitId) const {
    const auto found = _advertWorker.find(unitId);
    return found != _advertWorker.end() ? found->second.get() : nullptr;
}

void AdvertManager::RunLastChanceRewardAd(std::function<void()> onSuccess, std::function<void(bool)> onClosed) {
    RunPreparedAd(LastChanceAdUnitId, std::move(onSuccess), std::move(onClosed));
}

void AdvertManager::RunFreeGemRewardAd(std::function<void()> onSuccess, std::function<void(bool)> onClosed) {
    RunPreparedAd(FreeGemAdUnitId, std::move(onSuccess), std::move(onClosed));
}

void AdvertManager::RunFreeRefreshRewardAd(std::function<void()> onSuccess, std::function<void(bool)> onClosed) {
    RunPreparedAd(FreeRefreshRewardAdUnitId, std::move(onSuccess), std::move(onClosed));
}

// There is no reward to report, so the caller learns the outcome from the flag of onClosed alone.
void AdvertManager::RunNewAdventureInterstitialAd(std::function<void(bool)> onClosed) {
    RunPreparedAd(NewAdventureAdUnitId, nullptr, std::move(onClosed));
}

void AdvertManager::RunPreparedAd(const std::string& unitId, std::function<void()> onSuccess,
                                  std::function<void(bool)> onClosed) {
    // Exactly once, whatever road calls it.
    auto called = std::make_shared<bool>(false);
    // Copies of this function share the flag, so the copy passed on and the one used in the catch
    // block count as one. The flag is set before the call, which also covers a callback that leads
    // back here.
    std::function<void(bool)> once = [called, onClosed = std::move(onClosed)](bool shown) {
        if (*called) return;
        *called = true;
        if (onClosed) onClosed(shown);
    };
    if (!_initialized) {
        _logger->Warn("광고 : 광고 서비스가 초기화되지 않았습니다.");
        once(false);
        return;
    }
    if (_showing) {
        // The ad on screen stays; this run shows nothing.
        _logger->Warn("광고 : 다른 광고가 노출 중입니다.");
        once(false);
        return;
    }
    try {
        RunPreparedAdUnsafe(unitId, std::move(onSuccess), once);
    } catch (const std::exception& error) {
        _logger->Error("광고 : RunPreparedAd_Unsafe failed", error);
        // The show may already have been marked as running when the exception came; left set, the
        // flag would refuse every later run.
        _showing = false;
        _closeShown = nullptr;
        once(false);
    }
}

void AdvertManager::RunPreparedAdUnsafe(const std::string& unitId, std::function<void()> onSuccess,
                                        std::function<void(bool)> onClosed) {
    AdvertWorker* worker = Worker(unitId);
    if (worker == nullptr) {
        _logger->TraceFormat("광고 : RunPreparedAd_Unsafe. 등록되지 않은 광고 아이디 {0}", unitId);
        onClosed(false);
        return;
    }
    _logger->Trace("광고 : Show Try");
    IAdvertState* shown = nullptr;
    // The main ad is preferred and the buffer is used only when it is not ready. IsReadyToShow
    // also expires an overdue load, so the IsLoading tests below see it as failed and a new load
    // replaces it, while a load still within its limit is left to finish.
    if (worker->Main().IsReadyToShow()) {
        _logger->Trace("광고 : Show 시작");
        shown = &worker->Main();
    } else if (worker->Buffer().IsReadyToShow()) {
        _logger->Warn("광고 : 로드 안되어 버퍼 광고 노출");
        if (!worker->Main().IsLoading()) worker->CreateAndLoadAd(worker->Main());
        shown = &worker->Buffer();
    } else {
        _logger->Warn("광고 : 로드 안되어 노출 실패");
        if (!worker->Main().IsLoading()) worker->CreateAndLoadAd(worker->Main());
        if (!worker->Buffer().IsLoading()) worker->CreateAndLoadAd(worker->Buffer());
        onClosed(false);
        return;
    }
    // Number, flag and callback are set before ShowAd, so that a close reported from inside that
    // call already finds its show current.
    const uint64_t show = ++_show;
    _showing = true;
    _closeShown = std::move(onClosed);
    shown->ShowAd(std::move(onSuccess), [this, show] {
        // A close that arrives after Watch has given up is ignored. If show 1 timed out and show 2
        // is running, the late close carries 1 against a _show of 2 and cannot end the wrong show.
        if (show != _show || !_showing) return;
        TryToReduceMemory();
        _showing = false;
        // Flag and member are cleared before the callback, so the caller may start another run
        // from inside it.
        auto close = std::move(_closeShown);
        _closeShown = nullptr;
        if (close) close(true);
    });
    // The cast gives null for a state that is not an AdvertState; Watch then skips the wait for
    // opening and applies only the closing limit.
    platform::StartTask(*this, Watch(show, dynamic_cast<AdvertState*>(shown), worker));
}

// Guards one show against a service that never reports back, first until the ad opens and then
// until it closes. Each phase has its own limit, counted from its own start. After every frame it
// checks that the show is still current, before it touches the state.
platform::Task<void> AdvertManager::Watch(uint64_t show, AdvertState* state, AdvertWorker* worker) {
    double start = Now();
    // Until it opens.
    while (true) {
        co_await platform::NextFrame();
        if (show != _show || !_showing) co_return;
        if (state == nullptr || state->GetState() != AdvertState::State::TryToShow) break;
        if (Now() - start > WaitLimitSeconds) {
            _logger->ErrorFormat("광고 : {0} 초 안에 열리지 않음", WaitLimitSeconds);
            _showing = false;
            auto close = std::move(_closeShown);
            _closeShown = nullptr;
            // Setting the state up again destroys the stuck ad and removes its handlers; state is
            // not null here, as the test above leaves the loop in that case.
            if (worker != nullptr) worker->CreateAndLoadAd(*state);
            if (close) close(false);
            co_return;
        }
    }
    // Until it closes.
    start = Now();
    while (true) {
        co_await platform::NextFrame();
        if (show != _show || !_showing) co_return;
        if (Now() - start > ShowLimitSeconds) {
            _logger->ErrorFormat("광고 : {0} 초 안에 닫히지 않음", ShowLimitSeconds);
            _showing = false;
            auto close = std::move(_closeShown);
            _closeShown = nullptr;
            if (worker != nullptr && state != nullptr) worker->CreateAndLoadAd(*state);
            // The opening phase was passed, so the caller hears true even though no close was
            // reported.
            if (close) close(true);
            co_return;
        }
    }
}

// One release at a time: a show that closes while the last one is still running starts no second.
void AdvertManager::TryToReduceMemory() {
    if (_unloader) return;
    ResourceManager* resources = G::ResourceManager();
    platform::AssetLoader* loader = resources != nullptr ? resources->Loader() : nullptr;
    _unloader = loader != nullptr ? loader->ReleaseUnusedAssets() : OneFrame();
    platform::StartTask(*this, Unload());
}

platform::Task<void> AdvertManager::Unload() {
    while (_unloader && !_unloader->IsDone()) co_await platform::NextFrame();
    // Clearing the optional ends IsUnloading and lets the next closed ad start a release.
    _unloader.reset();
}

}  // namespace qel
