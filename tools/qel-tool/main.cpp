/*
 * Finds a command by name among those registered during static initialisation and runs it with the
 * remaining arguments and the parsed configuration. CommandRegistration objects fill one shared
 * list, which both the lookup and the usage text read through Commands(). The command's return
 * value becomes the exit status.
 */
#include <algorithm>
#include <exception>
#include <iostream>

#include "command.h"
#include "platform/command_line.h"

namespace qel::tool {
namespace {

// A local static is built on first use, so a registration at namespace scope in another source
// file can add to it before main starts, whatever the order of initialisation.
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

void PrintUsage(std::ostream& out) {
    out << "usage: qel-tool [--config FILE] [--set KEY=VALUE]... COMMAND [ARGS]\n\n"
        << qel::platform::kSharedFlagsUsage << "\ncommands:\n";
    // Sorts a copy, as auto drops the reference; registration order across source files is not
    // fixed.
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const auto& command : commands) out << "  " << command.usage << "\n";
}

}  // namespace

CommandRegistration::CommandRegistration(std::string name, std::string usage, CommandFunction run) {
    Registry().push_back({std::move(name), std::move(usage), run});
}

const std::vector<Command>& Commands() {
    return Registry();
}

}  // namespace qel::tool

int main(int argc, char** argv) {
    using namespace qel;
    try {
        if (platform::AsksForHelp(argc, argv)) {
            tool::PrintUsage(std::cout);
            return tool::kExitOk;
        }
        platform::CommandLine line = platform::ParseCommandLine(argc, argv);
        if (line.rest.empty() || line.rest[0] == "help") {
            // An explicit help is a success on standard output, a missing command an error on
            // standard error.
            tool::PrintUsage(line.rest.empty() ? std::cerr : std::cout);
            return line.rest.empty() ? tool::kExitBadInput : tool::kExitOk;
        }
        const auto& commands = tool::Commands();
        const auto it = std::find_if(commands.begin(), commands.end(),
                                     [&](const tool::Command& c) { return c.name == line.rest[0]; });
        if (it == commands.end()) {
            std::cerr << "qel-tool: unknown command " << line.rest[0] << "\n";
            tool::PrintUsage(std::cerr);
            return tool::kExitBadInput;
        }
        // The command's own name is left out: "hash djb2 abc" passes "djb2" and "abc".
        tool::CommandContext context{
            {line.rest.begin() + 1, line.rest.end()}, std::cin, std::cout, std::cerr, line.config};
        return it->run(context);
    } catch (const std::exception& e) {
        std::cerr << "qel-tool: " << e.what() << "\n";
        return tool::kExitBadInput;
    }
}
