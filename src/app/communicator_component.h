#pragma once

// The managers object's holder of the communicator (G::Comm).

#include <memory>

#include "platform/ui/component.h"
#include "protocol/communicator.h"

namespace qel {

class CommunicatorComponent final : public platform::ui::Component {
  public:
    CommunicatorComponent() : _communicator(std::make_unique<qel::Communicator>()) {}
    // Tests put a fake in.
    explicit CommunicatorComponent(std::unique_ptr<ICommunicator> communicator)
        : _communicator(std::move(communicator)) {}

    ICommunicator& Communicator() { return *_communicator; }

  private:
    std::unique_ptr<ICommunicator> _communicator;
};

}  // namespace qel
