#pragma once

// One deployment of the game server as the client knows it: its load balancer, and what the service
// configuration loaded from there says (absent addresses and zero bounds before it is loaded).

#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class IServiceEndPoint {
  public:
    virtual ~IServiceEndPoint() = default;

    virtual const std::string& Name() const = 0;
    virtual const std::string& LoadBalanceUrl() const = 0;
    virtual const std::optional<std::string>& ReportUrl() const = 0;
    virtual const std::optional<std::string>& GuestAuthUrl() const = 0;
    virtual const std::optional<std::string>& GatewayUrl() const = 0;
    virtual const std::optional<std::string>& AssetBundleUrl() const = 0;
    virtual int32_t RequiredAppVersionMin() const = 0;
    virtual int32_t RequiredAppVersionMax() const = 0;
    virtual bool IsMaintenance() const = 0;
    virtual bool IsAbleToElevate() const = 0;
    virtual bool RetryIfConfigFails() const = 0;
};

}  // namespace qel
