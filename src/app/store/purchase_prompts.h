#pragma once

// The boxes the purchase road shows, as the road needs them: an Ok box it does not wait for, a
// yes/no question it waits for, and the loading box it closes itself. The game's front end
// plugs in its message boxes; tests plug in a script.

#include <cstdint>
#include <string>

#include "platform/task/task.h"

namespace qel {

class IPurchasePrompts {
  public:
    virtual ~IPurchasePrompts() = default;
    virtual void ShowOk(const std::string& caption, const std::string& text) = 0;
    // True only for Yes; No and a close without a result are false.
    virtual platform::Task<bool> AskYesNo(const std::string& caption, const std::string& text) = 0;
    // A handle for CloseLoading; 0 when no box could be shown.
    virtual int64_t ShowLoading(const std::string& caption, const std::string& text) = 0;
    virtual void CloseLoading(int64_t handle) = 0;
};

}  // namespace qel
