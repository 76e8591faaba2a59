#pragma once

// The frame loop: one frame is one Tick, run in fixed phases. Everything in the game
// runs on the thread that ticks the loop; Post is the only entry from other threads.
//
// A frame, in order:
//   Callbacks   callbacks posted since the last frame, then the phase's handlers
//   Update      per-frame updates
//   NextFrame   tasks waiting on NextFrame, Until, Seconds and RealSeconds, then handlers
//   Tweens      value animation
//   EndOfFrame  tasks waiting on EndOfFrame, then handlers
//   Destroy     deferred destroys; frames of tasks stopped while they ran are freed here
//               at the latest
//   ScreenLoad  deferred screen loads
// Handlers of one phase run in the order they subscribed; a handler subscribed while its
// phase runs first runs in the next frame. Nothing thrown by a handler, a callback or a
// task leaves Tick: it goes to the error sink (the engine log unless set).

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/task/detail/task_core.h"

namespace qel::platform {

namespace detail {
struct PhaseHandler;
}

enum class Phase : uint8_t { Callbacks, Update, NextFrame, Tweens, EndOfFrame, Destroy, ScreenLoad };
inline constexpr size_t kPhaseCount = 7;

std::string_view PhaseName(Phase phase);

// Keeps a phase handler subscribed for its lifetime. It may outlive the loop.
class Subscription {
  public:
    Subscription() noexcept = default;
    explicit Subscription(std::shared_ptr<detail::PhaseHandler> handler) noexcept : _handler(std::move(handler)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _handler = std::move(other._handler);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() noexcept;
    bool IsActive() const noexcept { return _handler != nullptr; }

  private:
    std::shared_ptr<detail::PhaseHandler> _handler;
};

// The real clock of RunRealTime; tests give a fake one.
struct RealTimeSource {
    std::function<double()> now;  // seconds, monotonic
    std::function<void(double seconds)> sleepFor;

    static RealTimeSource System();
};

class FrameLoop {
  public:
    using ErrorSink = std::function<void(std::string_view message)>;

    // The largest game-time step RunRealTime hands to one frame: after a stall the game
    // slows down instead of jumping.
    static constexpr double kMaxGameStep = 1.0 / 3;

    FrameLoop();
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The process's loop, or the one a Scope made current. Main thread only.
    static FrameLoop& Current() noexcept { return s_current != nullptr ? *s_current : ProcessLoop(); }

    class Scope {
      public:
        explicit Scope(FrameLoop& loop) noexcept;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        FrameLoop* _previous;
    };

    // Runs one frame. gameDt is unscaled: the game time advances by gameDt * TimeScale().
    // Negative or non-finite steps count as 0. A Tick from inside a frame is refused
    // (reported to the error sink).
    void Tick(double gameDt, double realDt);

    // Queues fn for the Callbacks phase of the next frame. Safe from any thread.
    void Post(std::function<void()> fn);

    Subscription OnPhase(Phase phase, std::function<void()> handler);

    double TimeScale() const noexcept { return _timeScale; }
    // A negative or non-finite scale is refused with ArgumentOutOfRangeError.
    void SetTimeScale(double scale);
    double GameTime() const noexcept { return _gameTime; }
    double RealTime() const noexcept { return _realTime; }
    // This frame's steps: game (scaled) and real.
    double DeltaTime() const noexcept { return _deltaTime; }
    double RealDeltaTime() const noexcept { return _realDeltaTime; }
    // Frames run so far; the first Tick is frame 1.
    uint64_t FrameCount() const noexcept { return _frameCount; }
    // The phase running now; empty between frames.
    std::optional<Phase> CurrentPhase() const noexcept { return _phase; }

    void SetErrorSink(ErrorSink sink) { _errorSink = std::move(sink); }
    // Hands a message to the error sink; never throws.
    void ReportError(std::string_view message) noexcept;

    // Tests: n frames of dt in both game and real time.
    void RunFrames(int n, double dt = 1.0 / 60);
    // Ticks until pred holds, at most maxFrames frames (pred is checked before the first
    // and after every frame). Returns whether pred holds.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames, double dt = 1.0 / 60);

    // The front end's driver: a frame every 1/framesPerSecond seconds while keepRunning()
    // holds, sleeping for the rest of each frame. A frame that comes late starts the
    // schedule again from now instead of running a burst of frames to catch up.
    void RunRealTime(const std::function<bool()>& keepRunning, double framesPerSecond = 60);
    void RunRealTime(const std::function<bool()>& keepRunning, double framesPerSecond, const RealTimeSource& source);

    // Number of tasks waiting on this loop (every kind of wait).
    size_t WaitingTaskCount() const noexcept;

  private:
    friend class detail::PromiseBase;
    friend class TaskOwner;

    void RunHandlers(Phase phase);
    void RunPosted();
    static FrameLoop& ProcessLoop() noexcept;

    void ResumeNextFrameWaiters();
    void ResumeEndOfFrameWaiters();
    // The frame of the due queue's slot, taken out of it; null for a hole.
    detail::PromiseBase* TakeDue(size_t slot) noexcept;
    void Resume(detail::PromiseBase* promise);
    // Frees the frames of stopped or finished owned tasks that are no longer running.
    void ReleaseStopped() noexcept;
    void AddStopped(std::shared_ptr<detail::TaskRecord> record);
    void ScheduleResume(detail::PromiseBase& promise) noexcept;

    inline static FrameLoop* s_current = nullptr;

    // Three queues change roles instead of moving their frames: NextFrame-phase waits begun
    // since the frame began (pending), the waits begun before EndOfFrame ran (endOfFrame), and
    // the queue a phase is resuming now (due, empty between phases).
    std::array<detail::WaitQueue, 3> _queues;
    detail::WaitQueue* _pending = &_queues[0];
    detail::WaitQueue* _due = &_queues[1];
    detail::WaitQueue* _endOfFrame = &_queues[2];

    std::array<std::vector<std::shared_ptr<detail::PhaseHandler>>, kPhaseCount> _handlers;
    std::vector<std::shared_ptr<detail::TaskRecord>> _stopped;

    std::mutex _postMutex;
    std::vector<std::function<void()>> _posted;
    std::vector<std::function<void()>> _running;
    std::atomic<bool> _hasPosted{false};

    ErrorSink _errorSink;
    std::optional<Phase> _phase;
    double _timeScale = 1;
    double _gameTime = 0;
    double _realTime = 0;
    double _deltaTime = 0;
    double _realDeltaTime = 0;
    uint64_t _frameCount = 0;
    bool _ticking = false;
};

namespace detail {

void PromiseBase::Enqueue(WaitQueue& queue, WaitKind kind) noexcept {
    _active = false;
    _waitKind = kind;
    queue.Add(this);
}

void PromiseBase::WaitNextFrame(FrameLoop& loop) noexcept {
    Enqueue(*loop._pending, WaitKind::NextFrame);
}

void PromiseBase::WaitEndOfFrame(FrameLoop& loop) noexcept {
    Enqueue(*loop._endOfFrame, WaitKind::EndOfFrame);
}

}  // namespace detail

inline FrameLoop& CurrentFrameLoop() noexcept {
    return FrameLoop::Current();
}

}  // namespace qel::platform
