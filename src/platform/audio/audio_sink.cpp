/*
 * Collects what sources report and answers what sounds now. A source attaches itself when made,
 * asks LengthOf for the duration of a clip it starts, and calls Note to enter the event in the
 * record. NowPlaying stores nothing but asks the attached sources, whose clocks all come from Now.
 */
#include "platform/audio/audio_sink.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/task/frame_loop.h"

namespace qel::platform {
namespace {

AudioSink*& CurrentPointer() {
    static AudioSink* current = nullptr;
    return current;
}

}  // namespace

AudioSink::AudioSink(Clock clock, size_t recordCapacity)
    : _clock(std::move(clock)), _capacity(std::max<size_t>(recordCapacity, 1)) {}

AudioSink::~AudioSink() = default;

AudioSink& AudioSink::Current() {
    if (!CurrentPointer()) {
        // Never destroyed: sources of process-wide objects may outlive static destruction.
        static AudioSink* process = new AudioSink;
        CurrentPointer() = process;
    }
    return *CurrentPointer();
}

// Scopes nest like a stack: each puts back the pointer it found, so they must end in reverse
// order. A null found before the first Current() is put back too, and the process-wide sink is
// then made on demand.
AudioSink::Scope::Scope(AudioSink& sink) : _previous(CurrentPointer()) {
    CurrentPointer() = &sink;
}

AudioSink::Scope::~Scope() {
    CurrentPointer() = _previous;
}

double AudioSink::Now() const {
    return _clock ? _clock() : FrameLoop::Current().RealTime();
}

std::vector<AudioSink::Sounding> AudioSink::NowPlaying() const {
    std::vector<Sounding> sounding;
    for (const AudioSource* source : _sources) {
        if (source->IsClipPlaying()) sounding.push_back({source->Name(), source->Clip()});
        for (auto& clip : source->OneShotsPlaying()) sounding.push_back({source->Name(), std::move(clip)});
    }
    return sounding;
}

void AudioSink::Attach(AudioSource* source) {
    _sources.push_back(source);
}

void AudioSink::Detach(AudioSource* source) {
    std::erase(_sources, source);
}

void AudioSink::Note(AudioEvent::Kind kind, const std::string& source, const std::string& clip, float volume) {
    // The constructor raises a capacity of 0 to 1, so a full record has an event to drop. With a
    // capacity of 64, event 65 pushes out event 1.
    if (_record.size() == _capacity) _record.pop_front();
    _record.push_back({++_sequence, Now(), kind, source, clip, volume});
}

double AudioSink::LengthOf(const std::string& clip) {
    // The table is asked on each call, so a length registered after the warning counts from the
    // next play on.
    if (const auto length = _clips.Length(clip)) return *length;
    if (_reportedMissing.insert(clip).second)
        Log::Warning("AudioSink: clip " + clip + " has no length in the clip table; it plays for no time");
    return 0;
}

}  // namespace qel::platform
