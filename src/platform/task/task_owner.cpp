/*
 * Keeps started tasks in their owner's list until they are stopped or finish. StartTask stores a
 * record that holds the task, and the returned handle refers to it only weakly. Stop, StopAllTasks
 * and Detach all clear the record's owner and set a flag, so a later Stop through a handle does
 * nothing. A frame that cannot be destroyed on the spot goes with its record to the current frame
 * loop.
 */
#include "platform/task/task_owner.h"

#include <iterator>
#include <utility>

#include "platform/log.h"
#include "platform/task/frame_loop.h"

namespace qel::platform {

// Destroys the frames of a stopped task now, or, when one of them is running (the task
// stopped itself), as soon as it suspends.
void TaskOwner::Release(std::shared_ptr<detail::TaskRecord> record) noexcept {
    detail::PromiseBase* top = record->task.Promise();
    if (top != nullptr && top->ChainActive()) {
        // A frame must not be destroyed while its code runs, so the loop takes over the record
        // and, with it, the frame.
        top->MarkChainCancelled();
        FrameLoop::Current().AddStopped(std::move(record));
        return;
    }
    record->task.Reset();
}

bool TaskHandle::IsRunning() const noexcept {
    std::shared_ptr<detail::TaskRecord> record = _record.lock();
    return record && !record->finished && !record->stopped;
}

void TaskHandle::Stop() noexcept {
    std::shared_ptr<detail::TaskRecord> record = _record.lock();
    if (record && record->owner != nullptr && !record->finished && !record->stopped) record->owner->Stop(*record);
}

TaskOwner::~TaskOwner() {
    StopAllTasks();
}

void TaskOwner::StopAllTasks() noexcept {
    // The list is taken first: destructors in the frames may start or stop tasks here.
    std::list<std::shared_ptr<detail::TaskRecord>> tasks = std::move(_tasks);
    _tasks.clear();
    // Every record is marked before the first frame is destroyed: a destructor that stops a
    // sibling task through its handle then finds it already stopped.
    for (auto& record : tasks) {
        record->owner = nullptr;
        record->stopped = true;
    }
    for (auto& record : tasks) Release(std::move(record));
}

void TaskOwner::SetTasksSuspended(bool suspended) noexcept {
    // Set before stopping, so a task that a frame's destructor starts here is refused.
    _suspended = suspended;
    if (suspended) StopAllTasks();
}

void TaskOwner::Stop(detail::TaskRecord& record) noexcept {
    // Taken out before the erase: the list may hold the last reference, and record.position is
    // still read afterwards.
    std::shared_ptr<detail::TaskRecord> held = std::move(*record.position);
    _tasks.erase(record.position);
    held->owner = nullptr;
    held->stopped = true;
    Release(std::move(held));
}

void TaskOwner::Detach(detail::TaskRecord& record) noexcept {
    std::shared_ptr<detail::TaskRecord> held = std::move(*record.position);
    _tasks.erase(record.position);
    held->owner = nullptr;
    held->finished = true;
    FrameLoop::Current().AddStopped(std::move(held));
}

TaskHandle StartTask(TaskOwner& owner, Task<void> task) {
    detail::PromiseBase* promise = task.Promise();
    if (promise == nullptr) return {};
    if (promise->Done()) {
        if (promise->Exception()) {
            promise->MarkObserved();
            FrameLoop::Current().ReportError("Task: unhandled exception: " + ExceptionText(promise->Exception()));
        }
        return {};
    }
    if (promise->HasParent()) throw InvalidOperationError("StartTask: the task is awaited by another task");
    if (owner.TasksSuspended()) {
        FrameLoop::Current().ReportError("StartTask: the owner is suspended; the task is stopped");
        return {};
    }
    auto record = std::make_shared<detail::TaskRecord>();
    record->owner = &owner;
    record->task = std::move(task);
    // Moving the Task moved only its handle, so promise still points into the same frame.
    promise->SetRecord(record.get());
    owner._tasks.push_back(record);
    record->position = std::prev(owner._tasks.end());
    return TaskHandle(record);
}

}  // namespace qel::platform
