/*
 * Picks a load balancer by name, then fetches and decodes the service configuration it offers. The
 * constructor settles the address and the fixed flags from the target table and the settings, so a
 * bad name, host or port fails before any request. A load then runs fetch, outer JSON, decryption,
 * inner JSON and member checks in that order, and only the last step changes the end point's
 * members. Failures below the fetch travel as exceptions up to the load method, which logs them
 * and reports through the callback.
 */
#include "protocol/server_end_point_data.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>

#include "base/errors.h"
#include "base/format.h"
#include "core/log_extensions.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "data/pellan_support/result_code.h"
#include "platform/json/json.h"

namespace qel {
namespace {

using platform::json::Json;

struct Target {
    std::string_view name;
    int64_t defaultPort;
    std::string_view path;
    bool retryIfConfigFails;
};

// The port is only a default that a setting can replace, while the path and the retry flag are
// fixed. Paths have no trailing slash because "/ServiceConfig" is appended later.
constexpr Target kTargets[] = {
    {"Hot", 10211, "/hot/balance", true},
    {"Localhost", 15015, "", true},
    {"Qa", 10221, "/rc/balance", false},
    {"Public", 17115, "", true},
};

const Target& FindTarget(std::string_view name) {
    // An empty name selects "Hot"; other names must match exactly, case included, so "hot" is
    // refused.
    const std::string_view key = name.empty() ? "Hot" : name;
    for (const Target& target : kTargets) {
        if (target.name == key) return target;
    }
    throw ArgumentError("Illegal argument name=" + std::string(name), "name");
}

std::string LoadBalanceUrlOf(const Target& target, const platform::Config& config) {
    const std::string prefix = std::string(ServerEndPointData::SettingSection) + "." + std::string(target.name);
    const auto host = config.GetString(prefix + ".host");
    // A slash, "@", "?" or space in the host would change the structure of the URL built below, so
    // only host characters, a colon and brackets pass.
    const bool plain =
        host && !host->empty() && std::all_of(host->begin(), host->end(), [](unsigned char c) {
            return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
        });
    if (!plain) throw InvalidOperationError("ServerEndPointData: the setting " + prefix + ".host is not a host name");
    const int64_t port = config.GetInt(prefix + ".port", target.defaultPort);
    if (port < 1 || port > 65535)
        throw InvalidOperationError("ServerEndPointData: the setting " + prefix + ".port is not a port");
    return "http://" + *host + ":" + std::to_string(port) + std::string(target.path);
}

// The messages say what was wrong, never what the text held.
Json ParseObject(std::string_view text, std::string_view what) {
    Json json;
    try {
        json = platform::json::Parse(text);
    } catch (const std::exception&) {
        throw FormatError(std::string(what) + " is not JSON");
    }
    // Arrays and bare values are valid JSON too, but the callers look up members by name and need
    // an object.
    if (!json.is_object()) throw FormatError(std::string(what) + " is not a JSON object");
    return json;
}

// The result refers into the given object, so it must not outlive it.
const Json& Require(const Json& object, std::string_view member) {
    const auto found = object.find(member);
    if (found == object.end()) throw KeyNotFoundError("the configuration has no \"" + std::string(member) + "\"");
    return *found;
}

bool IsHttpUrl(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string lower(url.substr(0, scheme));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "http" && lower != "https") return false;
    const std::string_view rest = url.substr(scheme + 3);
    const auto hostEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, hostEnd);
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    // Spaces and control characters are refused anywhere in the URL, not just in the host.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

std::string RequireUrl(const Json& object, std::string_view member) {
    const Json& value = Require(object, member);
    if (!value.is_string()) throw FormatError("the configuration's \"" + std::string(member) + "\" is not a text");
    const auto& url = value.get_ref<const std::string&>();
    if (!IsHttpUrl(url)) {
        throw FormatError("the configuration's \"" + std::string(member) + "\" is not an http or https URL");
    }
    return url;
}

int32_t RequireInt32(const Json& object, std::string_view member) {
    const Json& value = Require(object, member);
    if (!value.is_number_integer()) {
        throw FormatError("the configuration's \"" + std::string(member) + "\" is not a whole number");
    }
    // Unsigned values are compared as uint64_t first, since one above the int64_t range would not
    // survive the signed read. 3000000000 exceeds 2147483647 and overflows; -5 takes the signed
    // branch and passes.
    if (value.is_number_unsigned() ? value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                   : (value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                      value.get<int64_t>() > std::numeric_limits<int32_t>::max())) {
        throw OverflowError("the configuration's \"" + std::string(member) + "\" is out of range");
    }
    return static_cast<int32_t>(value.get<int64_t>());
}

}  // namespace

