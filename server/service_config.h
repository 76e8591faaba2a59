#pragma once

// The answer of GET /ServiceConfig: {"connectionconfig": "<cipher text>"}, the cipher text being
// the service configuration's JSON encrypted with the end-point pass phrase the client also
// reads from its settings. Addresses the settings do not give point back at this server.

#include <optional>
#include <string>
#include <string_view>

#include "core/i_encryptor.h"
#include "server_settings.h"

namespace qel::server {

struct ServiceUrls {
    std::string report;
    std::string guestAuth;
    std::string gateway;
    std::string assetBundle;
};

// baseUrl is this server's own, "http://127.0.0.1:15015".
ServiceUrls ResolveServiceUrls(const ServerSettings& settings, std::string_view baseUrl);

// The plain configuration: reporturl, guestauthurl, gatewayurl, assetbundleurl, appversionmin,
// appversionmax and downtime.
std::string ServiceConfigText(const ServerSettings& settings, const ServiceUrls& urls);

// Nothing when the text cannot be encrypted (no pass phrase is set).
std::optional<std::string> ServiceConfigBody(const ServerSettings& settings, const ServiceUrls& urls,
                                             const IEncryptor& encryptor);

}  // namespace qel::server
