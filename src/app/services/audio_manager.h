#pragma once

// One piece of background music at a time, with an optional cross-fade, and any number of
// sound effects, each addressed by its clip name. A name's sound source is made from its
// template (category Bgm or Sfx) on first use and kept for reuse.
//
// Cross-fades are queued and run one at a time: each takes the old source from its base
// volume to 0 and the new one from 0 to its base volume over the first second, and switches
// at two seconds (game time). A source always ends a fade back at its base volume.
//
// Music and effects are off until ApplyAudioConfig. Main thread only; the resource manager
// must outlive the manager's tasks.

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/services/application_config.h"
#include "app/services/audio_sfx_request.h"
#include "app/services/resource_manager.h"
#include "app/services/sound_source.h"
#include "core/i_log.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"

namespace qel {

class AudioManager final : public platform::ui::Component, public IAudioSfxResponse {
  public:
    static constexpr float FadeTime = 2.0f;

    explicit AudioManager(ResourceManager* resourceManager = nullptr);
    ~AudioManager() override;

    void SetResourceManager(ResourceManager* resourceManager) { _resourceManager = resourceManager; }
    // The channels the manager listens to while it runs; they must outlive it.
    void SetSfxRequests(std::vector<AudioSfxRequest*> requests);

    const std::shared_ptr<const IAudioConfig>& AudioConfig() const { return _audioConfig; }
    void SetAudioConfig(std::shared_ptr<const IAudioConfig> config) { _audioConfig = std::move(config); }

    const std::string& CurrentBGM() const { return _currentBgmName; }
    void SetCurrentBGM(std::string clip) { _currentBgmName = std::move(clip); }

    bool BgmOn() const { return _bgmOn; }
    // On restarts the current music from its beginning; off stops it.
    void SetBgmOn(bool on);
    bool SfxOn() const { return _sfxOn; }
    void SetSfxOn(bool on) { _sfxOn = on; }

    void PlayBGM(const std::string& clip, bool withFade);
    void PlaySFX(const std::string& clip);
    void ChangeBgm(SoundSource* next, bool force, bool withFade);

    void ApplyAudioConfig();
    void UpdateBGMState();
    void UpdateSFXState();

    void OnRequest(const std::string& clip) override { PlaySFX(clip); }

    // What plays now: the current music source, or null.
    SoundSource* CurrentSource() const { return _currentBgm.Get(); }
    // A kept source by clip name; null when none was made.
    SoundSource* BgmSource(const std::string& clip) const;
    SoundSource* SfxSource(const std::string& clip) const;
    bool IsFading() const { return _fading; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::ui::Node& SourceParent();
    SoundSource* TargetSource() const;
    void EnqueueAndChangeBgm(SoundSource* next);
    platform::Task<void> RunFades();
    platform::Task<void> CrossFade(platform::ui::WeakRef<SoundSource> next);
    void PlayOnce(SoundSource& source);
    platform::Task<void> WaitAndInactivateSfx();

    std::shared_ptr<ILog> _log;
    platform::ui::WeakRef<ResourceManager> _resourceManager;
    std::shared_ptr<const IAudioConfig> _audioConfig;
    std::string _currentBgmName;
    platform::ui::WeakRef<SoundSource> _currentBgm;
    platform::ui::WeakRef<SoundSource> _fadingTo;
    bool _bgmOn = false;
    bool _sfxOn = false;
    bool _fading = false;
    bool _cleaning = false;
    std::deque<platform::ui::WeakRef<SoundSource>> _bgmRequested;
    std::vector<platform::ui::WeakRef<SoundSource>> _sfxRequested;
    std::map<std::string, platform::ui::WeakRef<SoundSource>, std::less<>> _bgmList;
    std::map<std::string, platform::ui::WeakRef<SoundSource>, std::less<>> _sfxList;
    platform::ui::WeakRef<platform::ui::Node> _sourceTf;
    std::vector<AudioSfxRequest*> _sfxRequests;
    bool _registered = false;
};

}  // namespace qel
