#pragma once

// A qel-tool fuzz target builds one command's source into itself whole and calls the command's run
// function directly: the command table the tool's main keeps is left empty here.

#include <string>
#include <vector>

#include "../tools/qel-tool/command.h"

namespace qel::tool {

CommandRegistration::CommandRegistration(std::string, std::string, CommandFunction) {}

const std::vector<Command>& Commands() {
    static const std::vector<Command> none;
    return none;
}

}  // namespace qel::tool
