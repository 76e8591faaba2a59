/*
 * Records how a run ended and turns the recorded results into points, grades and display texts.
 * LogFinalEvent is the entry at the end of a run: it writes to the run's log copy, takes the mean
 * of the scenario's points and reports the grade reached to a process-wide notifier. The other
 * functions read the play-log rule afresh on each call, so a newly loaded rule takes effect at
 * once. Points and grades come from that rule's tables, and -1 marks a missing event or grade.
 */
#include "adventure/play_log_component.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "adventure/string_extensions.h"
#include "app/g.h"
#include "core/enum_names.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "data/eid_maker.h"
#include "data/fate_level.h"
#include "data/game_rule.h"
#include "data/scenario.h"
#include "userdata/trackable_user_context_keeper.h"
#include "userdata/user_extensions.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::Vrel::Game {

namespace {

using GameCommon::Data::EidMaker;
using GameCommon::Data::StageEventType;
using PellanSupport::GameCommon::Data::PlayLogRule;
using PellanSupport::GameCommon::Data::PlayLogRuleExtensions;
using Rules = PellanSupport::GameCommon::Model::UserExtensions;

constexpr uint32_t kRecordGreen = 0x00FF00FF;

ILog& Logger() {
    static const auto logger = LogManager::GetLogger("PlayLogComponent");
    return *logger;
}

// Held in a function-local static, so it can be set from other code's start-up without depending
// on initialisation order.
PlayLogComponent::GradeNotifier& Notifier() {
    static PlayLogComponent::GradeNotifier notifier;
    return notifier;
}

// The client's rule, held for the caller; an empty one before any was loaded.
std::shared_ptr<const PlayLogRule> Rule() {
    auto rule = GameCommon::Data::GameRule::Data();
    if (rule == nullptr) return std::make_shared<const PlayLogRule>();
    // Points at the play-log part but shares ownership of the whole rule, so the part stays valid
    // for the caller even if another rule is loaded meanwhile.
    return std::shared_ptr<const PlayLogRule>(rule, &rule->PlayLog);
}

bool IsOfType(const GameCommon::Data::StageEvent& ev, StageEventType type) {
    // Event types are bit flags, so an event matches as soon as it shares one bit with the type
    // asked for.
    return (static_cast<int32_t>(ev.Type) & static_cast<int32_t>(type)) != 0;
}

// Sums are made in 64 bits and cut to the int32 range here, so an overflow ends at the limit
// instead of wrapping.
int32_t Clamp(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string Green(const std::string& text) {
    return StringExtensions::ToRichText(text, /*bold=*/false, /*italic=*/false, /*size=*/0, kRecordGreen);
}

}  // namespace

// Replaces the previous notifier; an empty function switches the reports off.
void PlayLogComponent::SetGradeNotifier(GradeNotifier notifier) {
    Notifier() = std::move(notifier);
}

// A null event means the player gave up. The result tells whether a log was recorded, not whether
// a grade was reached.
bool PlayLogComponent::LogFinalEvent(const GameCommon::Data::StageEvent* ev, GameContext& context) {
    if (context.DifficultiySpec == nullptr || !context.DifficultiySpec->IsRecordable()) return false;
    if (ev != nullptr && !IsOfType(*ev, StageEventType::GameOver) && !IsOfType(*ev, StageEventType::GameClear))
        return false;
    if (context.AdventureContext == nullptr || context.LogUc == nullptr) {
        Logger().Warn("LogFinalEvent: the run has no state or no log copy; nothing is recorded");
        return false;
    }

    int32_t eventId = 0;
    if (ev != nullptr) {
        eventId = ev->Id;
    } else {
        eventId = CalculateEventIDbyAct(context.AdventureContext->Act);
        // An act without a give-up event in the rule leaves no record.
        if (eventId == -1) return false;
    }
    auto log = std::make_shared<PellanSupport::GameCommon::Model::UserPlayLogData>(
        eventId, static_cast<int32_t>(context.AdventureContext->Class), context.ScenarioTableId,
        static_cast<int32_t>(context.Difficulty), /*giveup=*/ev == nullptr);
    const bool isGameClear = ev != nullptr && IsOfType(*ev, StageEventType::GameClear);
    IUserContext& logUc = *context.LogUc;
    // Must come before the mean is computed, so that this run counts towards the grade it may
    // reach.
    Rules::RecordPlayLog(logUc, std::move(log), isGameClear, &EidMaker::Scenario);

    const auto scenario = GameCommon::Data::Scenario::Table()->TryGet(context.ScenarioTableId);
    // Logs store a class, while the validity check wants a character id, so the class is converted
    // first.
    const auto qualifies = [&logUc, &scenario](int32_t characterClass) {
        const int32_t characterId = EidMaker::Character(static_cast<GameCommon::Data::ClassType>(characterClass));
        return CheckIfValidPlayLog(logUc, scenario.get(), characterId);
    };
    const int32_t mean = Rules::ComputeMeanLogPointIfValid(logUc, context.ScenarioTableId, kLeastLogCount,
                                                           &EidMaker::Scenario, qualifies);
    // A negative mean means there is no valid one to grade. The run is recorded all the same,
    // hence true.
    if (mean < 0) return true;

    const LogPointGrade grade = CalculateGradeByPoint(mean);
    // Achievements never affect play: a failing report is only logged.
    if (const GradeNotifier& notify = Notifier()) {
        try {
            notify(grade.Tier);
        } catch (const std::exception& e) {
            Logger().Warn(std::string("the grade achievement failed: ") + e.what());
        } catch (...) {
            Logger().Warn("the grade achievement failed");
        }
    }
    return true;
}

int32_t PlayLogComponent::CalculateEventIDbyAct(int32_t act) {
    if (const int32_t* id = Rule()->EventIdSettingByGiveupAct.Find(act)) return *id;
    return -1;
}

int32_t PlayLogComponent::CalculateBaseLogPointByEventID(int32_t eventId) {
    // Negative base points are raised to 0, so the sums built on them start from zero at the
    // least.
    return std::max(0, PlayLogRuleExtensions::Methods::GetBaseLogPointByEventId(*Rule(), eventId));
}

int32_t PlayLogComponent::CalculateLogPoint(int32_t eventId, const IDifficultySpec* difficulty) {
    int64_t point = CalculateBaseLogPointByEventID(eventId);
    // Only a positive extra counts: a base of 100 with an extra of 20 gives 120, with an extra of
    // -5 it stays 100.
    if (difficulty != nullptr && difficulty->GetExtraPoint() > 0) point += difficulty->GetExtraPoint();
    return Clamp(point);
}

std::string PlayLogComponent::GetPointString(int32_t eventId, const IDifficultySpec* difficulty, int32_t loadcount) {
    const int32_t base = CalculateBaseLogPointByEventID(eventId);
    const int32_t point = CalculateLogPoint(eventId, difficulty);
    // The note praises a run finished without loading a save, that is with a load count of zero or
    // less.
    const std::string note = loadcount <= 0 ? Nls::Str("(로드 없이 완료!)") : std::string();
    const int32_t extra = difficulty != nullptr ? difficulty->GetExtraPoint() : 0;
    // The breakdown into base and difficulty appears only for a positive extra, the same condition
    // under which CalculateLogPoint adds it.
    if (extra <= 0) return Green(Nls::TryFormat("+ 기록실 점수 {0} {1}", point, note));
    return Green(Nls::TryFormat("+ 기록실 점수 {0} {1}\n\u3000( 기본 {2} + 난이도 {3} )", point, note, base, extra));
}

std::string PlayLogComponent::GetFateLevelString(int32_t fateLevelBefore, int32_t fateExpBefore) {
    return GetFateLevelString(G::RemoteKeeper().TrackableUserContext().get(), fateLevelBefore, fateExpBefore);
}

std::string PlayLogComponent::GetFateLevelString(const IUserContext* account, int32_t fateLevelBefore,
                                                 int32_t fateExpBefore) {
    if (account == nullptr || account->User() == nullptr || account->Statistics() == nullptr) return {};
    const int32_t level = account->User()->FateLevel();
    const int32_t exp = account->Statistics()->FateExp();
    // Neither level nor experience has risen, so there is nothing to announce and the text stays
    // empty.
    if (level <= fateLevelBefore && exp <= fateExpBefore) return {};
    const auto row = GameCommon::Data::FateLevel::Table()->TryGet(EidMaker::FateLevel(level));
    if (row == nullptr) return {};

    const int32_t amplifier = Rule()->ExpAmplifier;
    const std::string note = Rules::IsPurchasedAndValidPackageProduct(*account, amplifier)
                                 ? Nls::Str("\n\u3000패키지 효과로 2배의 경험치를 얻었습니다!")
                                 : std::string();
    const int32_t gained = Vrel::UserExtensions::ComputeGainedExp(*account, fateLevelBefore, fateExpBefore);
    std::string text;
    // Tested first because the final level has no next one to count towards, even if it was only
    // just reached.
    if (row->IsFinal) {
        text = Nls::TryFormat("\u3000+ 운명 경험치 {0} (현재 최대 레벨입니다.){1}", gained, note);
    } else if (level == fateLevelBefore) {
        // With 500 needed for the next level and 420 held, 80 are left.
        const int32_t left = Clamp(int64_t{row->ExpToNext} - exp);
        text = Nls::TryFormat("\u3000+ 운명 경험치 {0} (다음 레벨까지 {1} 남음!){2}", gained, left, note);
    } else if (level > fateLevelBefore) {
        text = Nls::TryFormat("\u3000+ 운명 경험치 {0}\n\u3000(운명 레벨 업! 운명 카드 등급이 증가합니다.){1}", gained,
                              note);
    } else {
        // Reached when the level is lower than before although the experience has grown; no text
        // fits that.
        return {};
    }
    return Green(text);
}

bool PlayLogComponent::CheckIfValidPlayLog(const IUserContext& logUc, const GameCommon::Data::IScenario* scenario,
                                           int32_t characterTableId) {
    // A character in the log's own collection is enough; otherwise it must be the one the scenario
    // itself names. A null scenario leaves only the first way.
    if (const auto& characters = logUc.Characters(); characters && characters->ContainsKey(characterTableId))
        return true;
    return scenario != nullptr && scenario->GetCharacterId() == characterTableId;
}

// Relies on the map being in ascending key order and keeps the last entry not above the point.
// With keys 0, 100 and 200, a point of 150 gets the grade at 100; a point below the first key gets
// None with -1.
PlayLogComponent::LogPointGrade PlayLogComponent::CalculateGradeByPoint(int32_t point) {
    const auto rule = Rule();
    LogPointGrade grade(LogPointTier::None, -1);
    for (const auto& [key, value] : rule->GradePointMap) {
        if (key > point) break;
        grade = value;
    }
    return grade;
}

std::pair<int32_t, PlayLogComponent::LogPointGrade> PlayLogComponent::CalculateNextGradeByPoint(int32_t point) {
    const auto rule = Rule();
    std::optional<std::pair<int32_t, LogPointGrade>> highest;
    for (const auto& [key, value] : rule->GradePointMap) {
        // An entry equal to the point is already reached, so only a greater key counts as next.
        // With keys 0, 100 and 200, a point of 100 gives the entry at 200.
        if (key > point) return {key, value};
        if (!highest || key > highest->first) highest.emplace(key, value);
    }
    // Past the last key the highest entry itself is returned, so callers must compare its key with
    // the point to see that the top is reached.
    if (highest) return *highest;
    return {-1, LogPointGrade(LogPointTier::None, -1)};
}

std::string PlayLogComponent::GetTierNumberString(int32_t num) {
    switch (num) {
        case 1:
            return "I";
        case 2:
            return "II";
        case 3:
            return "III";
        case 4:
            return "IV";
        default:
            return "?";
    }
}

// Joins the tier's enum name and the Roman numeral; a grade number outside 1 to 4, such as the -1
// of an ungraded result, shows as "?".
std::string PlayLogComponent::GetGradeString(const LogPointGrade& grade) {
    return EnumToString(grade.Tier) + " " + GetTierNumberString(grade.Grade);
}

}  // namespace qel::Vrel::Game
