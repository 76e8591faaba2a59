#pragma once

// PqApplyPlayLogContextChange: the end result of a run. Both hashes (the whole account and its
// statistics) must match the server's copy (IntegrityFail), and the change set must read and
// change only what a run records, the same check the client makes when it restores a saved run
// (PlayLogDropNotAcceptable otherwise); a refused change set changes nothing. The accepted change
// set is applied, and each play log it records earns fate experience by the account rules (the
// daily limit, the amplifier package). Everything applied goes back as PcUserContextChange.
//
// A retry of a result already recorded carries the hashes of the account before it, so it is
// refused as IntegrityFail; sent again after a new login, with the new account's hashes, it stores
// its log without a new play count, which the value check refuses. The client takes both as final:
// a result is never applied twice.

#include "protocol/message/pq_apply_play_log_context_change.h"
#include "session.h"

namespace qel::server {

HandlerResult HandleApplyPlayLogContextChange(
    Session& session, const Vrel::PellanSupport::GameCommon::Message::PqApplyPlayLogContextChange& request);

}  // namespace qel::server
