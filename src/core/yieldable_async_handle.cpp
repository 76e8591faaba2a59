/*
 * Suspends a coroutine by polling Completed() until it returns true.
 */
#include "core/yieldable_async_handle.h"

#include "platform/task/awaitables.h"

namespace qel {

platform::Task<void> YieldableAsyncHandle::Wait() const {
    co_await platform::Until([this] { return Completed(); });
}

}  // namespace qel
