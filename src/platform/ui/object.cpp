/*
 * Draws instance ids from an atomic counter that starts at 1, and shares with weak references a
 * lazily made flag that the destructor clears.
 */
#include "platform/ui/object.h"

#include <atomic>

namespace qel::platform::ui {

namespace {
std::atomic<int64_t> nextInstanceId{1};
}

Object::Object() noexcept : _instanceId(nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
    if (_life) _life->alive = false;
}

const std::shared_ptr<detail::ObjectLife>& Object::Life() const {
    if (!_life) _life = std::make_shared<detail::ObjectLife>();
    return _life;
}

}  // namespace qel::platform::ui
