#include "app/game_component.h"

#include "core/log_manager.h"

namespace qel {

GameComponent::GameComponent() : _log(LogManager::GetLogger("GameComponent")) {}

bool GameComponent::HandleMessage(const Pellan::Core::Message::MessagePtr& message, std::function<void()> onComplete) {
    if (message && Dispatch(message, onComplete)) return true;
    _log->WarnFormat("GameComponent: no handler for {0}", Pellan::Core::Message::GetMessageName(message.get()));
    if (onComplete) onComplete();
    return false;
}

bool GameComponent::Dispatch(const Pellan::Core::Message::MessagePtr&, std::function<void()>&) {
    return false;
}

}  // namespace qel
