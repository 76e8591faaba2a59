#pragma once

// Gathers completion handles so a caller can wait for all of them and show progress. The group only
// grows: a handle added twice counts twice.

#include <memory>
#include <span>
#include <vector>

#include "core/i_async_handle.h"
#include "platform/task/task.h"

namespace qel {

class AsyncGroupHandle {
  public:
    // ArgumentNullError("handle") for null.
    void Add(std::shared_ptr<IAsyncHandle> handle);
    void AddRange(std::span<const std::shared_ptr<IAsyncHandle>> handles);
    // The handles the other group holds now; its later additions are not seen.
    void Add(const AsyncGroupHandle& group);

    std::span<const std::shared_ptr<IAsyncHandle>> WaitingHandles() const { return _waitingHandles; }

    // True when every handle is completed, and for an empty group.
    bool Completed() const;
    // Completed handles over all handles; 1 for an empty group.
    float Progress() const;

    // Ends once Completed is true, checking at once and then once per frame. The group must outlive the
    // wait; handles added while it waits are waited for too.
    platform::Task<void> Wait() const;

  private:
    std::vector<std::shared_ptr<IAsyncHandle>> _waitingHandles;
};

}  // namespace qel
