/*
 * Exercises PlayLogComponent against small JSON rules and tables: which endings of a run enter an
 * account's play logs, when a grade is reported, and the exact text built for points, fate
 * experience and grades. SetUp fills process-wide tables and two rule objects, which TearDown
 * clears, while the account and the list of reported tiers belong to the fixture. Run builds a
 * context whose LogUc is that same account, so a test reads back from the account what
 * LogFinalEvent wrote. The play count must be set before a run is logged, because the new log is
 * looked up under it.
 */
#include "adventure/play_log_component.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "core/nls.h"
#include "data/design_tables.h"
#include "data/fate_level.h"
#include "data/game_rule.h"
#include "data/pellan_support/fate_level.h"
#include "data/pellan_support/game_rule.h"
#include "data/pellan_support_game_rule_loader.h"
#include "data/scenario.h"
#include "userdata/trackable_user_context_tracker.h"
#include "userdata/user_extensions.h"

namespace qel::Vrel::Game {
namespace {

using GameCommon::Data::ClassType;
using GameCommon::Data::StageEvent;
using Kind = GameContext::DifficultyKind;
using Tier = PlayLogComponent::LogPointTier;
using Grade = PlayLogComponent::LogPointGrade;
using Account = PellanSupport::GameCommon::Model::TrackableUserContext;
using Rules = PellanSupport::GameCommon::Model::UserExtensions;
namespace SharedData = PellanSupport::GameCommon::Data;

// Keys are the lowest points of a grade, bounds included: 100 and 150 both give Bronze 2, 200 and
// above give Silver 1.
constexpr const char* kGradeMap = R"({"0": {"Tier": "Bronze", "Grade": 1}, "100": {"Tier": "Bronze", "Grade": 2},
                                      "200": {"Tier": "Silver", "Grade": 1}})";

// The grade map is spliced in as raw JSON, so it must be a complete object; "{}" stands for no
// grades. The tests lean on the gaps here as much as on the entries: only acts 1 and 2 have a
// give-up event, 10200911 has no points of its own but is replaced by 10200910, and one event is
// worth -5.
std::string RuleText(const std::string& gradeMap) {
    return R"({"Adventure": {"Revival": {"FreePass": [501003]}},
      "PlayLog": {"DailyExpLimit": 20, "ExpAmplifier": 501002,
        "EventIdReplacements": {"10200911": 10200910},
        "EventIdSettingByGiveupAct": {"1": 19000911, "2": 19000912},
        "EarningPointByEventId": {"10100901": 100, "10100902": -5, "10100910": 1000, "10200910": 1200,
                                  "19000911": 50, "19000912": 150},
        "EndingEventIds": [10100910, 10200910], "FinalActEventIds": [10100903],
        "GradePointMap": )" +
           gradeMap + "}}";
}

// Both rule objects read the same datum, as the loader fills them.
void LoadRules(const std::string& gradeMap) {
    GameCommon::Data::GameRule rule;
    rule.Load(std::any(RuleText(gradeMap)));
    // The point test compares PlayLogComponent's count with the one in UserExtensions, so both
    // loads must get the same text.
    GameCommon::Data::PellanSupportGameRuleLoader().Load(std::any(RuleText(gradeMap)));
}

// The row of a level is 9010100 plus the level: level 1 needs 100 to advance, level 2 needs 200,
// and level 3 is final and has no ExpToNext.
constexpr const char* kFateLevels = R"([{"Id": 9010101, "ExpToNext": 100}, {"Id": 9010102, "ExpToNext": 200},
                                         {"Id": 9010103, "IsFinal": true}])";

class PlayLogComponentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Nls::Reset();
        LoadRules(kGradeMap);
        // Ids are 2030000 plus the DifficultyKind number, which Run relies on to find the row.
        // Only the third carries ExtraPoint, so a bonus shows up at VeryHard alone.
        tables.Load<SharedData::Difficulty>(R"([{"Id": 2030001, "Name": "연습"}, {"Id": 2030002, "Name": "어려움"},
                                                 {"Id": 2030003, "Name": "매우 어려움", "ExtraPoint": 50}])");
        tables.Load<GameCommon::Data::Scenario>(R"([{"Id": 1080001, "Name": "광산"},
                                                     {"Id": 1080002, "Name": "늪", "CharacterId": 1060003}])");
        tables.Load<StageEvent>(R"([{"Id": 10100001, "Name": "입구", "Type": "Main"},
                                     {"Id": 10100901, "Name": "쓰러지다", "Type": "GameOver"},
                                     {"Id": 10100910, "Name": "되찾다", "Type": "GameClear"}])");
        tables.Load<GameCommon::Data::FateLevel>(kFateLevels);
        tables.Load<SharedData::FateLevel>(kFateLevels);
        PlayLogComponent::SetGradeNotifier([this](Tier tier) { notified.push_back(tier); });
    }
    void TearDown() override {
        // The notifier captures this fixture, which gtest destroys after the test; left in place,
        // it would be called with a dangling pointer by a later grade report.
        PlayLogComponent::SetGradeNotifier(nullptr);
        GameCommon::Data::GameRule::SetData(nullptr);
        SharedData::GameRule::SetData(nullptr);
    }

    // A warrior's run of the first scenario in the given act; the account owns the warrior and the scenario.
    GameContext Run(Kind difficulty, int32_t act = 1, int32_t scenario = 1080001) {
        GameContext context;
        context.ScenarioTableId = scenario;
        context.Difficulty = difficulty;
        context.DifficultiySpec = SharedData::Difficulty::Table()->TryGet(2030000 + static_cast<int32_t>(difficulty));
        context.AdventureContext = std::make_shared<AdventureContext>();
        context.AdventureContext->Act = act;
        context.AdventureContext->Class = ClassType::Warrior;
        context.LogUc = account;
        return context;
    }

    // Returns a bare pointer after the handle from TryGet is gone, so it is usable only while the
    // table still holds the row.
    static const StageEvent* Event(int32_t id) { return StageEvent::Table()->TryGet(id).get(); }

    testing::DesignTables tables;
    // Owning 1060001 is what lets a warrior's logs qualify. A log stores the class number, 1 for
    // the warrior, and not this table id.
    std::shared_ptr<Account> account = [] {
        auto uc = std::make_shared<Account>();
        uc->Characters()->Add(1060001, std::make_shared<const PellanSupport::GameCommon::Model::UserCharacter>());
        uc->Scenarios()->Add(1080001, std::make_shared<const PellanSupport::GameCommon::Model::UserScenario>(1, 0));
        uc->SetTracker(std::make_shared<PellanSupport::GameCommon::Model::TrackableUserContextTracker>());
        return uc;
    }();
    std::vector<Tier> notified;
};

