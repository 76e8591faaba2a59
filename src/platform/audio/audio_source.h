#pragma once

// A sound source: one clip of its own that plays, stops and may loop, and any number of
// overlapping one-shots. Nothing reaches a device; the sink records each play and stop.
// Main thread only; the sink must outlive its sources.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_sink.h"

namespace qel::platform {

class AudioSource {
  public:
    explicit AudioSource(std::string name, AudioSink& sink = AudioSink::Current());
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const std::string& Name() const { return _name; }

    const std::string& Clip() const { return _clip; }
    // Another clip stops the one playing; one-shots go on.
    void SetClip(std::string clip);
    float Volume() const { return _volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    // Turning looping off lets the clip end after its current pass.
    void SetLoop(bool loop);

    // Plays the clip from its beginning (again, when it was playing). Without a clip nothing happens.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `clip` once over whatever plays, at the source's volume times `volumeScale`.
    void PlayOneShot(const std::string& clip, float volumeScale = 1.0f);

    // The clip or a one-shot is still sounding.
    bool IsPlaying() const;
    bool IsClipPlaying() const;
    // The one-shots still sounding, oldest first.
    std::vector<std::string> OneShotsPlaying() const;

  private:
    struct OneShot {
        std::string clip;
        double end;
    };

    AudioSink& _sink;
    std::string _name;
    std::string _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playing = false;
    double _start = 0;
    double _length = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace qel::platform
