#pragma once

#include <optional>

namespace qel {

// The end of some work that completes over several frames: Successful is unset while it runs and
// true or false once it has ended; Completed tells which.
class IAsyncHandle {
  public:
    virtual ~IAsyncHandle() = default;
    virtual bool Completed() const = 0;
    virtual std::optional<bool> Successful() const = 0;
};

}  // namespace qel
