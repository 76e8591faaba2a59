#pragma once

// Where sound goes. No sound device is assumed: the sink keeps what played, in a bounded
// record that tests and the terminal's status line read, and sources follow their clips'
// lengths from the clip table to know whether they are still playing. Audio runs in real
// time (a time scale does not slow it). Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip_table.h"

namespace qel::platform {

class AudioSource;

struct AudioEvent {
    enum class Kind { Play, OneShot, Stop };

    uint64_t sequence = 0;  // counts every event of the sink from 1, also those dropped
    double time = 0;
    Kind kind = Kind::Play;
    std::string source;
    std::string clip;
    float volume = 0;  // as heard: the source's volume, times the scale of a one-shot
};

class AudioSink {
  public:
    using Clock = std::function<double()>;
    static constexpr size_t DefaultRecordCapacity = 64;

    // Without a clock, time is FrameLoop::Current().RealTime().
    explicit AudioSink(Clock clock = {}, size_t recordCapacity = DefaultRecordCapacity);
    ~AudioSink();
    AudioSink(const AudioSink&) = delete;
    AudioSink& operator=(const AudioSink&) = delete;

    // The process-wide sink.
    static AudioSink& Current();
    // Makes another sink current for its lifetime (tests). Sources made under it must go first.
    class Scope {
      public:
        explicit Scope(AudioSink& sink);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        AudioSink* _previous;
    };

    AudioClipTable& Clips() { return _clips; }
    const AudioClipTable& Clips() const { return _clips; }
    double Now() const;

    // The latest events, oldest first; older ones are dropped beyond the capacity.
    const std::deque<AudioEvent>& Record() const { return _record; }
    uint64_t LastSequence() const { return _sequence; }

    struct Sounding {
        std::string source;
        std::string clip;
        bool operator==(const Sounding&) const = default;
    };
    // What sounds at this moment, by source in creation order: the main clip, then one-shots.
    std::vector<Sounding> NowPlaying() const;

  private:
    friend class AudioSource;

    void Attach(AudioSource* source);
    void Detach(AudioSource* source);
    void Note(AudioEvent::Kind kind, const std::string& source, const std::string& clip, float volume);
    // A clip missing from the table plays for no time; it is reported once.
    double LengthOf(const std::string& clip);

    Clock _clock;
    size_t _capacity;
    AudioClipTable _clips;
    std::deque<AudioEvent> _record;
    uint64_t _sequence = 0;
    std::vector<AudioSource*> _sources;
    std::set<std::string, std::less<>> _reportedMissing;
};

}  // namespace qel::platform