TEST_F(PlayLogComponentTest, FinalEventsAreRecordedOnlyWhereTheRulesSay) {
    struct Case {
        const char* name;
        Kind difficulty;
        std::optional<int32_t> event;  // none: a give-up
        int32_t act;
        bool recorded;
        int32_t loggedEvent;
    };
    // The cases share one account, so their order matters to the checks after the loop: the
    // VeryHard clear comes second, and the weaker runs after it must not lower the records it set.
    const Case cases[] = {
        {"a game over", Kind::Hard, 10100901, 1, true, 10100901},
        {"a game clear", Kind::VeryHard, 10100910, 3, true, 10100910},
        {"a practice game over", Kind::Practice, 10100901, 1, false, 0},
        {"a practice give-up", Kind::Practice, std::nullopt, 1, false, 0},
        {"an ordinary event", Kind::Hard, 10100001, 1, false, 0},
        {"a give-up in act 2", Kind::Hard, std::nullopt, 2, true, 19000912},
        {"a give-up in an act without a give-up event", Kind::Hard, std::nullopt, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account->PlayLogs()->Clear();
        // Raised by hand as the start of a new run would do, giving the log of this case its own
        // key.
        account->Statistics()->SetPlayCount(account->Statistics()->PlayCount() + 1);
        GameContext context = Run(c.difficulty, c.act);
        // A null event means the player gave up; the logged event then comes from the act, so act
        // 2 gives 19000912, and act 3, which has no entry, records nothing.
        EXPECT_EQ(PlayLogComponent::LogFinalEvent(c.event ? Event(*c.event) : nullptr, context), c.recorded);
        ASSERT_EQ(account->PlayLogs()->Count(), c.recorded ? 1 : 0);
        if (!c.recorded) continue;
        const auto& log = account->PlayLogs()->At(account->Statistics()->PlayCount());
        EXPECT_EQ(log->EndingEventID, c.loggedEvent);
        EXPECT_EQ(log->Character, 1);
        EXPECT_EQ(log->Scenario, 1080001);
        EXPECT_EQ(log->Difficulty, static_cast<int32_t>(c.difficulty));
        EXPECT_EQ(log->IsGiveup, !c.event.has_value());
    }
    EXPECT_EQ(account->Statistics()->HardestCleared(), 3) << "the clear raised the statistics";
    EXPECT_EQ(account->Scenarios()->At(1080001)->HardestCleared, 3) << "and the scenario's record";
    EXPECT_TRUE(notified.empty()) << "no scenario has ten logs";
}

TEST_F(PlayLogComponentTest, TheTenthQualifyingLogReportsTheGradeAndTwentyAreKept) {
    // Logs of a character the account neither owns nor is the scenario's own do not qualify.
    for (int32_t key = 1; key <= 5; ++key)
        account->PlayLogs()->Add(key, std::make_shared<PellanSupport::GameCommon::Model::UserPlayLogData>(
                                          10100910, static_cast<int32_t>(ClassType::Wizard), 1080001, 2, false));
    // Eight warrior logs join the five wizard logs, which are worth 1000 points apiece. If the
    // wizard's counted, the next run would already pass ten logs and the grade would come out
    // higher.
    for (int32_t key = 6; key <= 13; ++key)
        account->PlayLogs()->Add(
            key, std::make_shared<PellanSupport::GameCommon::Model::UserPlayLogData>(10100901, 1, 1080001, 2, false));
    account->Statistics()->SetPlayCount(14);
    GameContext run = Run(Kind::Hard);
    ASSERT_TRUE(PlayLogComponent::LogFinalEvent(Event(10100901), run));
    EXPECT_TRUE(notified.empty()) << "9 qualifying logs";

    account->Statistics()->SetPlayCount(15);
    ASSERT_TRUE(PlayLogComponent::LogFinalEvent(Event(10100901), run));
    // The points are not summed for the grade: ten times 100 would be 1000, which is Silver,
    // whereas 100 lands exactly on the Bronze 2 bound.
    EXPECT_EQ(notified, std::vector<Tier>{Tier::Bronze}) << "10 logs of 100 points: Bronze II";

    // 15 logs are held at this point, non-qualifying ones included; six more make 21, one over the
    // limit, so key 1 is dropped.
    for (int32_t count = 16; count <= 21; ++count) {
        account->Statistics()->SetPlayCount(count);
        ASSERT_TRUE(PlayLogComponent::LogFinalEvent(Event(10100901), run));
    }
    EXPECT_EQ(account->PlayLogs()->Count(), 20);
    EXPECT_FALSE(account->PlayLogs()->ContainsKey(1)) << "the oldest log made room";
    EXPECT_TRUE(account->PlayLogs()->ContainsKey(21));

    // A scenario's own character qualifies without being owned.
    const auto swamp = GameCommon::Data::Scenario::Table()->TryGet(1080002);
    // The same character passes with the swamp scenario and fails without it, which shows that the
    // scenario's CharacterId decides here and not ownership.
    EXPECT_TRUE(PlayLogComponent::CheckIfValidPlayLog(*account, swamp.get(), 1060003));
    EXPECT_FALSE(PlayLogComponent::CheckIfValidPlayLog(*account, nullptr, 1060003));
    EXPECT_TRUE(PlayLogComponent::CheckIfValidPlayLog(*account, nullptr, 1060001));
}

TEST_F(PlayLogComponentTest, PointLinesShowTheNumberTheRecordCounts) {
    const auto hard = SharedData::Difficulty::Table()->TryGet(2030002);
    const auto veryHard = SharedData::Difficulty::Table()->TryGet(2030003);
    struct Case {
        int32_t event;
        const SharedData::Difficulty* difficulty;
        int32_t loadCount;
        int32_t point;
        std::string text;
    };
    // For 10200911 the replacement gives 1200, and VeryHard adds 50, making 1250. The -5 event
    // counts as 0, and an event without an entry still earns the bonus, 0 + 50. The breakdown line
    // appears only with a bonus, and the note in brackets only at a load count of 0.
    const Case cases[] = {
        {10100901, hard.get(), 1, 100, "+ 기록실 점수 100 "},
        {10100901, hard.get(), 0, 100, "+ 기록실 점수 100 (로드 없이 완료!)"},
        {10100901, nullptr, 2, 100, "+ 기록실 점수 100 "},
        // A replaced event shows its replacement's points, with the difficulty's bonus apart.
        {10200911, veryHard.get(), 3, 1250, "+ 기록실 점수 1250 \n\u3000( 기본 1200 + 난이도 50 )"},
        {10100902, hard.get(), 1, 0, "+ 기록실 점수 0 "},
        {10199999, veryHard.get(), 0, 50, "+ 기록실 점수 50 (로드 없이 완료!)\n\u3000( 기본 0 + 난이도 50 )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(PlayLogComponent::CalculateLogPoint(c.event, c.difficulty), c.point);
        EXPECT_EQ(Rules::CalculateLogPoint(c.event, c.difficulty), c.point) << "the account's own count";
        // The space after the number belongs to the expected text even when nothing follows it,
        // and the colour tag encloses the breakdown line too.
        EXPECT_EQ(PlayLogComponent::GetPointString(c.event, c.difficulty, c.loadCount),
                  "<color=#00FF00FF>" + c.text + "</color>");
    }
    EXPECT_EQ(PlayLogComponent::CalculateEventIDbyAct(1), 19000911);
    // -1 marks an act without a give-up event.
    EXPECT_EQ(PlayLogComponent::CalculateEventIDbyAct(4), -1);
}

TEST_F(PlayLogComponentTest, FateLinesFollowTheLevelReached) {
    struct Case {
        const char* name;
        int32_t level, exp, levelBefore, expBefore;
        bool amplified;
        std::string text;
    };
    const std::string doubled = "\n\u3000패키지 효과로 2배의 경험치를 얻었습니다!";
    // Within a level the gain is a plain difference, 30 - 10 = 20, with 100 - 30 = 70 left. Across
    // a level it is the rest of the old level plus the new experience: 100 - 90 + 5 = 15, and 200
    // - 150 + 0 = 50 on reaching the final one. The package adds a sentence but does not change
    // the number, since the difference already holds what was gained.
    const Case cases[] = {
        {"the same level", 1, 30, 1, 10, false, "\u3000+ 운명 경험치 20 (다음 레벨까지 70 남음!)"},
        {"a level up", 2, 5, 1, 90, false,
         "\u3000+ 운명 경험치 15\n\u3000(운명 레벨 업! 운명 카드 등급이 증가합니다.)"},
        {"the final level", 3, 0, 2, 150, true, "\u3000+ 운명 경험치 50 (현재 최대 레벨입니다.)" + doubled},
        {"the same level, doubled", 1, 40, 1, 20, true, "\u3000+ 운명 경험치 20 (다음 레벨까지 60 남음!)" + doubled},
        {"nothing gained", 2, 5, 2, 5, false, ""},
        {"a level without a row", 7, 5, 1, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new account for each case keeps a purchased package from leaking into the next one.
        auto uc = std::make_shared<Account>();
        uc->User()->SetFateLevel(c.level);
        uc->Statistics()->SetFateExp(c.exp);
        // 501002 is the ExpAmplifier product in RuleText; the two must stay equal for the doubled
        // line to appear.
        if (c.amplified) Rules::MarkPackageProductPurchased(*uc, 501002, 0);
        const std::string line = PlayLogComponent::GetFateLevelString(uc.get(), c.levelBefore, c.expBefore);
        // With nothing to report the result is fully empty, without colour tags around it.
        EXPECT_EQ(line, c.text.empty() ? "" : "<color=#00FF00FF>" + c.text + "</color>");
    }
    EXPECT_EQ(PlayLogComponent::GetFateLevelString(nullptr, 1, 0), "");
}

TEST_F(PlayLogComponentTest, GradesWalkTheMapInItsStoredOrder) {
    struct Case {
        const char* map;
        int32_t point;
        Grade grade;
        std::pair<int32_t, Grade> next;
        std::string text;
    };
    // The result when no key is reached; its grade of -1 has no numeral and prints as "?", as does
    // grade 5.
    const Grade none(Tier::None, -1);
    // The next grade is the first key above the point, so -1 leads to key 0. Past the last key the
    // last entry is returned again, 250 giving 200 and Silver 1, so a caller cannot take the next
    // key to be higher than the point. An empty map gives -1 as the key.
    const Case cases[] = {
        {kGradeMap, 150, {Tier::Bronze, 2}, {200, {Tier::Silver, 1}}, "Bronze II"},
        {kGradeMap, 250, {Tier::Silver, 1}, {200, {Tier::Silver, 1}}, "Silver I"},
        {kGradeMap, 100, {Tier::Bronze, 2}, {200, {Tier::Silver, 1}}, "Bronze II"},
        {kGradeMap, -1, none, {0, {Tier::Bronze, 1}}, "None ?"},
        // Stored out of order: the walk stops at the first key above the point.
        {R"({"100": {"Tier": "Gold", "Grade": 4}, "0": {"Tier": "Bronze", "Grade": 3}})",
         50,
         none,
         {100, {Tier::Gold, 4}},
         "None ?"},
        {R"({"0": {"Tier": "Master", "Grade": 5}})", 10, {Tier::Master, 5}, {0, {Tier::Master, 5}}, "Master ?"},
        {"{}", 500, none, {-1, none}, "None ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " at " + std::to_string(c.point));
        // Replaces the map loaded by SetUp, so both calculations below walk the map of this case.
        LoadRules(c.map);
        EXPECT_EQ(PlayLogComponent::CalculateGradeByPoint(c.point), c.grade);
        EXPECT_EQ(PlayLogComponent::CalculateNextGradeByPoint(c.point), c.next);
        EXPECT_EQ(PlayLogComponent::GetGradeString(PlayLogComponent::CalculateGradeByPoint(c.point)), c.text);
    }
}

}  // namespace
}  // namespace qel::Vrel::Game
