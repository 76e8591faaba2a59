/*
 * Builds the service configuration in three steps: the URLs are resolved against the server's own
 * address, written with the version limits and the downtime flag as plain JSON, and that text is
 * encrypted and wrapped in an outer object with one key.
 */
#include "service_config.h"

#include <nlohmann/json.hpp>

namespace qel::server {

ServiceUrls ResolveServiceUrls(const ServerSettings& settings, std::string_view baseUrl) {
    // The paths are appended as they are, so baseUrl must come without a slash at its end, or the
    // report address would hold two.
    const std::string base(baseUrl);
    ServiceUrls urls;
    urls.report = settings.reportUrl.value_or(base + "/report");
    urls.guestAuth = settings.guestAuthUrl.value_or(base);
    urls.gateway = settings.gatewayUrl.value_or(base);
    urls.assetBundle = settings.assetBundleUrl.value_or(base + "/assets");
    return urls;
}

std::string ServiceConfigText(const ServerSettings& settings, const ServiceUrls& urls) {
    nlohmann::ordered_json json;
    json["reporturl"] = urls.report;
    json["guestauthurl"] = urls.guestAuth;
    json["gatewayurl"] = urls.gateway;
    json["assetbundleurl"] = urls.assetBundle;
    json["appversionmin"] = settings.appVersionMin;
    json["appversionmax"] = settings.appVersionMax;
    json["downtime"] = settings.downtime;
    return json.dump();
}

std::optional<std::string> ServiceConfigBody(const ServerSettings& settings, const ServiceUrls& urls,
                                             const IEncryptor& encryptor) {
    const auto cipher = encryptor.Encrypt(ServiceConfigText(settings, urls));
    if (!cipher) return std::nullopt;
    nlohmann::ordered_json json;
    json["connectionconfig"] = *cipher;
    return json.dump();
}

}  // namespace qel::server
