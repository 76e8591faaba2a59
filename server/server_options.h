#pragma once

// The server's own command-line flags (beside the shared --config and --set):
//   --listen HOST:PORT   loopback address, default 127.0.0.1:15015 (port 0: any free port)
//   --db PATH            the SQLite database, created when missing (required)
//   --settings FILE      the server settings (default: qel-server.json beside the config file)
//   --assets DIR         the packed asset directory served under the asset URL
//   --faults FILE        the fault plan

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "listen_address.h"

namespace qel::server {

struct ServerOptions {
    ListenAddress listen{"127.0.0.1", 15015};
    std::filesystem::path db;
    std::optional<std::filesystem::path> settings;
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> faults;
    bool help = false;
};

// std::runtime_error with a readable text for an unknown or incomplete flag.
ServerOptions ParseServerOptions(const std::vector<std::string>& args);

extern const char* const kServerUsage;

}  // namespace qel::server
