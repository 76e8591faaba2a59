#pragma once

// A frame loop, an HTTP client on it, a task owner and a loopback gateway: what a transport test runs on.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "loopback_gateway.h"
#include "platform/http/http_client.h"
#include "platform/task/frame_loop.h"
#include "platform/task/task_owner.h"
#include "protocol/i_service_end_point.h"

namespace qel::test {

class FakeEndPoint final : public IServiceEndPoint {
  public:
    std::string name = "Localhost";
    std::string loadBalanceUrl;
    std::optional<std::string> reportUrl, guestAuthUrl, gatewayUrl, assetBundleUrl;

    const std::string& Name() const override { return name; }
    const std::string& LoadBalanceUrl() const override { return loadBalanceUrl; }
    const std::optional<std::string>& ReportUrl() const override { return reportUrl; }
    const std::optional<std::string>& GuestAuthUrl() const override { return guestAuthUrl; }
    const std::optional<std::string>& GatewayUrl() const override { return gatewayUrl; }
    const std::optional<std::string>& AssetBundleUrl() const override { return assetBundleUrl; }
    int32_t RequiredAppVersionMin() const override { return 0; }
    int32_t RequiredAppVersionMax() const override { return 0; }
    bool IsMaintenance() const override { return false; }
    bool IsAbleToElevate() const override { return false; }
    bool RetryIfConfigFails() const override { return true; }
};

class TransportFixture {
  protected:
    TransportFixture() : scope(loop), clientScope(client) {}
    ~TransportFixture() { owner.StopAllTasks(); }

    // Runs frames until done holds; the frames wait for the peer's sockets instead of spinning.
    bool Pump(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            client.WaitForActivity(0.05);
            loop.Tick(1.0 / 60, 1.0 / 60);
        }
        return done();
    }

    // The peer goes last, after the client has closed the connections it keeps alive.
    LoopbackGateway gateway;
    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope;
    platform::HttpClient client{loop};
    platform::HttpClient::Scope clientScope;
    platform::TaskOwner owner;
};

}  // namespace qel::test