ServerEndPointData::ServerEndPointData(bool allowElevation, std::string_view name, int32_t timeout)
    : ServerEndPointData(allowElevation, name, timeout, platform::Config::Current()) {}

ServerEndPointData::ServerEndPointData(bool allowElevation, std::string_view name, int32_t timeout,
                                       const platform::Config& config)
    : _logger(LogManager::GetLogger("ServerEndPointData")), _encryptor(config), _timeout(timeout) {
    const Target& target = FindTarget(name);
    _name = std::string(target.name);
    _loadBalanceUrl = LoadBalanceUrlOf(target, config);
    // Elevation needs both the "Public" target and the caller's consent; for other targets the
    // argument has no effect.
    _isAbleToElevate = target.name == "Public" && allowElevation;
    _retryIfConfigFails = target.retryIfConfigFails;
}

platform::Task<void> ServerEndPointData::ProcessLoadServiceConfig(CompletedCallback onCompleted) {
    co_await ProcessLoadServiceConfig(std::move(onCompleted), platform::HttpClient::Current());
}

// Members are read and written after the wait, so this object must stay alive until the task ends.
platform::Task<void> ServerEndPointData::ProcessLoadServiceConfig(CompletedCallback onCompleted,
                                                                  platform::HttpClient& client) {
    platform::HttpRequest request = platform::HttpRequest::Get(_loadBalanceUrl + "/ServiceConfig");
    // A timeout of zero or less leaves the request's own setting untouched.
    if (_timeout > 0) request.WithTimeout(_timeout);
    const platform::HttpResponse response = co_await client.Fetch(std::move(request));
    // A status of 300 or more counts as a failed fetch, so a redirect answer is never parsed as a
    // configuration.
    if (!response.Succeeded() || response.status >= 300) {
        if (onCompleted) onCompleted(false, Nls::Str(Vrel::PellanSupport::GameCommon::Data::ResultCode::LoginFail));
        co_return;
    }

    bool success = false;
    try {
        ApplyServiceConfig(response.body);
        success = true;
    } catch (const std::exception& e) {
        LogExtensions::GameErrorFormat(*_logger, "ProcessLoadDrevanServiceConfig", "Exception.", "Exception={0}",
                                       std::string(e.what()));
    }
    // Called outside the try block, so an exception thrown by the callback is not mistaken for a
    // bad configuration and does not cause a second call.
    if (onCompleted) onCompleted(success, std::nullopt);
}

void ServerEndPointData::ApplyServiceConfig(const std::string& body) {
    const Json answer = ParseObject(body, "the answer");
    // A missing member is not refused here: the empty optional goes to Decrypt, and an empty
    // result is refused below with one message for both cases.
    std::optional<std::string> cipher;
    if (const auto found = answer.find("connectionconfig"); found != answer.end()) {
        if (!found->is_string()) throw FormatError("the answer's \"connectionconfig\" is not a text");
        cipher = found->get<std::string>();
    }
    const std::optional<std::string> plain = _encryptor.Decrypt(cipher);
    if (!plain) throw FormatError("the connection configuration is missing or does not decrypt");
    const Json config = ParseObject(*plain, "the connection configuration");

    // Each member is checked and stored in turn, so the order decides what a failure leaves
    // behind: a bad "gatewayurl" comes after the report and guest URLs are replaced, but before
    // the asset URL and versions are touched.
    _reportUrl = RequireUrl(config, "reporturl");
    _guestAuthUrl = RequireUrl(config, "guestauthurl");
    _gatewayUrl = RequireUrl(config, "gatewayurl");
    _assetBundleUrl = RequireUrl(config, "assetbundleurl");
    _requiredAppVersionMin = RequireInt32(config, "appversionmin");
    _requiredAppVersionMax = RequireInt32(config, "appversionmax");
    // Optional: without it the flag keeps its present value, which is false until a configuration
    // sets it.
    if (const auto downtime = config.find("downtime"); downtime != config.end()) {
        if (!downtime->is_boolean()) throw FormatError("the configuration's \"downtime\" is not true or false");
        _isMaintenance = downtime->get<bool>();
    }
}

}  // namespace qel
