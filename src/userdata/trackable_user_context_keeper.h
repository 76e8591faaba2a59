#pragma once

// The server's account as the client mirrors it. Only the server's messages change it: a
// snapshot replaces the held context, a change set patches it in place. The held context never
// has a tracker; the account rules work on clones.

#include <memory>
#include <string>

#include "userdata/i_user_context_keeper.h"
#include "userdata/trackable_user_context.h"

namespace qel::Vrel {

class TrackableUserContextKeeper final : public IUserContextKeeper {
  public:
    using Context = PellanSupport::GameCommon::Model::TrackableUserContext;

    const std::shared_ptr<Context>& TrackableUserContext() const { return _trackableUserContext; }
    // Stores whatever it is given, null included.
    void SetTrackableUserContext(std::shared_ptr<Context> context) { _trackableUserContext = std::move(context); }

    bool HasUserContext() const { return _trackableUserContext != nullptr; }
    // A copy of the held context's parts without a tracker; InvalidOperationError when none is
    // held (callers check HasUserContext first).
    std::shared_ptr<Context> CloneUserContext() const;
    // A copy of the held user record; InvalidOperationError when there is none.
    std::shared_ptr<PellanSupport::GameCommon::Model::TrackableUserData> CloneUser() const;
    // The held user's tag, or the localised "알 수 없음" when there is no context, user or tag.
    std::string GetUserTag() const;

    std::shared_ptr<PellanSupport::GameCommon::Model::IUserContext> Uc() const override {
        return _trackableUserContext;
    }

  private:
    std::shared_ptr<Context> _trackableUserContext;
};

}  // namespace qel::Vrel
