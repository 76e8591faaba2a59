#pragma once

// What the ready sequence asks of the purchase manager: start loading the store. The store
// work implements it on the purchase manager.

namespace qel {

class IStoreInitializer {
  public:
    virtual ~IStoreInitializer() = default;
    virtual void TryToInit() = 0;
};

}  // namespace qel
