/*
 * Translates game situations into fixed achievement ids and hands them to the controller. Notify
 * picks the branch by the situation tag, the static id functions map its data to ids with -1 for
 * no match, and LogAchievement sends the real ids on. Branches that can report several ids fold
 * the results into one shared flag, so a problem is logged once. The reports run as tasks of this
 * component and end with it.
 */
#include "app/achievement_manager.h"

#include <memory>

#include "app/g.h"
#include "core/log_manager.h"

namespace qel {

namespace {

using ClassType = AchievementManager::ClassType;
using DifficultyKind = AchievementManager::DifficultyKind;

// The class's ids, in ClassType order from Warrior (1) to Automata (12).
constexpr int32_t kNewAdventure[] = {2040101, 2040102, 2040104, 2040105, 2040103, 2040106,
                                     2040107, 2040108, 2040109, 2040110, 2040111, 2040112};

// Only the last digits of the new-adventure id are reused. Class value 3 reads 2040104, an offset
// of 4, so base 2040500 gives 2040504. The table is not in numeric order, so adding the class
// value to the base directly would pick wrong ids.
int32_t ByClass(ClassType charClass, int32_t base) {
    const int32_t index = static_cast<int32_t>(charClass);
    if (index < 1 || index > 12) return -1;
    // The clear ids follow the order of the new-adventure ids: Hunter 2, Assassin 3, Wizard 4.
    return base + (kNewAdventure[index - 1] - 2040100);
}

// A range test, which relies on the enum keeping its difficulties in ascending order from Hard to
// End.
bool IsHardToEnd(DifficultyKind difficulty) {
    return difficulty >= DifficultyKind::Hard && difficulty <= DifficultyKind::End;
}

// One reward rule: holding at least amount of the flag at a clear earns the achievement.
struct FlagThreshold {
    int32_t flag;
    int32_t amount;
    int32_t achievement;
};
// For example, holding 5 of flag 1070005 earns nothing, while 6 or more earns 2040701.
constexpr FlagThreshold kClearFlags[] = {
    {1070004, 2, 2040705}, {1070005, 6, 2040701}, {1070006, 6, 2040703}, {1070007, 6, 2040704}, {1070008, 6, 2040702},
};

}  // namespace

AchievementManager::AchievementManager(platform::services::GameServices* services)
    : _controller(*this, services), _logger(LogManager::GetLogger("Achievement")) {
    G::SetAchievementManager(this);
}

AchievementManager::~AchievementManager() {
    // Must come first: running reports use the controller and the logger, which are destroyed
    // right after this body.
    StopAllTasks();
    // The hub is cleared only while it still points here, so destroying an old manager does not
    // unregister a newer one.
    if (G::AchievementManager() == this) G::SetAchievementManager(nullptr);
}

int32_t AchievementManager::NewAdventureId(ClassType charClass) {
    const int32_t index = static_cast<int32_t>(charClass);
    return index >= 1 && index <= 12 ? kNewAdventure[index - 1] : -1;
}

int32_t AchievementManager::FirstClearId(ClassType charClass) {
    return ByClass(charClass, 2040500);
}

int32_t AchievementManager::SecondClearId(ClassType charClass) {
    return ByClass(charClass, 2040600);
}

// The list is cumulative: within the accepted range, a tier of value 4 gives 2040401, 2040402 and
// 2040403, so the ids of lower tiers are sent again with it. Outside Silver to GrandMaster it is
// empty.
std::vector<int32_t> AchievementManager::GradeIds(LogPointTier tier) {
    std::vector<int32_t> ids;
    const int32_t value = static_cast<int32_t>(tier);
    if (value < static_cast<int32_t>(LogPointTier::Silver) || value > static_cast<int32_t>(LogPointTier::GrandMaster))
        return ids;
    for (int32_t id = 2040401; id <= 2040400 + (value - 1); ++id) ids.push_back(id);
    return ids;
}

int32_t AchievementManager::FlagId(int32_t flagId) {
    switch (flagId) {
        case 1070001: return 2040207;
        case 1070002: return 2040206;
        case 1070009: return 2040201;
        case 1070010: return 2040202;
        case 1070011: return 2040203;
        case 1070012: return 2040204;
        case 1070013: return 2040205;
        case 1070016: return 2040211;
        case 1070017: return 2040212;
        case 1070018: return 2040213;
        default: return -1;
    }
}

// The two scenarios use id blocks ten apart: an accepted difficulty of value 3 gives 2040302 for
// the first and 2040312 for the second. Changing the enum's values would shift these ids.
int32_t AchievementManager::ClearId(int32_t scenarioId, DifficultyKind difficulty) {
    if (!IsHardToEnd(difficulty)) return -1;
    const int32_t value = static_cast<int32_t>(difficulty);
    if (scenarioId == 1080001) return 2040299 + value;
    if (scenarioId == 1080002) return 2040309 + value;
    return -1;
}

void AchievementManager::ReportError(bool ok) {
    if (!ok) _logger->Trace("업적 전달에 문제 발생. 플랫폼까지 전달되지 못함");
}

// An id of -1 means there was nothing to earn, which is reported as success so that it does not
// spoil a combined result.
void AchievementManager::LogAchievement(int32_t id, AchievementController::Callback callback) {
    if (id == -1) {
        _logger->Trace("아무 업적도 달성하지 못함");
        if (callback) callback(true);
        return;
    }
    _controller.SendAchievement(id, std::move(callback));
}

// The casts trust the situation tag, so it must match the real type of info. The constructors of
// the NotiInfo types set it; changing it afterwards would make a cast invalid.
void AchievementManager::Notify(const NotiInfo& info) {
    AchievementController::Callback report = [this](bool ok) { ReportError(ok); };
    switch (info.situation) {
        case Situation::StartGame: {
            const auto& start = static_cast<const NotiInfo_StartGame&>(info);
            LogAchievement(NewAdventureId(start.charClass), report);
            return;
        }
        case Situation::GetGrade: {
            const auto& grade = static_cast<const NotiInfo_GetGrade&>(info);
            // Only failures that happen at once (not ready, no such row) reach the fold.
            auto all = std::make_shared<bool>(true);
            for (int32_t id : GradeIds(grade.tier)) {
                // The flag is on the heap because an answer may arrive frames after Notify has
                // returned.
                LogAchievement(id, [all](bool ok) { *all = *all && ok; });
            }
            ReportError(*all);
            return;
        }
        case Situation::GainFlag: {
            const auto& gain = static_cast<const NotiInfo_GainFlag&>(info);
            int32_t chosen = -1;
            for (const auto& [flag, count] : gain.flags) {
                if (const int32_t id = FlagId(flag); id != -1) chosen = id;
            }
            LogAchievement(chosen, report);
            return;
        }
        case Situation::GameClear: {
            const auto& clear = static_cast<const NotiInfo_GameClear&>(info);
            auto all = std::make_shared<bool>(true);
            auto fold = [all](bool ok) { *all = *all && ok; };
            LogAchievement(ClearId(clear.scenarioID, clear.difficulty), fold);
            const int32_t difficulty = static_cast<int32_t>(clear.difficulty);
            const int32_t charClass = static_cast<int32_t>(clear.charClass);
            // Class-specific clears are earned in this scenario only; the flag rewards further
            // down apply to any scenario.
            if (clear.scenarioID == 1080001) {
                if (IsHardToEnd(clear.difficulty)) {
                    const int32_t id = FirstClearId(clear.charClass);
                    _logger->TraceFormat("난이도={0}, 캐릭터 타입={1} 조건 만족. 1차 업적:{2}", difficulty, charClass, id);
                    LogAchievement(id, fold);
                }
                // Checked separately from the range above, so a difficulty within both sends the
                // first and the second clear id.
                if (clear.difficulty >= DifficultyKind::Impossible && clear.difficulty <= DifficultyKind::End) {
                    const int32_t id = SecondClearId(clear.charClass);
                    _logger->TraceFormat("난이도={0}, 캐릭터 타입={1} 조건 만족. 2차 업적:{2}", difficulty, charClass, id);
                    LogAchievement(id, fold);
                }
            }
            if (IsHardToEnd(clear.difficulty)) {
                _logger->TraceFormat("난이도={0}, 플래그 종류={1}", difficulty, static_cast<int32_t>(clear.flags.Count()));
                for (const auto& [flag, held] : clear.flags) {
                    _logger->TraceFormat("플래그={0}, 보유 수량={1}", flag, held.Amount);
                    // The whole table is scanned for each held flag; flags without an entry earn
                    // nothing.
                    for (const auto& threshold : kClearFlags) {
                        if (threshold.flag == flag && held.Amount >= threshold.amount)
                            LogAchievement(threshold.achievement, fold);
                    }
                }
            }
            ReportError(*all);
            return;
        }
        case Situation::None:
        default:
            return;
    }
}

}  // namespace qel
