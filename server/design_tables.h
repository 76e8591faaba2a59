#pragma once

// The design tables the account rules read (shop products, rewarded ads, fate levels, promotions,
// the game rules, ...), loaded once at start from the packed asset directory the server also
// serves, by the game's own load sequence. They are only read afterwards, from every thread.

#include <filesystem>
#include <string>
#include <vector>

namespace qel::platform {
class Config;
}

namespace qel::server {

struct DesignTablesLoad {
    bool ok = false;
    std::vector<std::string> problems;  // failures, then the load's warnings
};

DesignTablesLoad LoadDesignTables(const std::filesystem::path& assetDirectory, const platform::Config& config);

}  // namespace qel::server
