#pragma once

namespace qel {

// Ends the game. A graceful exit (force false) waits while anything holds it back; a forced
// one quits at once.
class IGracefulExit {
  public:
    virtual ~IGracefulExit() = default;
    virtual void Exit(bool force) = 0;
};

}  // namespace qel
