#pragma once

// An input blocker: while it is enabled and its node active, no click reaches a button drawn
// beneath it (earlier in draw order, outside the blocker's own subtree). The dialog
// framework's modal blocker is one.

#include <string>

#include "platform/ui/component.h"

namespace qel::platform::ui {

class Blocker : public Component {
  public:
    void Describe(std::string& out) const override;
};

}  // namespace qel::platform::ui
