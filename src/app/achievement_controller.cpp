/*
 * Checks whether an achievement can be reported, sends it to the platform services and waits frame
 * by frame for the answer. Init decides readiness, and both the panel and the reports refuse to
 * work until it has succeeded. A report that passes the checks runs as a task of the owner, so its
 * result can reach the callback long after SendAchievement has returned.
 */
#include "app/achievement_controller.h"

#include "core/log_manager.h"
#include "data/achievement.h"
#include "platform/device/device.h"
#include "platform/services/game_services.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"
#include "platform/ui/blocker.h"
#include "platform/ui/button.h"
#include "platform/ui/node.h"
#include "platform/ui/panel.h"
#include "platform/ui/scene.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"

namespace qel {

namespace {

// Closes the achievement panel on the back key.
class AchievementPanelInput final : public platform::ui::Component, public platform::ui::BackReceiver {
  public:
    bool OnBack() override {
        GetNode().Destroy();
        return true;
    }
};

// An empty result marks a platform without a social service, which makes SendAchievement refuse.
// The name is used for log texts only.
std::string PlatformNameOf(std::string_view platform) {
    if (platform == "Android") return "구글";
    if (platform == "IPhonePlayer") return "애플";
    return {};
}

}  // namespace

AchievementController::AchievementController(platform::TaskOwner& owner, platform::services::GameServices* services)
    : _owner(owner), _services(services), _logger(LogManager::GetLogger("AchievementController")) {}

// Without services given at construction, the current ones are looked up on each call instead of
// being kept.
platform::services::GameServices& AchievementController::Services() const {
    return _services != nullptr ? *_services : platform::services::GameServices::Current();
}

// Nothing clears the ready flag again. A call made before sign-in leaves it false, so Init must be
// called again once the player is signed in.
void AchievementController::Init() {
    if (platform::Device::Current().PlatformName() != "Android") return;
    if (Services().IsAuthenticated()) {
        _isReady = true;
    } else {
        _logger->Trace("업적 컨트롤러 구글 소셜 서비스 초기화 실패. 플랫폼 auth = false");
    }
}

bool AchievementController::ShowAchievement(platform::ui::Scene* scene) {
    if (!_isReady) {
        _logger->Trace("업적 플랫폼 준비되지 않은 상태에서 api 호출");
        return false;
    }
    const std::string& platform = platform::Device::Current().PlatformName();
    if (platform != "Android" && platform != "IPhonePlayer") return false;
    namespace ui = platform::ui;
    ui::Node& panel = ui::Node::CreateRoot("AchievementPanel", scene != nullptr ? *scene : ui::Scene::Current());
    ui::TemplateBuilder root(panel);
    root.AsPanel();
    root.Add<AchievementPanelInput>();
    root.AddTitle("Title", "업적");
    ui::TemplateBuilder list = root.AddList("List");
    const auto reported = Services().ReportedAchievements();
    if (reported.empty()) list.AddText("Empty", "달성한 업적이 없습니다.");
    for (size_t i = 0; i < reported.size(); ++i) {
        // The cast drops the fraction, so a progress of 99.9 is shown as 99%.
        list.AddText("Item" + std::to_string(i), reported[i].id + "  " +
                                                     std::to_string(static_cast<int>(reported[i].progress)) + "%  " +
                                                     reported[i].time);
    }
    ui::Node* node = &panel;
    root.AddButton("Close", "닫기", {platform::ui::Button::kEnterKey}).AddClickListener([node] { node->Destroy(); });
    return true;
}

// The checks run in order: table row, readiness, platform id, platform name. A failed check calls
// the callback before this method returns, which the manager relies on when it combines several
// results.
void AchievementController::SendAchievement(int32_t id, Callback callback) {
    const auto& table = GameCommon::Data::Achievement::Table();
    // A table that is not loaded is treated like an unknown id.
    const auto row = table ? table->TryGet(id) : nullptr;
    if (!row) {
        _logger->TraceFormat("업적 테이블에 없는 {0} 업적을 사용", id);
        if (callback) callback(false);
        return;
    }
    _logger->TraceFormat("업적 달성함 : id = {0} {1}", id, row->Name);
    if (!_isReady) {
        _logger->Trace("업적 플랫폼 준비되지 않음");
        if (callback) callback(false);
        return;
    }
    if (!row->HasPlatformAchievementId) {
        _logger->Trace("플랫폼 업적 아이디가 정의되지 않음");
        if (callback) callback(false);
        return;
    }
    std::string platformName = PlatformNameOf(platform::Device::Current().PlatformName());
    if (platformName.empty()) {
        _logger->Trace("정의되지 않은 플랫폼 사용");
        if (callback) callback(false);
        return;
    }
    // The strings and the callback are handed over by value, so the task owns them and does not
    // depend on the table row or the caller's variables.
    platform::StartTask(_owner, SendToPlatform(id, row->PlatformAchievementId.value_or(std::string()),
                                               std::move(platformName), std::move(callback)));
}

platform::Task<void> AchievementController::SendToPlatform(int32_t id, std::string platformAchievementId,
                                                           std::string platformName, Callback callback) {
    _logger->TraceFormat("{0}에 던지기 시작 {1} gid = {2}", platformName, id, platformAchievementId);
    // The platform may answer after the time limit or after the task was stopped. The answer and
    // the logger are therefore shared with the handler, which does not capture this and so never
    // touches a controller that is gone.
    auto answer = std::make_shared<std::optional<bool>>();
    std::shared_ptr<ILog> logger = _logger;
    Services().ReportProgress(platformAchievementId, Progress,
                              [answer, logger, platformName, id, platformAchievementId](bool ok) {
                                  if (ok) {
                                      logger->TraceFormat("[성공] 업적 {0} 소셜에 전달됨 = {1} gid = {2}", platformName, id,
                                                          platformAchievementId);
                                  } else {
                                      logger->TraceFormat("[실패] {0} 소셜 업적 전달 실패함 = {1} gid = {2}", platformName,
                                                          id, platformAchievementId);
                                  }
                                  *answer = ok;
                              });
    platform::FrameLoop& loop = platform::FrameLoop::Current();
    const double start = loop.RealTime();
    const double limit = Services().TimeoutSeconds();
    // The answer is tested before the first wait, so one given inside ReportProgress costs no
    // frame. With a start at 100 and a limit of 5 seconds, the first check at 105 or later gives
    // up.
    while (!answer->has_value()) {
        if (loop.RealTime() - start >= limit) {
            _logger->WarnFormat("AchievementController: the platform did not answer for {0} in time", id);
            *answer = false;
            break;
        }
        co_await platform::NextFrame();
    }
    _logger->TraceFormat("{0} 던지기 작업 종료 {1} gid = {2}", platformName, id, platformAchievementId);
    // Reached once per finished report. If the owner stops the task during the wait, the callback
    // is not called at all.
    if (callback) callback(**answer);
}

}  // namespace qel
