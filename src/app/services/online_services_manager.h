#pragma once

// Initialises the platform's online-services runtime once, when the component is created, and
// tells whether that worked. The store's billing service waits for it. Nothing retries a failed
// initialisation: the store then stays unconnected until the game is started again.

#include <memory>

#include "core/i_log.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"

namespace qel {

class IOnlineServicesState {
  public:
    virtual ~IOnlineServicesState() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool IsInitFailed() const = 0;
};

class OnlineServicesManager final : public platform::ui::Component, public IOnlineServicesState {
  public:
    static constexpr std::string_view EnvironmentName = "production";

    OnlineServicesManager();
    ~OnlineServicesManager() override;

    bool IsInitialized() const override { return _isInitialized; }
    bool IsInitFailed() const override { return _isInitFailed; }

    platform::Task<void> Init();

  protected:
    void OnCreate() override;

  private:
    platform::Task<void> Start();

    bool _isInitialized = false;
    bool _isInitFailed = false;
    bool _started = false;
    std::shared_ptr<ILog> _logger;
};

}  // namespace qel
