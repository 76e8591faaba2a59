#pragma once

// The game's data loader: the forbidden-word list, the client and the shared game rules (both read the
// datum "GameRule"), then the tables of TableList in order.

#include "data/data_loader.h"

namespace qel {

class GameDataLoader final : public DataLoader {
  public:
    GameDataLoader();
};

}  // namespace qel
