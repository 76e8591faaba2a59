#pragma once

// The bridge from the achievement manager to the platform game services: it reports one
// achievement id of the Achievement table at a time as fully unlocked (progress 100), and
// works only on Android and only when the player is signed in to the services (Init, after
// login). Every failure ends in the callback with false and a trace; nothing reaches the
// player. Each wait for the platform's answer ends after the services' time limit as a
// failure. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/i_log.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"

namespace qel::platform::services {
class GameServices;
}
namespace qel::platform::ui {
class Scene;
}

namespace qel {

class AchievementController {
  public:
    using Callback = std::function<void(bool ok)>;
    static constexpr double Progress = 100;

    // owner runs the reports; services: the current ones when null. Both outlive the controller.
    explicit AchievementController(platform::TaskOwner& owner, platform::services::GameServices* services = nullptr);

    void Init();
    bool IsReady() const { return _isReady; }
    // The achievement panel over the scene (the current one when null); false when it cannot.
    bool ShowAchievement(platform::ui::Scene* scene = nullptr);
    void SendAchievement(int32_t id, Callback callback);
    platform::Task<void> SendToPlatform(int32_t id, std::string platformAchievementId, std::string platformName,
                                        Callback callback);

  private:
    platform::services::GameServices& Services() const;

    platform::TaskOwner& _owner;
    platform::services::GameServices* _services;
    bool _isReady = false;
    std::shared_ptr<ILog> _logger;
};

}  // namespace qel
