/*
 * Splits a listen address into host and port, accepts it only if the host is a numeric loopback
 * address, and writes it back as a URL authority. ParseListenAddress sets the error text on each
 * refusal and leaves it untouched on success.
 */
#include "listen_address.h"

#include <arpa/inet.h>

#include <cstring>

#include "base/parse.h"

namespace qel::server {

std::string ListenAddress::Authority(int boundPort) const {
    const std::string port = std::to_string(boundPort);
    // A colon in the host means IPv6, which needs brackets to keep its colons apart from the
    // port's.
    return host.find(':') != std::string::npos ? "[" + host + "]:" + port : host + ":" + port;
}

bool IsLoopbackHost(std::string_view host) {
    const std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    return false;
}

std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string& error) {
    std::string_view host;
    std::string_view port;
    if (text.starts_with('[')) {
        const auto close = text.find("]:");
        if (close == std::string_view::npos) {
            error = "listen address \"" + std::string(text) + "\" is not [HOST]:PORT";
            return std::nullopt;
        }
        // In "[::1]:80" the close is at index 4, giving "::1" and "80".
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        // First and last colon must coincide, so an unbracketed "::1:80" is refused as ambiguous.
        if (colon == std::string_view::npos || text.find(':') != colon) {
            error = "listen address \"" + std::string(text) + "\" is not HOST:PORT";
            return std::nullopt;
        }
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    ListenAddress address;
    address.host = host == "localhost" ? "127.0.0.1" : std::string(host);
    if (!IsLoopbackHost(address.host)) {
        error = "listen address \"" + std::string(host) +
                "\" is not a loopback address; the server listens on loopback only";
        return std::nullopt;
    }
    const auto number = TryParseInt32(port);
    // The digit test also stops "-0", which the range test alone would let through as 0.
    if (port.empty() || !number || *number < 0 || *number > 65535 ||
        port.find_first_not_of("0123456789") != std::string_view::npos) {
        error = "listen port \"" + std::string(port) + "\" is not a number from 0 to 65535";
        return std::nullopt;
    }
    address.port = *number;
    return address;
}

}  // namespace qel::server
