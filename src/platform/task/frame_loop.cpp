#include "platform/task/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "base/errors.h"
#include "platform/log.h"
#include "platform/task/task_owner.h"

namespace qel::platform {

namespace detail {

struct PhaseHandler {
    std::function<void()> fn;
    bool active = true;
    bool running = false;
};

}  // namespace detail

namespace {

// Sums of frame steps drift by a few ulps; a timed wait that is due within this much
// counts as due, so Seconds(1) at 60 frames a second ends on frame 60, not 61.
constexpr double kTimeEpsilon = 1e-9;

double CleanStep(double dt) {
    return std::isfinite(dt) && dt > 0 ? dt : 0.0;
}

}  // namespace

std::string_view PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Callbacks:
            return "Callbacks";
        case Phase::Update:
            return "Update";
        case Phase::NextFrame:
            return "NextFrame";
        case Phase::Tweens:
            return "Tweens";
        case Phase::EndOfFrame:
            return "EndOfFrame";
        case Phase::Destroy:
            return "Destroy";
        case Phase::ScreenLoad:
            return "ScreenLoad";
    }
    return "?";
}

void Subscription::Reset() noexcept {
    if (_handler) {
        _handler->active = false;
        // A handler that unsubscribes itself keeps its function until it returns.
        if (!_handler->running) _handler->fn = nullptr;
        _handler.reset();
    }
}

RealTimeSource RealTimeSource::System() {
    return RealTimeSource{
        [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        },
        [](double seconds) {
            if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        },
    };
}

FrameLoop::FrameLoop() = default;

FrameLoop::~FrameLoop() {
    // Owned tasks that ended or were stopped: free them while the loop still exists.
    ReleaseStopped();
    _stopped.clear();
    // Frames still waiting belong to their Tasks; they only lose their place here.
    for (auto& queue : _queues) queue.DetachAll();
    if (s_current == this) s_current = nullptr;
}

FrameLoop& FrameLoop::ProcessLoop() noexcept {
    static FrameLoop loop;
    return loop;
}

FrameLoop::Scope::Scope(FrameLoop& loop) noexcept : _previous(s_current) {
    s_current = &loop;
}

FrameLoop::Scope::~Scope() {
    s_current = _previous;
}

void FrameLoop::Tick(double gameDt, double realDt) {
    if (_ticking) {
        ReportError("FrameLoop: Tick was called inside a frame; the call is ignored");
        return;
    }
    _ticking = true;
    ++_frameCount;
    _deltaTime = CleanStep(gameDt) * _timeScale;
    _gameTime += _deltaTime;
    _realDeltaTime = CleanStep(realDt);
    _realTime += _realDeltaTime;
    // Waits begun before this frame are due in its NextFrame phase; waits begun during
    // it go to the next frame. The due queue is empty between phases.
    std::swap(_due, _pending);
    if (!_stopped.empty()) ReleaseStopped();

    _phase = Phase::Callbacks;
    RunPosted();
    RunHandlers(Phase::Callbacks);
    _phase = Phase::Update;
    RunHandlers(Phase::Update);
    _phase = Phase::NextFrame;
    ResumeNextFrameWaiters();
    RunHandlers(Phase::NextFrame);
    _phase = Phase::Tweens;
    RunHandlers(Phase::Tweens);
    _phase = Phase::EndOfFrame;
    ResumeEndOfFrameWaiters();
    RunHandlers(Phase::EndOfFrame);
    _phase = Phase::Destroy;
    RunHandlers(Phase::Destroy);
    ReleaseStopped();
    _phase = Phase::ScreenLoad;
    RunHandlers(Phase::ScreenLoad);

    _phase.reset();
    _ticking = false;
}

void FrameLoop::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(fn));
    _hasPosted.store(true, std::memory_order_release);
}

Subscription FrameLoop::OnPhase(Phase phase, std::function<void()> handler) {
    auto entry = std::make_shared<detail::PhaseHandler>();
    entry->fn = std::move(handler);
    _handlers[static_cast<size_t>(phase)].push_back(entry);
    return Subscription(std::move(entry));
}

void FrameLoop::SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0) {
        throw ArgumentOutOfRangeError("scale", "FrameLoop: the time scale must be a finite number >= 0");
    }
    _timeScale = scale;
}

void FrameLoop::ReportError(std::string_view message) noexcept {
    try {
        if (_errorSink) {
            _errorSink(message);
        } else {
            Log::Error(message);
        }
    } catch (...) {
        // An error sink that fails has nowhere left to report to.
    }
}

void FrameLoop::RunFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) Tick(dt, dt);
}

bool FrameLoop::RunUntil(const std::function<bool()>& pred, int maxFrames, double dt) {
    if (pred()) return true;
    for (int i = 0; i < maxFrames; ++i) {
        Tick(dt, dt);
        if (pred()) return true;
    }
    return false;
}

void FrameLoop::RunRealTime(const std::function<bool()>& keepRunning, double framesPerSecond) {
    RunRealTime(keepRunning, framesPerSecond, RealTimeSource::System());
}

void FrameLoop::RunRealTime(const std::function<bool()>& keepRunning, double framesPerSecond,
                            const RealTimeSource& source) {
    const double period = std::isfinite(framesPerSecond) && framesPerSecond > 0 ? 1.0 / framesPerSecond : 1.0 / 60;
    double last = source.now() - period;
    double next = last + period;
    while (keepRunning()) {
        const double now = source.now();
        const double real = std::max(0.0, now - last);
        last = now;
        Tick(std::min(real, kMaxGameStep), real);
        next += period;
        const double after = source.now();
        if (next > after) {
            source.sleepFor(next - after);
        } else {
            next = after;
        }
    }
}

