#pragma once

// Task<T>: a coroutine that runs on the frame loop.
//
// A task starts at once (the call runs its body up to the first wait) and is move-only;
// the Task object owns the frame, so destroying the Task destroys the frame, and with it
// every child task the frame holds by value. `co_await task` runs the child to its end
// and yields its result or rethrows its exception; a child that already finished costs
// no frame.
//
// Rules a task body follows:
// - It awaits only tasks and the awaitables of awaitables.h (NextFrame, EndOfFrame,
//   Seconds, RealSeconds, Until); anything else does not compile.
// - A coroutine lambda keeps its captures in the lambda object, not in the frame: a
//   temporary lambda is gone after its first wait. Pass state as parameters.
// - GCC 12 destroys the members of a lambda or brace-initialised aggregate temporary
//   made inside a co_await expression twice. In `co_await X(...)`, a lambda argument
//   captures only references, pointers or `this`, and no `Type{...}` temporary with
//   members that own resources appears; name such values in a local first. Temporaries
//   made by constructors or conversions (std::string, a Task) are fine.
// - A Task awaited by reference keeps belonging to its holder. When the holder destroys
//   it before it ends, the awaiting task is resumed in the next frame with
//   TaskCancelledError. A child awaited by value ends with its parent.

#include <concepts>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/errors.h"
#include "platform/task/detail/task_core.h"

namespace qel::platform {

// Raised in a task that awaited another task which was destroyed before it ended.
class TaskCancelledError : public Error {
  public:
    TaskCancelledError() : Error("Task: the awaited task was destroyed before it ended") {}
};

template <class T = void>
class Task;

namespace detail {

template <class A>
concept LoopAwaitable = std::derived_from<std::remove_cvref_t<A>, AwaitableTag>;

template <class T>
class TaskPromise;

template <class T>
class TaskPromiseCommon : public PromiseBase {
  public:
    Task<T> get_return_object() noexcept;

    template <LoopAwaitable A>
    std::remove_cvref_t<A> await_transform(A&& awaitable) noexcept(
        std::is_nothrow_constructible_v<std::remove_cvref_t<A>, A&&>) {
        return std::forward<A>(awaitable);
    }
    template <class U>
    Task<U>& await_transform(Task<U>& task) noexcept {
        return task;
    }
    template <class U>
    Task<U>&& await_transform(Task<U>&& task) noexcept {
        return std::move(task);
    }
};

template <class T>
class TaskPromise : public TaskPromiseCommon<T> {
  public:
    using ValueType = T;

    template <class U>
    requires std::convertible_to<U&&, T>
    void return_value(U&& value) noexcept(std::is_nothrow_constructible_v<T, U&&>) {
        _value.emplace(std::forward<U>(value));
    }

    T& Value() & {
        this->RethrowIfFailed();
        return *_value;
    }

  private:
    std::optional<T> _value;
};

template <>
class TaskPromise<void> : public TaskPromiseCommon<void> {
  public:
    using ValueType = void;
    void return_void() noexcept {}
    void Value() { this->RethrowIfFailed(); }
};

// `co_await task`. The awaiter keeps the child's handle, not the Task, so a Task
// moved while it is awaited is still found.
template <class T, bool Move>
struct TaskAwaiter : AwaitableTag {
    std::coroutine_handle<TaskPromise<T>> child;
    PromiseBase* parent = nullptr;

    bool await_ready() const {
        if (!child) throw InvalidOperationError("Task: awaiting an empty task");
        if (child.promise().Done()) return true;
        if (child.promise().HasParent()) throw InvalidOperationError("Task: the task is already awaited");
        return false;
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> awaiting) {
        parent = &awaiting.promise();
        parent->AttachChild(child.promise());
        parent->Suspending();
    }
    decltype(auto) await_resume() {
        if (parent != nullptr) {
            parent->Resumed();
            if (parent->TakeChildCancelled()) throw TaskCancelledError();
            parent->DetachChild();
        }
        if constexpr (std::is_void_v<T>) {
            child.promise().Value();
        } else if constexpr (Move) {
            return T(std::move(child.promise().Value()));
        } else {
            return static_cast<T&>(child.promise().Value());
        }
    }
};

}  // namespace detail

template <class T>
class Task {
  public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    explicit Task(Handle handle) noexcept : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const noexcept { return static_cast<bool>(_handle); }
    bool IsDone() const noexcept { return _handle && _handle.promise().Done(); }

    // The result of a finished task; rethrows the exception it ended with.
    decltype(auto) Result() & { return CheckedPromise().Value(); }
    decltype(auto) Result() && {
        if constexpr (std::is_void_v<T>) {
            CheckedPromise().Value();
        } else {
            return T(std::move(CheckedPromise().Value()));
        }
    }

    auto operator co_await() & noexcept { return detail::TaskAwaiter<T, false>{{}, _handle}; }
    auto operator co_await() && noexcept { return detail::TaskAwaiter<T, true>{{}, _handle}; }

    // Destroys the frame (and the children it holds) now.
    void Reset() noexcept {
        if (_handle) {
            Handle handle = std::exchange(_handle, {});
            handle.promise().MarkDestroying();
            handle.destroy();
        }
    }

    // For the owner machinery.
    detail::PromiseBase* Promise() const noexcept { return _handle ? &_handle.promise() : nullptr; }

  private:
    promise_type& CheckedPromise() const {
        if (!_handle) throw InvalidOperationError("Task: the task is empty");
        if (!_handle.promise().Done()) throw InvalidOperationError("Task: the task has not finished");
        return _handle.promise();
    }

    Handle _handle;
};

template <class T>
Task<T> detail::TaskPromiseCommon<T>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this));
    this->_self = handle;
    return Task<T>(handle);
}

}  // namespace qel::platform

#include "platform/task/awaitables.h"
