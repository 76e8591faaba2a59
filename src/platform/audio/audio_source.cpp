/*
 * Tracks playback by arithmetic on the sink's clock; no timer or callback ends a sound. Play and
 * PlayOneShot note when a sound starts or ends, using the length the table gives at that moment,
 * and the query methods compare those times with Now. The constructor and destructor keep the
 * sink's list of raw pointers in step with the source's lifetime.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

namespace qel::platform {

AudioSource::AudioSource(std::string name, AudioSink& sink) : _sink(sink), _name(std::move(name)) {
    _sink.Attach(this);
}

AudioSource::~AudioSource() {
    _sink.Detach(this);
}

void AudioSource::SetClip(std::string clip) {
    if (clip == _clip) return;
    _playing = false;
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would pass a NaN through, since every comparison with it is false.
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetLoop(bool loop) {
    if (_loop == loop) return;
    if (!loop && _playing && _length > 0) {
        // Count the current pass as one that started when it did.
        const double now = _sink.Now();
        // Started at 10 with length 4, at 21 the clip is 3 seconds into its third pass: the start
        // becomes 18 and the clip ends at 22. With the old start it would count as over since 14.
        // The length test above keeps fmod from dividing by zero.
        _start = now - std::fmod(now - _start, _length);
    }
    _loop = loop;
}

void AudioSource::Play() {
    if (_clip.empty()) return;
    _playing = true;
    _start = _sink.Now();
    _length = _sink.LengthOf(_clip);
    _sink.Note(AudioEvent::Kind::Play, _name, _clip, _volume);
}

void AudioSource::Stop() {
    // Must be read before the state is cleared; a source that was already silent records no Stop.
    const bool sounding = IsPlaying();
    _playing = false;
    _oneShots.clear();
    if (sounding) _sink.Note(AudioEvent::Kind::Stop, _name, _clip, _volume);
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
    if (clip.empty()) return;
    const double now = _sink.Now();
    const double end = now + _sink.LengthOf(clip);
    // Finished one-shots are removed here and in Stop; the queries just skip them.
    std::erase_if(_oneShots, [now](const OneShot& shot) { return shot.end <= now; });
    _oneShots.push_back({clip, end});
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    _sink.Note(AudioEvent::Kind::OneShot, _name, clip, _volume * scale);
}

bool AudioSource::IsClipPlaying() const {
    if (!_playing) return false;
    // _playing stays true after a clip runs out, so the time decides. The strict comparison makes
    // an unlooped clip of length 0 silent from the start.
    return _loop || _sink.Now() < _start + _length;
}

bool AudioSource::IsPlaying() const {
    if (IsClipPlaying()) return true;
    const double now = _sink.Now();
    return std::any_of(_oneShots.begin(), _oneShots.end(), [now](const OneShot& shot) { return now < shot.end; });
}

std::vector<std::string> AudioSource::OneShotsPlaying() const {
    const double now = _sink.Now();
    std::vector<std::string> clips;
    for (const auto& shot : _oneShots) {
        if (now < shot.end) clips.push_back(shot.clip);
    }
    return clips;
}

}  // namespace qel::platform
