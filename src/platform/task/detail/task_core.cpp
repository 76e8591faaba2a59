/*
 * Keeps the links between coroutine frames true as they wait, finish or are destroyed. A waiting
 * frame puts itself in a queue of the FrameLoop, which later resumes it. At its end OnFinalSuspend
 * hands control to the parent; if it is destroyed early, the destructor unlinks it and has the
 * loop wake the parent. A frame marked cancelled is not resumed by its child's end; ReviveChain
 * makes up for that if it lives on.
 */
#include "platform/task/detail/task_core.h"

#include <string>
#include <utility>

#include "platform/log.h"
#include "platform/task/frame_loop.h"
#include "platform/task/task_owner.h"

namespace qel::platform::detail {

PromiseBase::~PromiseBase() {
    // The loop may be running this frame's predicate right now; the flag on its stack tells it not
    // to touch the frame again.
    if (_until != nullptr && _until->destroyedSignal != nullptr) *_until->destroyedSignal = true;
    if (_queue != nullptr) Dequeue();
    // Still linked to a child here means the child is not held by this frame (it was
    // awaited by reference): it belongs to its holder and goes on alone.
    if (_child != nullptr) {
        PromiseBase* child = std::exchange(_child, nullptr);
        child->_parent = nullptr;
        child->ReviveChain();
    }
    if (_parent != nullptr) {
        PromiseBase* parent = std::exchange(_parent, nullptr);
        parent->_child = nullptr;
        // A parent that is going away itself has nobody to tell.
        if (!parent->_destroying) {
            parent->_childCancelled = true;
            if (parent->_cancelled) {
                parent->_resumeSkipped = true;
            } else {
                // Queued rather than resumed on the spot, since this frame is still being
                // destroyed.
                FrameLoop::Current().ScheduleResume(*parent);
            }
        }
    }
    if (_exception && !_observed) ReportUnobserved(_exception);
}

std::coroutine_handle<> PromiseBase::OnFinalSuspend() noexcept {
    _done = true;
    _active = false;
    if (_parent != nullptr) {
        PromiseBase* parent = _parent;
        if (parent->_cancelled) {
            // The links stay: a parent that outlives the stop still takes the result.
            parent->_resumeSkipped = true;
            return std::noop_coroutine();
        }
        // Unlinked before the parent runs: it may free this frame, and a link still set would make
        // the destructor report it as cancelled.
        _parent = nullptr;
        parent->_child = nullptr;
        return parent->_self;
    }
    if (_record != nullptr && _record->owner != nullptr) _record->owner->Detach(*_record);
    return std::noop_coroutine();
}

void PromiseBase::ReviveChain() noexcept {
    for (PromiseBase* p = this; p != nullptr; p = p->_child) {
        p->_cancelled = false;
        if (std::exchange(p->_resumeSkipped, false)) FrameLoop::Current().ScheduleResume(*p);
    }
}

bool PromiseBase::ChainActive() const noexcept {
    for (const PromiseBase* p = this; p != nullptr; p = p->_child) {
        // One running frame is enough: ReleaseStopped puts off freeing the chain while this is
        // true.
        if (p->_active) return true;
    }
    return false;
}

void PromiseBase::MarkChainCancelled() noexcept {
    for (PromiseBase* p = this; p != nullptr; p = p->_child) p->_cancelled = true;
}

void PromiseBase::AttachChild(PromiseBase& child) {
    child._parent = this;
    _child = &child;
}

bool PromiseBase::TakeChildCancelled() noexcept {
    return std::exchange(_childCancelled, false);
}

void PromiseBase::RethrowWaitError() {
    if (_until != nullptr && _until->error) {
        // Taken out, not copied, so a later wait of this frame does not throw it again.
        std::exception_ptr error = std::exchange(_until->error, nullptr);
        std::rethrow_exception(error);
    }
}

void PromiseBase::WaitGameSeconds(FrameLoop& loop, double seconds) noexcept {
    // A wait of 2 begun at game time 5 is due at 7; the time scale is already in GameTime.
    _deadline = loop.GameTime() + seconds;
    Enqueue(*loop._pending, WaitKind::GameSeconds);
}

void PromiseBase::WaitRealSeconds(FrameLoop& loop, double seconds) noexcept {
    _deadline = loop.RealTime() + seconds;
    Enqueue(*loop._pending, WaitKind::RealSeconds);
}

void PromiseBase::WaitUntil(FrameLoop& loop, std::function<bool()>&& predicate) {
    if (_until == nullptr) _until = std::make_unique<UntilState>();
    _until->predicate = std::move(predicate);
    Enqueue(*loop._pending, WaitKind::Until);
}

void ReportUnobserved(const std::exception_ptr& error) noexcept {
    try {
        FrameLoop::Current().ReportError("Task: unhandled exception: " + ExceptionText(error));
    } catch (...) {
        // Nothing may leave a frame's destructor.
    }
}

}  // namespace qel::platform::detail
