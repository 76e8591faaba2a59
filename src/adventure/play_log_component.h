#pragma once

// The play-log rules: how the end of a run becomes a play log in the run's log copy of the account,
// and the texts and grades shown about it. Class-level rules; the only state is the hook through which
// a reached grade is reported to the achievements.
//
//   bool recorded = PlayLogComponent::LogFinalEvent(gameOver.get(), *context);   // null event: a give-up
//   std::string line = PlayLogComponent::GetPointString(eventId, difficulty.get(), run.LoadCount);
//   LogPointGrade grade = PlayLogComponent::CalculateGradeByPoint(mean);
//
// Every point shown or recorded is the same number: the base points of the event after its
// replacement (missing or negative counts as 0), plus the difficulty's ExtraPoint when above 0. Grades
// are found by walking GradePointMap in the order the data stored it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "adventure/game_context.h"
#include "data/i_scenario.h"
#include "data/pellan_support/i_difficulty_spec.h"
#include "data/pellan_support/log_point_grade.h"
#include "data/stage_event.h"
#include "userdata/i_user_context.h"

namespace qel::Vrel::Game {

class PlayLogComponent {
  public:
    using LogPointGrade = PellanSupport::GameCommon::Data::LogPointGrade;
    using LogPointTier = PellanSupport::GameCommon::Data::LogPointTier;
    using IDifficultySpec = PellanSupport::GameCommon::Data::IDifficultySpec;
    using IUserContext = PellanSupport::GameCommon::Model::IUserContext;
    // The achievement manager's GetGrade notice with the tier reached.
    using GradeNotifier = std::function<void(LogPointTier tier)>;

    // Logs a scenario needs, of qualifying characters, before it has a mean and a grade.
    static constexpr int32_t kLeastLogCount = 10;

    PlayLogComponent() = delete;

    // Null reports nothing. A notifier that throws is logged; the record stands.
    static void SetGradeNotifier(GradeNotifier notifier);

    // Records ev (a game-over or game-clear event), or the act's give-up event when ev is null, into the
    // run's LogUc; true when a log was recorded. Nothing is recorded for a difficulty that is not
    // recorded (or missing), for any other event type, for a give-up in an act without a give-up event,
    // or for a run without its state or log copy.
    static bool LogFinalEvent(const GameCommon::Data::StageEvent* ev, GameContext& context);

    // EventIdSettingByGiveupAct[act], or -1.
    static int32_t CalculateEventIDbyAct(int32_t act);
    // difficulty may be null (no bonus).
    static int32_t CalculateLogPoint(int32_t eventId, const IDifficultySpec* difficulty);
    static int32_t CalculateBaseLogPointByEventID(int32_t eventId);

    // The green record line of the points, with "(로드 없이 완료!)" for a run never resumed
    // (loadcount <= 0) and the base and difficulty parts when the difficulty gives a bonus.
    static std::string GetPointString(int32_t eventId, const IDifficultySpec* difficulty, int32_t loadcount);
    // The green record line of the fate experience gained since (fateLevelBefore, fateExpBefore) by the
    // account the keeper holds (G::RemoteKeeper); empty when nothing was gained.
    static std::string GetFateLevelString(int32_t fateLevelBefore, int32_t fateExpBefore);
    // The same against the given account; null gives the empty text.
    static std::string GetFateLevelString(const IUserContext* account, int32_t fateLevelBefore, int32_t fateExpBefore);

    // The account owns the character, or it is the given scenario's own character.
    static bool CheckIfValidPlayLog(const IUserContext& logUc, const GameCommon::Data::IScenario* scenario,
                                    int32_t characterTableId);

    // The value of the last entry passed before the first key above point; {None, -1} when the first
    // key is already above it or the map is empty.
    static LogPointGrade CalculateGradeByPoint(int32_t point);
    // The first entry whose key is above point, else the entry with the highest key; (-1, {None, -1})
    // for an empty map, whose grade then reads "?".
    static std::pair<int32_t, LogPointGrade> CalculateNextGradeByPoint(int32_t point);

    // "I" to "IV" for 1 to 4; "?" for any other number.
    static std::string GetTierNumberString(int32_t num);
    // The tier's name as written (not translated) and its numeral: "Bronze II", "None ?".
    static std::string GetGradeString(const LogPointGrade& grade);
};

}  // namespace qel::Vrel::Game
