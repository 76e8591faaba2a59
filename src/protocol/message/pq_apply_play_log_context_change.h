/*
 * Declares a session request with three optional byte fields, which the catalogue nests in include
 * field 1002 and follows with the login token.
 */
#pragma once

// Records the end result of a run.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/message/session_message_base.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

namespace qel::Vrel::PellanSupport::GameCommon::Message {

class PqApplyPlayLogContextChange final : public SessionMessageBase {
  public:
    // Tells readers which concrete class the bytes hold: ReadSession fails when it meets another
    // request's number, so each request needs its own.
    static constexpr int IncludeField = 1002;

    // The change set of the run's log copy of the account.
    std::optional<std::vector<uint8_t>> PlayLogContextChange;
    std::optional<std::vector<uint8_t>> UcHash;
    std::optional<std::vector<uint8_t>> StatisticsHash;

    // Hides the base's Fields(), so LoginToken is left out here and handled separately.
    static auto Fields() {
        return std::tuple(WireField(1, "PlayLogContextChange", &PqApplyPlayLogContextChange::PlayLogContextChange),
                          WireField(2, "UcHash", &PqApplyPlayLogContextChange::UcHash),
                          WireField(3, "StatisticsHash", &PqApplyPlayLogContextChange::StatisticsHash));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Message

template <>
struct qel::ProtoContract<qel::Vrel::PellanSupport::GameCommon::Message::PqApplyPlayLogContextChange>
    : qel::FieldListContract<qel::Vrel::PellanSupport::GameCommon::Message::PqApplyPlayLogContextChange> {};
