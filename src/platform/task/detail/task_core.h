#pragma once

// The part of a task frame the loop and the owners see. Every task promise derives
// from PromiseBase; the promise itself is the wait node, because a frame waits on at
// most one thing at a time, and the promise destructor is the one place that is sure
// to run when a frame goes away (it unlinks the node, so nothing resumes a dead frame).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace qel::platform {

class FrameLoop;
class TaskOwner;

namespace detail {

struct TaskRecord;

class PromiseBase;

// The frames waiting on one thing, in the order they began to wait, as a plain array: the loop
// walks it without chasing pointers through frames, so a resume costs the same at any count. A
// frame that goes away while it waits leaves a hole in its slot. The array keeps its capacity, so a
// steady game allocates nothing per frame. The queue counts the frames it holds, so a frame needs
// no pointer back to its loop.
class WaitQueue {
  public:
    WaitQueue() = default;
    WaitQueue(const WaitQueue&) = delete;
    WaitQueue& operator=(const WaitQueue&) = delete;

    bool Empty() const noexcept { return _slots.empty(); }
    size_t Size() const noexcept { return _slots.size(); }
    // Frames held, holes not counted.
    size_t Waiting() const noexcept { return _waiting; }
    PromiseBase* At(size_t slot) const noexcept { return _slots[slot]; }
    inline void Add(PromiseBase* promise) noexcept;
    void Vacate(size_t slot) noexcept {
        _slots[slot] = nullptr;
        --_waiting;
    }
    // The frame of a slot, no longer queued; null for a hole. The slot itself is left as it is: the
    // walk that takes frames never comes back to it, and clears the queue after.
    inline PromiseBase* Take(size_t slot) noexcept;
    void Clear() noexcept {
        _slots.clear();
        _waiting = 0;
    }
    // Leaves every frame unqueued (the queue is going away).
    inline void DetachAll() noexcept;

  private:
    std::vector<PromiseBase*> _slots;
    size_t _waiting = 0;
};

enum class WaitKind : uint8_t { None, NextFrame, Until, GameSeconds, RealSeconds, EndOfFrame, Resume };

// A wait on a predicate, read by the loop.
struct UntilState {
    std::function<bool()> predicate;
    // An exception the predicate raised, rethrown in the waiting frame.
    std::exception_ptr error;
    // Set while the loop runs the predicate: the frame tells it that it went away.
    bool* destroyedSignal = nullptr;
};

class PromiseBase {
  public:
    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase();

    void unhandled_exception() noexcept { _exception = std::current_exception(); }

    struct InitialAwaiter {
        PromiseBase* promise;
        bool await_ready() const noexcept { return true; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept { promise->_active = true; }
    };
    struct FinalAwaiter {
        PromiseBase* promise;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) const noexcept {
            return promise->OnFinalSuspend();
        }
        void await_resume() const noexcept {}
    };
    InitialAwaiter initial_suspend() noexcept { return {this}; }
    FinalAwaiter final_suspend() noexcept { return {this}; }

    // Called by the awaiters on either side of a suspension.
    void Suspending() noexcept { _active = false; }
    void Resumed() noexcept { _active = true; }

    // Wait registrations; the frame is suspended right after. The frame-wait forms are inline
    // (frame_loop.h): they are on the path of every resume.
    inline void WaitNextFrame(FrameLoop& loop) noexcept;
    inline void WaitEndOfFrame(FrameLoop& loop) noexcept;
    void WaitGameSeconds(FrameLoop& loop, double seconds) noexcept;
    void WaitRealSeconds(FrameLoop& loop, double seconds) noexcept;
    // std::bad_alloc, with nothing changed, when the frame's first such wait finds no memory.
    void WaitUntil(FrameLoop& loop, std::function<bool()>&& predicate);
    // An exception raised while the loop checked this frame's wait (a throwing predicate).
    void RethrowWaitError();

