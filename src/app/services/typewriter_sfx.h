#pragma once

// Typing clicks for a typewriter text: one click per revealed character, at least
// MinSoundDelay seconds of game time apart, while the player's sound effects are on.
// It listens to the typewriter on its own node while it runs:
//
//   TypewriterSFX::AttachTo(typewriter);   // the game's click clips

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/application_config.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/component.h"
#include "platform/ui/listener_list.h"
#include "platform/ui/object.h"

namespace qel::platform::ui {
class Typewriter;
}

namespace qel {

class TypewriterSFX final : public platform::ui::Component {
  public:
    static constexpr double DefaultMinSoundDelay = 0.07;
    // Picks an index in [0, count); RandomUtility when unset.
    using IndexPicker = std::function<int(int count)>;

    TypewriterSFX();

    // The click clips of the game's typed texts.
    static const std::vector<std::string>& GameSounds();
    // The companion of typewriter with the game's clips, added to its node unless it has one.
    static TypewriterSFX& AttachTo(platform::ui::Typewriter& typewriter);

    void SetSounds(std::vector<std::string> clips) { _sounds = std::move(clips); }
    void SetMinSoundDelay(double seconds) { _minSoundDelay = seconds; }
    void SetInterruptPreviousSound(bool interrupt) { _interruptPreviousSound = interrupt; }
    void SetRandomSequence(bool random) { _randomSequence = random; }
    void SetIndexPicker(IndexPicker picker) { _pickIndex = std::move(picker); }
    // The settings whose sound-effect switch is read; the hub's preferences when unset.
    void SetAudioConfig(std::shared_ptr<const IAudioConfig> config) { _config = std::move(config); }

    platform::AudioSource& Source() { return *_source; }
    int ClipIndex() const { return _clipIndex; }

    // Called by the typewriter for every revealed character.
    void OnCharacter(char32_t character);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool SoundEffectsOn() const;

    double _minSoundDelay = DefaultMinSoundDelay;
    bool _interruptPreviousSound = true;
    bool _randomSequence = true;
    double _latestTimePlayed = -1;
    int _clipIndex = 0;
    std::vector<std::string> _sounds;
    std::unique_ptr<platform::AudioSource> _source;
    std::shared_ptr<const IAudioConfig> _config;
    IndexPicker _pickIndex;
    platform::ui::WeakRef<platform::ui::Typewriter> _typewriter;
    platform::ui::ListenerId _listener = 0;
};

}  // namespace qel
