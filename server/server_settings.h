#pragma once

// The server's own settings file (JSON, comments allowed). Every key is optional; an unknown
// key or a value of the wrong type is an error, so a typing mistake never passes silently.
//
//   {
//     "appVersionMin": 0, "appVersionMax": 999, "downtime": false,
//     "urls": {"report": "...", "guestAuth": "...", "gateway": "...", "assetBundle": "..."},
//     "serviceTimeZone": "Asia/Seoul", "utcDateLineOffsetMinutes": 240,
//     "loginTokenMinutes": 1440, "signInCodeMinutes": 10,
//     "newAccount": {"scenarios": [...], "characters": [...], "gemCash": 0, "gemEvent": 100, "fateLevel": 1},
//     "workers": 72, "requestDeadlineSeconds": 10
//   }
//
// URLs that are not given point back at this server. The ids an account starts with are
// content, so they live here and not in the program.

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"

namespace qel::server {

struct NewAccountSettings {
    std::vector<int32_t> scenarios;
    std::vector<int32_t> characters;
    int32_t gemCash = 0;
    int32_t gemEvent = 0;
    int32_t fateLevel = 1;
};

struct ServerSettings {
    int32_t appVersionMin = 0;
    int32_t appVersionMax = INT32_MAX;
    bool downtime = false;
    std::optional<std::string> reportUrl;
    std::optional<std::string> guestAuthUrl;
    std::optional<std::string> gatewayUrl;
    std::optional<std::string> assetBundleUrl;
    std::string serviceTimeZone = "UTC";
    TimeSpan utcDateLineOffset;
    TimeSpan loginTokenLifetime{24 * TimeSpan::TicksPerHour};
    TimeSpan signInCodeLifetime{10 * TimeSpan::TicksPerMinute};
    NewAccountSettings newAccount;
    // Connections served at once, and how long a request may take to arrive whole.
    int32_t workers = 72;
    std::chrono::milliseconds requestDeadline{10'000};

    // Whether a client of this version may talk to the gateway.
    bool AcceptsVersion(int64_t version) const { return version >= appVersionMin && version <= appVersionMax; }

    // std::runtime_error naming the file and the key.
    static ServerSettings LoadFile(const std::filesystem::path& file);
    static ServerSettings Parse(std::string_view text, const std::string& source);
};

}  // namespace qel::server
