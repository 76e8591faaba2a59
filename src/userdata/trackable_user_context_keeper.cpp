/*
 * Hands out copies of the held context and of its user record, plus a tag for display. The two
 * clone calls throw when there is nothing to copy, while the tag lookup falls back to a localised
 * text.
 */
#include "userdata/trackable_user_context_keeper.h"

#include "base/errors.h"
#include "core/nls.h"

namespace qel::Vrel {

std::shared_ptr<TrackableUserContextKeeper::Context> TrackableUserContextKeeper::CloneUserContext() const {
    if (!_trackableUserContext) throw InvalidOperationError("TrackableUserContextKeeper: no account is held");
    return _trackableUserContext->Clone();
}

std::shared_ptr<PellanSupport::GameCommon::Model::TrackableUserData> TrackableUserContextKeeper::CloneUser() const {
    if (!_trackableUserContext || !_trackableUserContext->User())
        throw InvalidOperationError("TrackableUserContextKeeper: no user record is held");
    return _trackableUserContext->User()->Clone();
}

std::string TrackableUserContextKeeper::GetUserTag() const {
    // The tests run left to right, so a null context or user ends the chain before it is
    // dereferenced. A tag that is present but empty is returned as it is.
    if (_trackableUserContext && _trackableUserContext->User() && _trackableUserContext->User()->Tag())
        return *_trackableUserContext->User()->Tag();
    return Nls::Str("알 수 없음");
}

}  // namespace qel::Vrel
