/*
 * Holds shared ownership of a list of handles and asks them afresh on every query; no result is
 * stored. Completed can therefore turn false again, for instance when a pending handle joins a
 * finished group.
 */
#include "core/async_group_handle.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "platform/task/awaitables.h"

namespace qel {

void AsyncGroupHandle::Add(std::shared_ptr<IAsyncHandle> handle) {
    if (!handle) throw ArgumentNullError("handle");
    _waitingHandles.push_back(std::move(handle));
}

void AsyncGroupHandle::AddRange(std::span<const std::shared_ptr<IAsyncHandle>> handles) {
    // All or nothing: a null in the list adds none of them.
    if (std::any_of(handles.begin(), handles.end(), [](const auto& handle) { return !handle; }))
        throw ArgumentNullError("handle");
    _waitingHandles.insert(_waitingHandles.end(), handles.begin(), handles.end());
}

void AsyncGroupHandle::Add(const AsyncGroupHandle& group) {
    // A copy first: the group may be this one.
    const std::vector<std::shared_ptr<IAsyncHandle>> handles = group._waitingHandles;
    // Inserting a vector's own range into itself is undefined, hence the copy. A group of 3 added
    // to itself ends with 6 entries.
    _waitingHandles.insert(_waitingHandles.end(), handles.begin(), handles.end());
}

bool AsyncGroupHandle::Completed() const {
    return std::all_of(_waitingHandles.begin(), _waitingHandles.end(),
                       [](const auto& handle) { return handle->Completed(); });
}

float AsyncGroupHandle::Progress() const {
    if (_waitingHandles.empty()) return 1.0f;
    const auto completed = std::count_if(_waitingHandles.begin(), _waitingHandles.end(),
                                         [](const auto& handle) { return handle->Completed(); });
    // Counts finished handles only, not how far a pending one has come: 1 of 4 gives 0.25. The
    // early return keeps the divisor above zero.
    return static_cast<float>(completed) / static_cast<float>(_waitingHandles.size());
}

platform::Task<void> AsyncGroupHandle::Wait() const {
    co_await platform::Until([this] { return Completed(); });
}

}  // namespace qel
