#pragma once

// The screen the title loads after the touch. Until the main screen takes its place it shows
// the account the login brought: name, tag, gems, owned scenarios and characters.

#include <string>

#include "platform/ui/component.h"

namespace qel {

class StartingScreen final : public platform::ui::Component {
  public:
    // "Starting/Account/Name", ".../Tag", ".../Gems", ".../Scenarios", ".../Characters".
    void BuildUi();
    // The lines as shown, for the log and tests.
    static std::string Describe();
};

}  // namespace qel