    // Parent/child links of `co_await task`.
    void AttachChild(PromiseBase& child);
    // After the child's end: true when the child was destroyed before it finished.
    bool TakeChildCancelled() noexcept;
    void DetachChild() noexcept {
        if (_child != nullptr) _child->_parent = nullptr;
        _child = nullptr;
    }

    bool Done() const noexcept { return _done; }
    bool HasParent() const noexcept { return _parent != nullptr; }
    const std::exception_ptr& Exception() const noexcept { return _exception; }
    void RethrowIfFailed() {
        if (_exception) {
            _observed = true;
            std::rethrow_exception(_exception);
        }
    }
    void MarkObserved() noexcept { _observed = true; }
    void SetRecord(TaskRecord* record) noexcept { _record = record; }
    // Set by the Task that owns the frame just before it destroys it.
    void MarkDestroying() noexcept { _destroying = true; }

    // A frame of the chain from here down to the task it awaits is running.
    bool ChainActive() const noexcept;
    void MarkChainCancelled() noexcept;

    bool Queued() const noexcept { return _queue != nullptr; }

  protected:
    std::coroutine_handle<> _self;

  private:
    friend class qel::platform::FrameLoop;
    friend class qel::platform::TaskOwner;
    friend struct TaskRecord;
    friend class WaitQueue;

    std::coroutine_handle<> OnFinalSuspend() noexcept;
    // A frame that outlives the stopped chain it was awaited by: it runs on, and a resume
    // it missed while it counted as stopped is delivered in the next frame.
    void ReviveChain() noexcept;
    inline void Enqueue(WaitQueue& queue, WaitKind kind) noexcept;
    // Takes the frame out of its queue's slot, as the loop does when it resumes it.
    void Dequeue() noexcept {
        _queue->Vacate(_slot);
        _queue = nullptr;
    }

    // The frame's size is what a resume costs once many frames wait: every field here is in every
    // task frame. What every resume touches comes first (the queue and slot that hold this frame
    // while it waits, and the flags), and the state only a wait on a predicate needs lives apart.
    WaitQueue* _queue = nullptr;
    // A queue never holds 2^32 frames: that would be hundreds of gigabytes of frames.
    uint32_t _slot = 0;
    WaitKind _waitKind = WaitKind::None;
    bool _done = false;
    // The frame's code is running (it is on the call stack).
    bool _active = false;
    bool _destroying = false;
    // When a timed wait is due, in the loop's game or real time.
    double _deadline = 0;
    std::exception_ptr _exception;
    // The chain: the task awaiting this one, and the task this one awaits.
    PromiseBase* _parent = nullptr;
    PromiseBase* _child = nullptr;
    // Set on the top frame of a task started on an owner.
    TaskRecord* _record = nullptr;
    // Made at the frame's first wait on a predicate and kept, so a loop of such waits allocates
    // once.
    std::unique_ptr<UntilState> _until;
    // Part of a chain stopped while it ran: an ending child does not resume it.
    bool _cancelled = false;
    bool _observed = false;
    bool _childCancelled = false;
    // A child ended while this frame counted as stopped, and this frame was not resumed.
    bool _resumeSkipped = false;
};

void WaitQueue::Add(PromiseBase* promise) noexcept {
    promise->_queue = this;
    promise->_slot = static_cast<uint32_t>(_slots.size());
    _slots.push_back(promise);
    ++_waiting;
}

PromiseBase* WaitQueue::Take(size_t slot) noexcept {
    PromiseBase* promise = _slots[slot];
    if (promise == nullptr) return nullptr;
    promise->_queue = nullptr;
    --_waiting;
    return promise;
}

void WaitQueue::DetachAll() noexcept {
    for (PromiseBase* promise : _slots) {
        if (promise != nullptr) promise->_queue = nullptr;
    }
    Clear();
}

// Reports an exception nobody took to the current loop's error sink.
void ReportUnobserved(const std::exception_ptr& error) noexcept;

// Marks the awaitables of this layer; a task awaits nothing else, because the loop must
// see every suspension and resumption of a frame to stop it safely.
struct AwaitableTag {};

}  // namespace detail
}  // namespace qel::platform
