#pragma once

// A game component for tests against the loopback server: it takes the login reply's token and
// the account snapshot, as the game component's login handlers do, and leaves every other message
// to the default handling.

#include <functional>
#include <memory>

#include "app/game_component.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pr_login.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::test {

class LoginKeepingGame final : public GameComponent {
  public:
    std::shared_ptr<Vrel::PellanSupport::GameCommon::Model::TrackableUserContext> account;

  protected:
    bool Dispatch(const Pellan::Core::Message::MessagePtr& message, std::function<void()>& onComplete) override {
        namespace gcm = Vrel::PellanSupport::GameCommon::Message;
        if (auto login = std::dynamic_pointer_cast<gcm::PrLogin>(message)) {
            SetLoginToken(login->LoginToken);
        } else if (auto snapshot = std::dynamic_pointer_cast<gcm::PcUserContextOverwrite>(message);
                   snapshot && snapshot->UserContext) {
            account = Vrel::UserExtensions::LoadFromSnapshot(*snapshot->UserContext, /*withTracker=*/false);
        } else {
            return false;
        }
        onComplete();
        return true;
    }
};

}  // namespace qel::test
