/*
 * Plays one music source at a time plus overlapping one-shot effects, creating sources on first
 * request and keeping them by clip name. PlayBGM finds or loads a source and hands it to
 * ChangeBgm, which swaps at once or queues it for RunFades, the single task that awaits CrossFade
 * for each entry. PlaySFX ends in PlayOnce, whose single sweep task deactivates sources that have
 * fallen silent. The flags _fading and _cleaning keep those two tasks from being started twice.
 */
#include "app/services/audio_manager.h"

#include <algorithm>

#include "core/log_manager.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"

namespace qel {

namespace {
const std::shared_ptr<ILog>& Log() {
    static const auto log = LogManager::GetLogger("AudioManager");
    return log;
}
}  // namespace

AudioManager::AudioManager(ResourceManager* resourceManager) : _log(Log()), _resourceManager(resourceManager) {}

AudioManager::~AudioManager() {
    // Tasks stop first, while the members they refer to still exist; OnDisable then takes this
    // object off the channels, which would otherwise keep a dangling listener pointer.
    StopAllTasks();
    OnDisable();
}

void AudioManager::SetSfxRequests(std::vector<AudioSfxRequest*> requests) {
    // OnDisable walks _sfxRequests, so the old channels are released before the list is replaced.
    // The flag is copied because OnDisable clears it.
    const bool registered = _registered;
    if (registered) OnDisable();
    _sfxRequests = std::move(requests);
    if (registered) OnEnable();
}

void AudioManager::OnEnable() {
    // RegisterListener accepts duplicates, so without this guard a second enable would make one
    // Raise call PlaySFX twice.
    if (_registered) return;
    for (AudioSfxRequest* request : _sfxRequests) {
        if (request == nullptr) continue;
        _log->TraceFormat("AudioSfxRequest {0}", request->Name());
        request->RegisterListener(this);
    }
    _registered = true;
}

void AudioManager::OnDisable() {
    if (!_registered) return;
    for (AudioSfxRequest* request : _sfxRequests) {
        if (request != nullptr) request->UnregisterListener(this);
    }
    _registered = false;
}

platform::ui::Node& AudioManager::SourceParent() {
    if (!_sourceTf) _sourceTf = &GetNode().AddChild("Sources");
    return *_sourceTf;
}

SoundSource* AudioManager::BgmSource(const std::string& clip) const {
    const auto it = _bgmList.find(clip);
    return it == _bgmList.end() ? nullptr : it->second.Get();
}

SoundSource* AudioManager::SfxSource(const std::string& clip) const {
    const auto it = _sfxList.find(clip);
    return it == _sfxList.end() ? nullptr : it->second.Get();
}

void AudioManager::SetBgmOn(bool on) {
    _bgmOn = on;
    if (on) {
        ChangeBgm(_currentBgm.Get(), /*force=*/true, /*withFade=*/false);
    } else if (SoundSource* current = _currentBgm.Get()) {
        current->Source().Stop();
    }
}

void AudioManager::ApplyAudioConfig() {
    UpdateBGMState();
    UpdateSFXState();
}

void AudioManager::UpdateBGMState() {
    if (_audioConfig && _bgmOn != _audioConfig->BGM()) SetBgmOn(_audioConfig->BGM());
}

void AudioManager::UpdateSFXState() {
    if (_audioConfig && _sfxOn != _audioConfig->SFX()) SetSfxOn(_audioConfig->SFX());
}

void AudioManager::PlayBGM(const std::string& clip, bool withFade) {
    if (SoundSource* source = BgmSource(clip)) {
        _currentBgmName = clip;
        ChangeBgm(source, /*force=*/false, withFade);
        return;
    }
    ResourceManager* resources = _resourceManager.Get();
    if (resources == nullptr) return;
    resources->InstantiateAsync<SoundSource>(
        AssetCategoryType::Bgm, clip, &SourceParent(),
        [this, alive = platform::ui::WeakRef<AudioManager>(this), clip, withFade](SoundSource* source) {
            // The load may finish after the manager is gone, so alive is tested before any member
            // is touched. A failed load leaves the current name and music as they were.
            if (!alive || source == nullptr) return;
            _currentBgmName = clip;
            _bgmList[clip] = source;
            ChangeBgm(source, /*force=*/false, withFade);
        });
}

// Picks the newest queued source, then the one being faded in, then the current one. With A fading
// to B and C queued the answer is C, so another request for C is dropped.
SoundSource* AudioManager::TargetSource() const {
    if (!_bgmRequested.empty()) return _bgmRequested.back().Get();
    if (_fading && _fadingTo) return _fadingTo.Get();
    return _currentBgm.Get();
}

// With music off this only records next, and SetBgmOn(true) starts it later; force is needed there
// because next already equals the target. With music on, a null next leaves the current music
// playing, and a forced call with the current source stops it and plays it again.
void AudioManager::ChangeBgm(SoundSource* next, bool force, bool withFade) {
    SoundSource* current = _currentBgm.Get();
    // While fades are queued, the music that will play is the last one asked for.
    if (next == TargetSource() && !force) return;
    if (_bgmOn) {
        if (next == nullptr) return;
        if (current != nullptr) {
            if (withFade) {
                EnqueueAndChangeBgm(next);
                return;
            }
            current->Source().Stop();
            current->GetNode().SetActive(false);
        }
        next->GetNode().SetActive(true);
        next->Source().SetVolume(next->BaseVolume());
        next->Source().Play();
    }
    _currentBgm = next;
}

void AudioManager::EnqueueAndChangeBgm(SoundSource* next) {
    _bgmRequested.emplace_back(next);
    _log->TraceFormat("EnqueueAndChangeBgm. _bgmRequested.Count = {0}", static_cast<int>(_bgmRequested.size()));
    if (_fading) return;
    _fading = true;
    platform::StartTask(*this, RunFades());
}

platform::Task<void> AudioManager::RunFades() {
    // Clears the flag on every exit, including destruction of the suspended coroutine, so a later
    // request can start a new task.
    struct Done {
        bool& fading;
        ~Done() { fading = false; }
    } done{_fading};
    while (!_bgmRequested.empty()) {
        // The entry is popped before the await, so requests made during the fade join the queue
        // and this loop picks them up.
        platform::ui::WeakRef<SoundSource> next = _bgmRequested.front();
        _bgmRequested.pop_front();
        co_await CrossFade(next);
    }
}

platform::Task<void> AudioManager::CrossFade(platform::ui::WeakRef<SoundSource> next) {
    if (!next || next.Get() == _currentBgm.Get()) co_return;
    _fadingTo = next;
    const platform::ui::WeakRef<SoundSource> current = _currentBgm;
    const float to = next->BaseVolume();
    const float from = current ? current->BaseVolume() : 0.0f;
    next->GetNode().SetActive(true);
    next->Source().SetVolume(0);
    next->Source().Play();
    double elapsed = 0;
    while (elapsed < FadeTime) {
        // The ramp is clamped at one second while the loop runs for FadeTime. With base volumes
        // 0.8 and 0.5, at 0.5 s the old source is at 0.4 and the new one at 0.25; from 1 s on they
        // hold 0 and 0.5.
        const float t = static_cast<float>(std::clamp(elapsed, 0.0, 1.0));
        // Both references are tested again each frame, because either source may be destroyed
        // while the task is suspended.
        if (current) current->Source().SetVolume(from * (1 - t));
        if (next) next->Source().SetVolume(to * t);
        elapsed += platform::CurrentFrameLoop().DeltaTime();
        co_await platform::NextFrame();
    }
    if (current) {
        current->Source().Stop();
        current->Source().SetVolume(from);
        current->GetNode().SetActive(false);
    }
    if (next) {
        next->Source().SetVolume(to);
        _currentBgm = next;
    }
    _fadingTo.Reset();
}

void AudioManager::PlaySFX(const std::string& clip) {
    if (!_sfxOn) return;
    if (SoundSource* source = SfxSource(clip)) {
        PlayOnce(*source);
        return;
    }
    ResourceManager* resources = _resourceManager.Get();
    if (resources == nullptr) return;
    resources->InstantiateAsync<SoundSource>(
        AssetCategoryType::Sfx, clip, &SourceParent(),
        [this, alive = platform::ui::WeakRef<AudioManager>(this), clip](SoundSource* source) {
            if (!alive || source == nullptr) return;
            _sfxList[clip] = source;
            PlayOnce(*source);
        });
}

void AudioManager::PlayOnce(SoundSource& source) {
    source.GetNode().SetActive(true);
    source.Source().PlayOneShot(source.ClipName());
    const platform::ui::WeakRef<SoundSource> ref(&source);
    // One entry per source is enough even when its clip overlaps itself, because the sweep waits
    // until the source as a whole stops playing.
    if (std::find(_sfxRequested.begin(), _sfxRequested.end(), ref) == _sfxRequested.end()) _sfxRequested.push_back(ref);
    _log->TraceFormat("WaitAndInactivateSfx. _sfxRequested.Count = {0}", static_cast<int>(_sfxRequested.size()));
    if (_cleaning) return;
    _cleaning = true;
    platform::StartTask(*this, WaitAndInactivateSfx());
}

platform::Task<void> AudioManager::WaitAndInactivateSfx() {
    struct Done {
        bool& cleaning;
        ~Done() { cleaning = false; }
    } done{_cleaning};
    while (!_sfxRequested.empty()) {
        co_await platform::NextFrame();
        std::erase_if(_sfxRequested, [](const platform::ui::WeakRef<SoundSource>& ref) {
            SoundSource* source = ref.Get();
            if (source == nullptr) return true;
            if (source->Source().IsPlaying()) return false;
            source->GetNode().SetActive(false);
            return true;
        });
    }
}

}  // namespace qel
