/*
 * Walks the arguments once, left to right, taking each flag with the value after it, and fills a
 * ServerOptions; the first problem ends the walk with an exception. The shared --config and --set
 * are refused here as unknown, so the caller has to take them out first.
 */
#include "server_options.h"

#include <stdexcept>

namespace qel::server {

const char* const kServerUsage =
    "usage: qel-server [--config FILE] [--set KEY=VALUE]... [--listen 127.0.0.1:15015] --db PATH\n"
    "                  [--settings FILE] [--assets DIR] [--faults FILE]\n"
    "\n"
    "  --listen HOST:PORT a loopback address (port 0: any free port)\n"
    "  --db PATH          the SQLite database, created (0600) when missing\n"
    "  --settings FILE    the server settings (default: qel-server.json beside the settings file)\n"
    "  --assets DIR       the packed asset directory served under the asset address\n"
    "  --faults FILE      the fault plan\n";

ServerOptions ParseServerOptions(const std::vector<std::string>& args) {
    ServerOptions options;
    bool hasDb = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Help ends the parse at once, so neither the flags after it nor a missing --db are
        // reported; a bad flag before it still is.
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            return options;
        }
        if (flag != "--listen" && flag != "--db" && flag != "--settings" && flag != "--assets" && flag != "--faults")
            throw std::runtime_error("unknown argument " + flag);
        if (i + 1 >= args.size()) throw std::runtime_error(flag + " needs a value");
        const std::string& value = args[++i];
        if (flag == "--listen") {
            std::string error;
            auto address = ParseListenAddress(value, error);
            if (!address) throw std::runtime_error(error);
            options.listen = std::move(*address);
        } else if (flag == "--db") {
            options.db = value;
            hasDb = true;
        } else if (flag == "--settings") {
            options.settings = value;
        } else if (flag == "--assets") {
            options.assets = value;
        } else {
            // Only --faults is left here, since the test at the top let through just five flags: a
            // new flag needs a place in both.
            options.faults = value;
        }
    }
    if (!hasDb || options.db.empty()) throw std::runtime_error("--db PATH is required");
    return options;
}

}  // namespace qel::server
