#pragma once

#include "core/async_handle.h"

namespace qel {

// The handle script actors return from their loaders.
class SimpleAsyncHandle : public AsyncHandle {};

}  // namespace qel
