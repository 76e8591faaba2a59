#pragma once

// What a task can wait for. Each is resumed by the current frame loop
// (FrameLoop::Current() at the moment of the wait):
// - NextFrame(): the NextFrame phase of the next Tick.
// - EndOfFrame(): the EndOfFrame phase of this frame when awaited before that phase
//   ran, otherwise of the next frame.
// - Seconds(s): the first NextFrame phase at which the game time (scaled by the time
//   scale) has advanced by s since the wait began; RealSeconds(s) the same in real time.
//   Both spend at least one frame, also for s <= 0, so a timed loop never spins.
// - Until(pred): pred is checked at once and, when it is true, no frame is spent;
//   otherwise it is checked once per frame in the NextFrame phase. An exception from
//   pred is rethrown in the waiting task.

#include <concepts>
#include <coroutine>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/task/detail/task_core.h"
#include "platform/task/frame_loop.h"

namespace qel::platform {

namespace detail {

struct NextFrameAwaiter : AwaitableTag {
    PromiseBase* promise = nullptr;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept {
        promise = &handle.promise();
        promise->WaitNextFrame(CurrentFrameLoop());
    }
    void await_resume() const noexcept { promise->Resumed(); }
};

struct EndOfFrameAwaiter : AwaitableTag {
    PromiseBase* promise = nullptr;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept {
        promise = &handle.promise();
        promise->WaitEndOfFrame(CurrentFrameLoop());
    }
    void await_resume() const noexcept { promise->Resumed(); }
};

struct SecondsAwaiter : AwaitableTag {
    double seconds = 0;
    bool realTime = false;
    PromiseBase* promise = nullptr;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept {
        promise = &handle.promise();
        if (realTime) {
            promise->WaitRealSeconds(CurrentFrameLoop(), seconds);
        } else {
            promise->WaitGameSeconds(CurrentFrameLoop(), seconds);
        }
    }
    void await_resume() const noexcept { promise->Resumed(); }
};

// The predicate moves into the frame's promise when the wait begins, so the loop never
// reads this temporary after the suspension. A wait that finds no memory for it throws
// std::bad_alloc in the waiting task.
struct UntilAwaiter : AwaitableTag {
    std::function<bool()> predicate;
    PromiseBase* promise = nullptr;
    bool await_ready() { return !predicate || predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        promise = &handle.promise();
        promise->WaitUntil(CurrentFrameLoop(), std::move(predicate));
    }
    void await_resume() {
        if (promise != nullptr) {
            promise->Resumed();
            promise->RethrowWaitError();
        }
    }
};

}  // namespace detail

inline detail::NextFrameAwaiter NextFrame() noexcept {
    return {};
}
inline detail::EndOfFrameAwaiter EndOfFrame() noexcept {
    return {};
}
inline detail::SecondsAwaiter Seconds(double seconds) noexcept {
    return {{}, seconds, false};
}
inline detail::SecondsAwaiter RealSeconds(double seconds) noexcept {
    return {{}, seconds, true};
}
// GCC 12 destroys the members of a lambda or aggregate temporary made inside a co_await
// expression twice. A predicate made in place may therefore capture only references and
// pointers; one that captures values is named first and passed as an lvalue.
template <class F>
concept PredicateSafeInAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
    std::same_as<std::remove_cvref_t<F>, std::function<bool()>>;

// An empty predicate counts as true.
template <class F>
requires std::is_invocable_r_v < bool, std::remove_cvref_t<F>
& > &&PredicateSafeInAwait<F> detail::UntilAwaiter Until(F&& predicate) {
    return {{}, std::function<bool()>(std::forward<F>(predicate))};
}

}  // namespace qel::platform
