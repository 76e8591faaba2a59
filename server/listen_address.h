#pragma once

// Where the server listens: a loopback address and a port. The server is a peer for play and
// tests on one machine, so any address another machine could reach is refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel::server {

struct ListenAddress {
    std::string host;  // a numeric loopback address: "127.0.0.1" or "::1"
    int port = 0;      // 0 asks the system for a free port

    // The address as a URL authority: "127.0.0.1:15015", "[::1]:15015".
    std::string Authority(int boundPort) const;
};

// Parses "HOST:PORT" ("[::1]:PORT" for IPv6). HOST must be a loopback address (127.0.0.0/8,
// ::1) or "localhost", which is taken as 127.0.0.1; nothing else is ever bound.
std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string& error);

bool IsLoopbackHost(std::string_view host);

}  // namespace qel::server
