#pragma once

// qel-tool's subcommands. Each lives in its own <name>_command.cpp and registers
// itself with a static CommandRegistration, so adding one touches no other file.

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/config.h"

namespace qel::tool {

// Exit codes: 0 done, 1 the work failed, 2 bad usage or bad input.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadInput = 2;

struct CommandContext {
    std::vector<std::string> args;  // after the command's name
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    const platform::Config& config;
};

using CommandFunction = int (*)(CommandContext& context);

struct Command {
    std::string name;
    std::string usage;  // one line, shown by "qel-tool help"
    CommandFunction run;
};

struct CommandRegistration {
    CommandRegistration(std::string name, std::string usage, CommandFunction run);
};

const std::vector<Command>& Commands();

}  // namespace qel::tool