size_t FrameLoop::WaitingTaskCount() const noexcept {
    size_t waiting = 0;
    for (const auto& queue : _queues) waiting += queue.Waiting();
    return waiting;
}

void FrameLoop::RunPosted() {
    if (!_hasPosted.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(_postMutex);
        _running.swap(_posted);
        _hasPosted.store(false, std::memory_order_relaxed);
    }
    for (auto& fn : _running) {
        try {
            fn();
        } catch (...) {
            ReportError("FrameLoop: a posted callback failed: " + ExceptionText(std::current_exception()));
        }
        if (!_stopped.empty()) ReleaseStopped();
    }
    _running.clear();
}

void FrameLoop::RunHandlers(Phase phase) {
    auto& list = _handlers[static_cast<size_t>(phase)];
    const size_t count = list.size();
    bool dead = false;
    for (size_t i = 0; i < count; ++i) {
        detail::PhaseHandler* handler = list[i].get();
        if (!handler->active) {
            dead = true;
            continue;
        }
        handler->running = true;
        try {
            handler->fn();
        } catch (...) {
            ReportError(std::string("FrameLoop: a ") + std::string(PhaseName(phase)) +
                        " handler failed: " + ExceptionText(std::current_exception()));
        }
        handler->running = false;
        if (!handler->active) {
            handler->fn = nullptr;
            dead = true;
        }
        if (!_stopped.empty()) ReleaseStopped();
    }
    if (dead) std::erase_if(list, [](const auto& handler) { return !handler->active; });
}

detail::PromiseBase* FrameLoop::TakeDue(size_t slot) noexcept {
    // The frames some slots on are fetched while this one runs: the promise's first lines
    // and the frame around it (the resume address before it, the body's state after it).
    constexpr size_t kAhead = 16;
    if (slot + kAhead < _due->Size()) {
        if (const auto* later = reinterpret_cast<const char*>(_due->At(slot + kAhead))) {
            __builtin_prefetch(later - 16, 1);
            __builtin_prefetch(later + 48, 1);
            __builtin_prefetch(later + 112, 1);
            __builtin_prefetch(later + 176, 1);
        }
    }
    return _due->Take(slot);
}

void FrameLoop::Resume(detail::PromiseBase* promise) {
    promise->_waitKind = detail::WaitKind::None;
    promise->_self.resume();
    // A task that stopped itself is freed now, before anything else resumes.
    if (!_stopped.empty()) ReleaseStopped();
}

void FrameLoop::ResumeNextFrameWaiters() {
    // Nothing is added to the due queue while it runs (new waits go to the others); frames that
    // go away leave holes.
    const size_t count = _due->Size();
    for (size_t slot = 0; slot < count; ++slot) {
        detail::PromiseBase* promise = TakeDue(slot);
        if (promise == nullptr) continue;
        switch (promise->_waitKind) {
            case detail::WaitKind::GameSeconds:
            case detail::WaitKind::RealSeconds: {
                const double now = promise->_waitKind == detail::WaitKind::GameSeconds ? _gameTime : _realTime;
                if (now + kTimeEpsilon >= promise->_deadline) {
                    Resume(promise);
                } else {
                    promise->Enqueue(*_pending, promise->_waitKind);
                }
                break;
            }
            case detail::WaitKind::Until: {
                // The predicate may destroy its own frame; it is moved out so that it
                // never runs from freed storage, and the signal tells whether the frame
                // is still there.
                bool destroyed = false;
                detail::UntilState& until = *promise->_until;
                until.destroyedSignal = &destroyed;
                std::function<bool()> predicate = std::move(until.predicate);
                bool ready = true;
                try {
                    ready = !predicate || predicate();
                } catch (...) {
                    if (!destroyed) until.error = std::current_exception();
                }
                if (destroyed) break;
                until.destroyedSignal = nullptr;
                if (ready) {
                    Resume(promise);
                } else {
                    until.predicate = std::move(predicate);
                    promise->Enqueue(*_pending, detail::WaitKind::Until);
                }
                break;
            }
            default:
                Resume(promise);
                break;
        }
    }
    _due->Clear();
}

void FrameLoop::ResumeEndOfFrameWaiters() {
    // Waits begun while this phase runs belong to the next frame.
    std::swap(_due, _endOfFrame);
    const size_t count = _due->Size();
    for (size_t slot = 0; slot < count; ++slot) {
        if (detail::PromiseBase* promise = TakeDue(slot)) Resume(promise);
    }
    _due->Clear();
}

void FrameLoop::AddStopped(std::shared_ptr<detail::TaskRecord> record) {
    _stopped.push_back(std::move(record));
}

void FrameLoop::ReleaseStopped() noexcept {
    // Freeing a frame runs its destructors, which may stop more tasks; those are appended
    // and handled by the same pass.
    size_t i = 0;
    while (i < _stopped.size()) {
        detail::PromiseBase* top = _stopped[i]->task.Promise();
        if (top != nullptr && top->ChainActive()) {
            ++i;
            continue;
        }
        std::shared_ptr<detail::TaskRecord> record = std::move(_stopped[i]);
        _stopped.erase(_stopped.begin() + static_cast<std::ptrdiff_t>(i));
        if (top != nullptr && record->finished && top->Exception()) {
            top->MarkObserved();
            ReportError("Task: unhandled exception: " + ExceptionText(top->Exception()));
        }
        record->task.Reset();
    }
}

void FrameLoop::ScheduleResume(detail::PromiseBase& promise) noexcept {
    if (!promise.Queued()) promise.Enqueue(*_pending, detail::WaitKind::Resume);
}

}  // namespace qel::platform
