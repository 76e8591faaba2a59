#pragma once

#include <optional>

#include "core/i_async_handle.h"

namespace qel {

// A completion handle its owner completes; Completed exactly when Successful is set.
class AsyncHandle : public IAsyncHandle {
  public:
    bool Completed() const override { return _successful.has_value(); }
    std::optional<bool> Successful() const override { return _successful; }
    void SetSuccessful(std::optional<bool> successful) { _successful = successful; }

    // Sets the flag (again, when already completed) and returns the handle, so a loader can end with it.
    IAsyncHandle& Complete(bool successful) {
        _successful = successful;
        return *this;
    }

  private:
    std::optional<bool> _successful;
};

}  // namespace qel
