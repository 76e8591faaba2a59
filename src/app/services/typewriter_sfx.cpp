/*
 * Plays clicks for the characters a typewriter on the same node reveals. AttachTo adds the
 * component and gives it clips; enabling registers a character listener and disabling removes it.
 * Each notification ends in OnCharacter, where the sound switch, the clip list and the time since
 * the last click decide whether one plays.
 */
#include "app/services/typewriter_sfx.h"

#include "app/g.h"
#include "app/services/preferences.h"
#include "core/random_utility.h"
#include "platform/task/frame_loop.h"
#include "platform/ui/node.h"
#include "platform/ui/typewriter.h"

namespace qel {

TypewriterSFX::TypewriterSFX() : _source(std::make_unique<platform::AudioSource>("TypewriterSFX")) {}

const std::vector<std::string>& TypewriterSFX::GameSounds() {
    static const std::vector<std::string> clips{"SFX_Typing1", "SFX_Typing2", "SFX_Typing3"};
    return clips;
}

TypewriterSFX& TypewriterSFX::AttachTo(platform::ui::Typewriter& typewriter) {
    platform::ui::Node& node = typewriter.GetNode();
    // Attaching twice gives the same component, with its present clips untouched.
    if (TypewriterSFX* existing = node.GetComponent<TypewriterSFX>()) return *existing;
    auto& clicks = node.AddComponent<TypewriterSFX>();
    clicks.SetSounds(GameSounds());
    return clicks;
}

void TypewriterSFX::OnEnable() {
    platform::ui::Typewriter* typewriter = GetNode().GetComponent<platform::ui::Typewriter>();
    if (typewriter == nullptr) return;
    _typewriter = typewriter;
    _listener = typewriter->AddCharacterListener([this](char32_t character) { OnCharacter(character); });
}

void TypewriterSFX::OnDisable() {
    // The typewriter may go first when the node is destroyed.
    if (platform::ui::Typewriter* typewriter = _typewriter.Get()) typewriter->RemoveCharacterListener(_listener);
    _typewriter.Reset();
    _listener = 0;
}

// Settings given explicitly win over the hub's preferences; with neither, the clicks stay silent.
bool TypewriterSFX::SoundEffectsOn() const {
    if (_config) return _config->SFX();
    if (Preferences* preferences = G::Preferences()) return preferences->ApplicationConfig().SFX();
    return false;
}

void TypewriterSFX::OnCharacter(char32_t /*character*/) {
    if (!SoundEffectsOn() || _sounds.empty()) return;
    const double now = platform::CurrentFrameLoop().GameTime();
    // With a delay of 0.07 and a click at 1.00, a character at 1.05 is skipped and one at 1.08
    // clicks. The initial -1 lets a first click through even at time 0.
    if (now - _latestTimePlayed <= _minSoundDelay) return;
    // A shorter clip list or a custom picker can leave the index out of range.
    if (_clipIndex < 0 || _clipIndex >= static_cast<int>(_sounds.size())) _clipIndex = 0;
    const std::string& clip = _sounds[static_cast<size_t>(_clipIndex)];
    _source->SetClip(clip);
    if (_interruptPreviousSound) {
        _source->Play();
    } else {
        _source->PlayOneShot(clip);
    }
    const int count = static_cast<int>(_sounds.size());
    // The next clip is chosen after playing, so the first click uses index 0 even in random order.
    // In sequence, three clips run 0, 1, 2, 0.
    if (_randomSequence) {
        _clipIndex = _pickIndex ? _pickIndex(count) : RandomUtility::GetRandomIndex(count);
    } else {
        _clipIndex = (_clipIndex + 1) % count;
    }
    _latestTimePlayed = now;
}

}  // namespace qel
