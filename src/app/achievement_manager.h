#pragma once

// Turns four game situations (a new adventure, a play-log grade, stage-event flags gained,
// an adventure cleared) into achievement ids and reports each through the controller.
//
//   AchievementManager::NotiInfo_StartGame info(ClassType::Warrior);
//   G::AchievementManager()->Notify(info);
//
// Held by the hub (G::AchievementManager); the title readies it after login (Init). Main
// thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/achievement_controller.h"
#include "base/ordered_dictionary.h"
#include "core/i_log.h"
#include "data/class_type.h"
#include "data/pellan_support/difficulty.h"
#include "data/pellan_support/log_point_grade.h"
#include "data/user_stage_event_flag.h"
#include "platform/ui/component.h"

namespace qel {

class AchievementManager final : public platform::ui::Component {
  public:
    using ClassType = GameCommon::Data::ClassType;
    using LogPointTier = Vrel::PellanSupport::GameCommon::Data::LogPointTier;
    using DifficultyKind = Vrel::PellanSupport::GameCommon::Data::Difficulty::Kind;

    enum class Situation : int32_t { None = 0, StartGame = 1, GetGrade = 2, GainFlag = 3, GameClear = 4 };

    struct NotiInfo {
        explicit NotiInfo(Situation s) : situation(s) {}
        virtual ~NotiInfo() = default;
        Situation situation;
    };
    struct NotiInfo_StartGame final : NotiInfo {
        explicit NotiInfo_StartGame(ClassType c) : NotiInfo(Situation::StartGame), charClass(c) {}
        ClassType charClass;
    };
    struct NotiInfo_GetGrade final : NotiInfo {
        explicit NotiInfo_GetGrade(LogPointTier t) : NotiInfo(Situation::GetGrade), tier(t) {}
        LogPointTier tier;
    };
    struct NotiInfo_GainFlag final : NotiInfo {
        NotiInfo_GainFlag() : NotiInfo(Situation::GainFlag) {}
        OrderedDictionary<int32_t, int32_t> flags;
    };
    struct NotiInfo_GameClear final : NotiInfo {
        NotiInfo_GameClear() : NotiInfo(Situation::GameClear) {}
        ClassType charClass = ClassType{};
        int32_t scenarioID = -1;
        DifficultyKind difficulty = DifficultyKind::None;
        OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag> flags;
    };

    // services: the current game services when null.
    explicit AchievementManager(platform::services::GameServices* services = nullptr);
    ~AchievementManager() override;

    void Init() { _controller.Init(); }
    bool ShowAchievementDialog() { return _controller.ShowAchievement(); }
    void Notify(const NotiInfo& info);
    void LogAchievement(int32_t id, AchievementController::Callback callback);
    void ReportError(bool ok);
    AchievementController& Controller() { return _controller; }

    // The fixed ids; -1 means none.
    static int32_t NewAdventureId(ClassType charClass);
    static int32_t FirstClearId(ClassType charClass);
    static int32_t SecondClearId(ClassType charClass);
    static std::vector<int32_t> GradeIds(LogPointTier tier);
    static int32_t FlagId(int32_t flagId);
    static int32_t ClearId(int32_t scenarioId, DifficultyKind difficulty);

  private:
    AchievementController _controller;
    std::shared_ptr<ILog> _logger;
};

}  // namespace qel
