#pragma once

namespace qel {

// Marks the objects a parameterised event channel passes; listeners cast to the kind they expect.
class IGameEventParameter {
  public:
    virtual ~IGameEventParameter() = default;
};

}  // namespace qel
