#pragma once

#include "core/async_handle.h"
#include "platform/task/task.h"

namespace qel {

// A handle a task can wait on.
class YieldableAsyncHandle : public AsyncHandle {
  public:
    // Ends once the handle is completed (with either flag), checking at once and then once per frame;
    // a handle already completed costs no frame. The handle must outlive the wait.
    platform::Task<void> Wait() const;
};

}  // namespace qel
