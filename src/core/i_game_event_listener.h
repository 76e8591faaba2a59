#pragma once

namespace qel {

class IGameEventListener {
  public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised() = 0;
};

}  // namespace qel
