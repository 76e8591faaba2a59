#pragma once

#include <filesystem>
#include <string_view>

#include "command.h"

namespace qel::tool {

// Loads every design table of a packed asset directory as the game does, reporting each failure
// on the command's error stream under its name ("qel-tool battle: ..."). True when all loaded.
bool LoadPackedTables(const std::filesystem::path& root, CommandContext& context, std::string_view command);

}  // namespace qel::tool
