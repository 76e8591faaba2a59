#include "app/services/typewriter_sfx.h"

#include "app/g.h"
#include "app/services/preferences.h"
#include "core/random_utility.h"
#include "platform/task/frame_loop.h"

namespace qel {

TypewriterSFX::TypewriterSFX() : _source(std::make_unique<platform::AudioSource>("TypewriterSFX")) {}

bool TypewriterSFX::SoundEffectsOn() const {
    if (_config) return _config->SFX();
    if (Preferences* preferences = G::Preferences()) return preferences->ApplicationConfig().SFX();
    return false;
}

void TypewriterSFX::OnCharacter(char32_t /*character*/) {
    if (!SoundEffectsOn() || _sounds.empty()) return;
    const double now = platform::CurrentFrameLoop().GameTime();
    if (now - _latestTimePlayed <= _minSoundDelay) return;
    if (_clipIndex < 0 || _clipIndex >= static_cast<int>(_sounds.size())) _clipIndex = 0;
    const std::string& clip = _sounds[static_cast<size_t>(_clipIndex)];
    _source->SetClip(clip);
    if (_interruptPreviousSound) {
        _source->Play();
    } else {
        _source->PlayOneShot(clip);
    }
    const int count = static_cast<int>(_sounds.size());
    if (_randomSequence) {
        _clipIndex = _pickIndex ? _pickIndex(count) : RandomUtility::GetRandomIndex(count);
    } else {
        _clipIndex = (_clipIndex + 1) % count;
    }
    _latestTimePlayed = now;
}

}  // namespace qel
