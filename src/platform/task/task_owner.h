#pragma once

// Owners of tasks. Every long-lived task is started on an owner (a UI node or component,
// or a process-wide component); stopping or destroying the owner destroys the frames of
// its tasks, so nothing in them runs again and their RAII guards run once.
//
// A task that stops itself (directly or through its owner) while it runs goes on to its
// next wait or its end; its frame is destroyed as soon as it suspends, before the loop
// resumes anything else. A Task it awaits by reference is not its own and goes on.
//
// ~TaskOwner stops the tasks only after the members of a derived class are gone: a
// derived class whose members the tasks use calls StopAllTasks() in its own destructor.

#include <cstddef>
#include <list>
#include <memory>

#include "platform/task/task.h"

namespace qel::platform {

class TaskOwner;

namespace detail {

struct TaskRecord {
    TaskOwner* owner = nullptr;
    std::list<std::shared_ptr<TaskRecord>>::iterator position;
    Task<void> task;
    bool finished = false;
    bool stopped = false;
};

}  // namespace detail

// A weak handle on a started task: safe to use after the task ended or its owner is gone.
class TaskHandle {
  public:
    TaskHandle() noexcept = default;
    explicit TaskHandle(std::weak_ptr<detail::TaskRecord> record) noexcept : _record(std::move(record)) {}

    // Started, not yet finished and not stopped.
    bool IsRunning() const noexcept;
    // Stops the task when it is still running; otherwise does nothing.
    void Stop() noexcept;

  private:
    std::weak_ptr<detail::TaskRecord> _record;
};

class TaskOwner {
  public:
    TaskOwner() noexcept = default;
    virtual ~TaskOwner();
    TaskOwner(const TaskOwner&) = delete;
    TaskOwner& operator=(const TaskOwner&) = delete;

    // Destroys the frames of every task started on this owner, children included.
    void StopAllTasks() noexcept;

    // A suspended owner (a deactivated node) has no tasks: suspending stops them all, and
    // a task started while suspended is refused (its frame destroyed, the refusal
    // reported to the error sink). Resuming does not bring stopped tasks back.
    void SetTasksSuspended(bool suspended) noexcept;
    bool TasksSuspended() const noexcept { return _suspended; }

    size_t RunningTaskCount() const noexcept { return _tasks.size(); }

  private:
    friend TaskHandle StartTask(TaskOwner& owner, Task<void> task);
    friend class TaskHandle;
    friend class detail::PromiseBase;

    void Stop(detail::TaskRecord& record) noexcept;
    void Detach(detail::TaskRecord& record) noexcept;
    static void Release(std::shared_ptr<detail::TaskRecord> record) noexcept;

    std::list<std::shared_ptr<detail::TaskRecord>> _tasks;
    bool _suspended = false;
};

// Attaches a started task to an owner. A task that already ended is not attached (its
// exception, if any, goes to the error sink) and the handle is not running.
TaskHandle StartTask(TaskOwner& owner, Task<void> task);

}  // namespace qel::platform
