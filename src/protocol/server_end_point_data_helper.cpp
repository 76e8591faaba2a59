/*
 * Turns an address and a port into a socket end point. GetIPEndPoint asks the two Hack helpers
 * whether the address text must be swapped for an IPv6 one, then checks the port and parses the
 * text. An address that is not swapped reaches the parser exactly as it was passed in.
 */
#include "protocol/server_end_point_data_helper.h"

#include <exception>

#include "base/errors.h"
#include "core/log_manager.h"

namespace qel {

bool ServerEndPointDataHelper::Hack::IsIPv6OnlyNetwork(std::string_view address) {
    // An IPv4 address is preferred whenever the entry has one.
    return EndPointHelper::GetAddress(address, AddressFamily::InterNetwork).Family() == AddressFamily::InterNetworkV6;
}

std::string ServerEndPointDataHelper::Hack::GetIPv6CompatibleAddress(std::string_view address) {
    const IPAddress found = EndPointHelper::GetAddress(address, AddressFamily::InterNetworkV6);
    // The family is checked again, because the lookup may answer with another one; the caller's
    // parse then judges the original text.
    return found.Family() == AddressFamily::InterNetworkV6 ? found.ToString() : std::string(address);
}

std::optional<IPEndPoint> ServerEndPointDataHelper::GetIPEndPoint(std::string_view address, int32_t port) {
    static const auto logger = LogManager::GetLogger("ServerEndPointData");
    try {
        std::string resolved(address);
        if (Hack::IsIPv6OnlyNetwork(address)) {
            logger->Debug("Inside IPv6-Only network");
            resolved = Hack::GetIPv6CompatibleAddress(address);
        }
        // Thrown inside the try, so a bad port such as 65536 ends as nullopt, like a failed parse.
        if (port < 0 || port > 65535) throw ArgumentOutOfRangeError("port");
        return IPEndPoint{IPAddress::Parse(resolved), port};
    } catch (const std::exception& e) {
        logger->InfoFormat("ServerEndPointData.ResolveIPEndPoint(Address={0}) got exception.", e, address);
        return std::nullopt;
    }
}

}  // namespace qel
