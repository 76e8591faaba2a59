#pragma once

// The part of a task frame the loop and the owners see. Every task promise derives
// from PromiseBase; the promise itself is the wait node, because a frame waits on at
// most one thing at a time, and the promise destructor is the one place that is sure
// to run when a frame goes away (it unlinks the node, so nothing resumes a dead frame).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace qel::platform {

class FrameLoop;
class TaskOwner;

namespace detail {

struct TaskRecord;

// Intrusive doubly linked node; unlinking needs no list, so a frame can leave any
// list it is in from its destructor.
struct ListNode {
    ListNode* prev = nullptr;
    ListNode* next = nullptr;

    bool Linked() const noexcept { return next != nullptr; }
    void Unlink() noexcept {
        if (next != nullptr) {
            prev->next = next;
            next->prev = prev;
            prev = nullptr;
            next = nullptr;
        }
    }
};

class NodeList {
  public:
    NodeList() noexcept { _head.prev = _head.next = &_head; }
    ~NodeList() { DetachAll(); }
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    bool Empty() const noexcept { return _head.next == &_head; }
    void PushBack(ListNode* node) noexcept {
        node->prev = _head.prev;
        node->next = &_head;
        _head.prev->next = node;
        _head.prev = node;
    }
    ListNode* PopFront() noexcept {
        ListNode* node = _head.next;
        node->Unlink();
        return node;
    }
    // Moves every node of `other` to the end of this list.
    void SpliceBack(NodeList& other) noexcept {
        if (other.Empty()) return;
        ListNode* first = other._head.next;
        ListNode* last = other._head.prev;
        first->prev = _head.prev;
        _head.prev->next = first;
        last->next = &_head;
        _head.prev = last;
        other._head.prev = other._head.next = &other._head;
    }
    // Leaves every node unlinked without touching the list again (the list is going away).
    void DetachAll() noexcept {
        ListNode* node = _head.next;
        while (node != &_head) {
            ListNode* next = node->next;
            node->prev = node->next = nullptr;
            node = next;
        }
        _head.prev = _head.next = &_head;
    }

  private:
    ListNode _head;
};

enum class WaitKind : uint8_t { None, NextFrame, Until, GameSeconds, RealSeconds, EndOfFrame, Resume };

class PromiseBase : public ListNode {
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

    // Wait registrations; the frame is suspended right after.
    void WaitNextFrame(FrameLoop& loop) noexcept;
    void WaitEndOfFrame(FrameLoop& loop) noexcept;
    void WaitGameSeconds(FrameLoop& loop, double seconds) noexcept;
    void WaitRealSeconds(FrameLoop& loop, double seconds) noexcept;
    void WaitUntil(FrameLoop& loop, std::function<bool()>&& predicate) noexcept;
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

  protected:
    std::coroutine_handle<> _self;

  private:
    friend class qel::platform::FrameLoop;
    friend class qel::platform::TaskOwner;
    friend struct TaskRecord;

    std::coroutine_handle<> OnFinalSuspend() noexcept;
    // A frame that outlives the stopped chain it was awaited by: it runs on, and a resume
    // it missed while it counted as stopped is delivered in the next frame.
    void ReviveChain() noexcept;
    void Enqueue(FrameLoop& loop, NodeList& list, WaitKind kind) noexcept;

    std::exception_ptr _exception;
    // Wait state, read by the loop.
    std::function<bool()> _predicate;
    std::exception_ptr _waitError;
    double _deadline = 0;
    bool* _destroyedSignal = nullptr;
    // The chain: the task awaiting this one, and the task this one awaits.
    PromiseBase* _parent = nullptr;
    PromiseBase* _child = nullptr;
    // Set on the top frame of a task started on an owner.
    TaskRecord* _record = nullptr;
    // The loop whose list holds this frame while it waits.
    FrameLoop* _loop = nullptr;
    WaitKind _waitKind = WaitKind::None;
    bool _done = false;
    // The frame's code is running (it is on the call stack).
    bool _active = false;
    bool _destroying = false;
    // Part of a chain stopped while it ran: an ending child does not resume it.
    bool _cancelled = false;
    bool _observed = false;
    bool _childCancelled = false;
    // A child ended while this frame counted as stopped, and this frame was not resumed.
    bool _resumeSkipped = false;
};

// Reports an exception nobody took to the current loop's error sink.
void ReportUnobserved(const std::exception_ptr& error) noexcept;

// Marks the awaitables of this layer; a task awaits nothing else, because the loop must
// see every suspension and resumption of a frame to stop it safely.
struct AwaitableTag {};

}  // namespace detail
}  // namespace qel::platform
