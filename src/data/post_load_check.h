#pragma once

// Checks the design data after a successful load for what would misbehave later without failing the
// load: an alias text that named no row, a monster without its reward, an emblem without effects, a
// status effect without stack-down types, no English language row. Each finding is logged as a
// warning ("PostLoadCheck") and returned; nothing is changed.

#include <string>
#include <vector>

#include "data/data_loader.h"

namespace qel {

class PostLoadCheck {
  public:
    PostLoadCheck() = delete;

    static std::vector<std::string> Run(const DataLoader& loader);
};

}  // namespace qel
