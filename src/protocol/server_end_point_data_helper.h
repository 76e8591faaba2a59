#pragma once

// The socket end point of an address for a socket transport (the HTTP transport does not use it). On a
// network that only has IPv6 (the address's DNS entry lists no IPv4 address) the entry's first IPv6
// address stands in for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/end_point_helper.h"

namespace qel {

class ServerEndPointDataHelper {
  public:
    ServerEndPointDataHelper() = delete;

    class Hack {
      public:
        Hack() = delete;

        // The entry of the address has an IPv6 address and no IPv4 one.
        static bool IsIPv6OnlyNetwork(std::string_view address);
        // The entry's first IPv6 address, or the address itself when it has none.
        static std::string GetIPv6CompatibleAddress(std::string_view address);
    };

    // None, with the error logged at info level, for an address that is no IP address (after the IPv6
    // substitution) or a port outside 0 … 65535.
    static std::optional<IPEndPoint> GetIPEndPoint(std::string_view address, int32_t port);
};

}  // namespace qel
