#pragma once

// The server end points, chosen by name, and the service configuration loaded from their load balancer.
//
//   name         load balancer                          elevates          retries a failed load
//   "Hot"        http://{host}:10211/hot/balance        no                yes    (also "" )
//   "Localhost"  http://127.0.0.1:15015                 no                yes
//   "Qa"         http://{host}:10221/rc/balance         no                no
//   "Public"     http://{host}:17115                    allowElevation    yes
//
// Hosts and ports are settings ("serverEndPoints.<name>.host" / ".port" in config/qel.json); scheme and
// paths are fixed. The configuration is "GET {load balancer}/ServiceConfig", a JSON object whose
// "connectionconfig" is AES cipher text (the pass phrase is the setting of
// LoadBalanceControllerEncryptor) of a JSON object with "reporturl", "guestauthurl", "gatewayurl",
// "assetbundleurl" (http or https URLs only), "appversionmin", "appversionmax" and an optional
// "downtime".
//
//   auto endPoint = std::make_shared<ServerEndPointData>(/*allowElevation=*/true, "Public", 10);
//   co_await endPoint->ProcessLoadServiceConfig([&](bool ok, std::optional<std::string> error) { ... });

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/i_log.h"
#include "core/load_balance_controller_encryptor.h"
#include "platform/config.h"
#include "platform/http/http_client.h"
#include "platform/task/task.h"
#include "protocol/i_service_end_point.h"

namespace qel {

class ServerEndPointData final : public IServiceEndPoint {
  public:
    using LoadBalanceControllerEncryptor = qel::LoadBalanceControllerEncryptor;
    // (true, none) when loaded; (false, the localised LoginFail text) when the load balancer could not
    // be reached; (false, none) for a configuration that does not hold what it must.
    using CompletedCallback = std::function<void(bool success, std::optional<std::string> errorText)>;

    static constexpr std::string_view SettingSection = "serverEndPoints";

    // ArgumentError "Illegal argument name=" + name for another name; InvalidOperationError when the
    // end point's host setting is missing or its port setting is not a port.
    ServerEndPointData(bool allowElevation, std::string_view name, int32_t timeout);
    ServerEndPointData(bool allowElevation, std::string_view name, int32_t timeout, const platform::Config& config);

    // Calls onCompleted exactly once. Members filled before a failure keep their new values.
    platform::Task<void> ProcessLoadServiceConfig(CompletedCallback onCompleted);
    platform::Task<void> ProcessLoadServiceConfig(CompletedCallback onCompleted, platform::HttpClient& client);

    const std::string& Name() const override { return _name; }
    const std::string& LoadBalanceUrl() const override { return _loadBalanceUrl; }
    const std::optional<std::string>& ReportUrl() const override { return _reportUrl; }
    const std::optional<std::string>& GuestAuthUrl() const override { return _guestAuthUrl; }
    const std::optional<std::string>& GatewayUrl() const override { return _gatewayUrl; }
    const std::optional<std::string>& AssetBundleUrl() const override { return _assetBundleUrl; }
    int32_t RequiredAppVersionMin() const override { return _requiredAppVersionMin; }
    int32_t RequiredAppVersionMax() const override { return _requiredAppVersionMax; }
    bool IsMaintenance() const override { return _isMaintenance; }
    bool IsAbleToElevate() const override { return _isAbleToElevate; }
    bool RetryIfConfigFails() const override { return _retryIfConfigFails; }

    int32_t Timeout() const { return _timeout; }

    // Takes the end points and version range from a service configuration answer; an answer that
    // does not hold one raises (FormatError or a JSON error), keeping the members read before.
    void ApplyServiceConfig(const std::string& body);

  private:
    std::shared_ptr<ILog> _logger;
    LoadBalanceControllerEncryptor _encryptor;
    std::string _name;
    std::string _loadBalanceUrl;
    std::optional<std::string> _reportUrl;
    std::optional<std::string> _guestAuthUrl;
    std::optional<std::string> _gatewayUrl;
    std::optional<std::string> _assetBundleUrl;
    int32_t _requiredAppVersionMin = 0;
    int32_t _requiredAppVersionMax = 0;
    bool _isMaintenance = false;
    bool _isAbleToElevate = false;
    bool _retryIfConfigFails = false;
    int32_t _timeout = 0;
};

}  // namespace qel
