#pragma once

// The gateway: PUT {gateway}/api/{platform}/{version}/0/request/{rid} with a Base64 request frame
// as the body, answered with {"Status": 0, "Reply": "<Base64 reply frame>"}. The reply is masked
// with the request id's key and carries that id, as the client's codec expects.
//
// Every request frame is decoded with the client's own codec; one that does not decode, is no
// request, is numbered for another request id or names nothing the server answers gets an error
// reply, never a crash. A client version outside the settings' range gets "Status" -1 (the
// client reports it as an invalid client version).
//
// Requests after login carry a login token that must be known and unexpired; each is applied
// in one store transaction, kept only when its result is Ok, and the account change it made goes
// back as a PcUserContextChange after the reply message.

#include <string>
#include <string_view>

#include "answer.h"
#include "game_server.h"
#include "protocol/packet.h"
#include "protocol/reply.h"

namespace qel::server {

class Gateway {
  public:
    explicit Gateway(ServerParts parts);

    Answer Handle(std::string_view platform, std::string_view version, std::string_view requestId,
                  const std::string& body);

    // The reply to one decoded request frame (without faults).
    Pellan::Core::Message::Reply Dispatch(int32_t requestId, const Pellan::Core::Message::Packet& request);

  private:
    Pellan::Core::Message::Reply Login(const Pellan::Core::Message::Packet& request);
    Pellan::Core::Message::Reply SessionRequest(const Pellan::Core::Message::Packet& request);

    ServerParts _parts;
};

}  // namespace qel::server
