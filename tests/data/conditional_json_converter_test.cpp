/*
 * Reads stage event conditions from JSON and evaluates them against a state set by hand. Three
 * outcomes are kept apart: an object without a known operator is dropped, an operator without a
 * known subject stays as a condition that reports a problem and never holds, and a malformed value
 * makes the whole read throw.
 */
#include "data/stage_event_conditional/conditional_json_converter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/errors.h"
#include "core/json_helper.h"
#include "data/design_tables.h"
#include "data/stage_event.h"
#include "data/stage_event_conditional/conditional_subjects.h"
#include "data/stage_event_flag.h"

namespace qel::GameCommon::Data::StageEventConditional {
namespace {

// The getters read public fields, so a test can change the state between two evaluations of the
// same condition.
class State final : public IStateParameters {
  public:
    int32_t playCount = 0, act = 1, progress = 1, hp = 10, gold = 0, character = 1060001;
    OrderedDictionary<int32_t, Model::UserStageEventFlag> flags;

    int32_t GetPlayCount() const override { return playCount; }
    int32_t GetAct() const override { return act; }
    int32_t GetProgress() const override { return progress; }
    int32_t GetHp() const override { return hp; }
    int32_t GetGold() const override { return gold; }
    int32_t GetCharacter() const override { return character; }
    const OrderedDictionary<int32_t, Model::UserStageEventFlag>& GetFlags() const override { return flags; }
};

// Wraps the condition in an event row, so it is read the way a row's own list is. A dropped
// condition records a failure and gives null, which callers must not dereference.
std::shared_ptr<IConditional> One(const std::string& json) {
    const auto row = JsonHelper::DeserializeObject<StageEvent>(R"({"Id": 10000001, "Conditions": [)" + json + "]}");
    EXPECT_EQ(row.Conditions.size(), 1u) << json;
    return row.Conditions.empty() ? nullptr : row.Conditions[0];
}

TEST(ConditionalJsonConverterTest, EachSubjectUnderEachOperatorItAllows) {
    State state;
    state.playCount = 3;
    state.act = 2;
    state.progress = 2;
    state.hp = 10;
    state.gold = 50;
    struct Case {
        const char* json;
        bool holds;
    };
    // The state's value stands on the left: a play count of 3 satisfies ">=" 3 but not ">=" 4.
    // Progress takes a list and holds if the value is in it, so an empty or null list never holds.
    // In the last two cases the fixed order beats the order in the text: "==" goes before ">=",
    // and PlayCount (3 >= 1) before Hp (10 >= 99 would fail).
    for (const Case& c : {Case{R"({">=": {"PlayCount": 3}})", true}, Case{R"({">=": {"PlayCount": 4}})", false},
                          Case{R"({"==": {"Act": 2}})", true}, Case{R"({"==": {"Act": 1}})", false},
                          Case{R"({"==": {"Progress": [1, 2]}})", true}, Case{R"({"==": {"Progress": []}})", false},
                          Case{R"({"==": {"Progress": null}})", false}, Case{R"({">=": {"Hp": 10}})", true},
                          Case{R"({"<=": {"Hp": 9}})", false}, Case{R"({"<=": {"Gold": 50}})", true},
                          Case{R"({">=": {"Gold": 51}})", false}, Case{R"({"==": {"Character": 1060001}})", true},
                          Case{R"({"!=": {"Character": 1060001}})", false},
                          // The first operator key in the fixed order decides; the other is ignored.
                          Case{R"({">=": {"Gold": 999}, "==": {"Act": 2}})", true},
                          // The first subject key in the fixed order decides.
                          Case{R"({">=": {"Hp": 99, "PlayCount": 1}})", true}}) {
        const auto condition = One(c.json);
        ASSERT_TRUE(condition) << c.json;
        EXPECT_EQ(condition->Evaluate(state), c.holds) << c.json;
        EXPECT_FALSE(condition->HasProblem()) << c.json;
    }
}

TEST(ConditionalJsonConverterTest, FlagsCountAmountsAndTheirAbsence) {
    testing::DesignTables tables;
    // The flag has to be in the design table, because a condition on an unknown flag, such as
    // 1070099 below, reports a problem.
    tables.Load<StageEventFlag>(R"([{"Id": 1070002, "Name": "Met"}])");
    State state;
    // The third part is the amount needed: with 2, holding one is not enough and holding two is.
    const auto contains = One(R"({"Contains": {"Flag": "F:1070002:2"}})");
    const auto absent = One(R"({"NotContain": {"Flag": "F:1070002"}})");
    EXPECT_FALSE(contains->Evaluate(state));
    EXPECT_TRUE(absent->Evaluate(state));
    state.flags.Add(1070002, Model::UserStageEventFlag{1});
    EXPECT_FALSE(contains->Evaluate(state));
    EXPECT_FALSE(absent->Evaluate(state));
    // Absence means that there is no entry at all. An entry with amount 0 still counts as present,
    // so the condition stays false.
    state.flags.At(1070002).Amount = 0;
    EXPECT_FALSE(absent->Evaluate(state));
    state.flags.At(1070002).Amount = 2;
    EXPECT_TRUE(contains->Evaluate(state));
    EXPECT_TRUE(One(R"({"Contains": {"Flag": "F:1070002"}})")->Evaluate(state));

    EXPECT_FALSE(contains->HasProblem());
    EXPECT_TRUE(One(R"({"Contains": {"Flag": "F:1070099"}})")->HasProblem());
}

TEST(ConditionalJsonConverterTest, ObjectsWithoutAnOperatorAreLeftOut) {
    // "Spend" is not an operator and the last object is empty, so one condition of three remains.
    // Reading Priority afterwards shows that the skipped objects were consumed completely.
    const auto row = JsonHelper::DeserializeObject<StageEvent>(
        R"({"Conditions": [{"Spend": {"Hp": 5}}, {"==": {"Act": 1}}, {}], "Priority": 2})");
    ASSERT_EQ(row.Conditions.size(), 1u);
    EXPECT_TRUE(row.Conditions[0]->Evaluate(State()));
    EXPECT_EQ(row.Priority, 2);
    EXPECT_TRUE(JsonHelper::DeserializeObject<StageEvent>(R"({"Conditions": null})").Conditions.empty());
    // No subject under the operator: a problem that never holds.
    const auto none = One(R"({"==": {"Nothing": 2}})");
    EXPECT_TRUE(none->HasProblem());
    EXPECT_FALSE(none->Evaluate(State()));
}

TEST(ConditionalJsonConverterTest, MalformedConditionsFailTheRead) {
    // In order: a subject its operator does not allow, twice; an object in place of the list; a
    // number in place of the subject object; a number as a list element; and text where a number
    // is needed.
    for (const char* json : {R"({"Conditions": [{"==": {"Hp": 5}}]})", R"({"Conditions": [{"Contains": {"Act": 1}}]})",
                             R"({"Conditions": {"==": {"Act": 1}}})", R"({"Conditions": [{"==": 3}]})",
                             R"({"Conditions": [5]})", R"({"Conditions": [{"==": {"Act": "x"}}]})"}) {
        EXPECT_THROW(JsonHelper::DeserializeObject<StageEvent>(json), JsonSerializationError) << json;
    }
    try {
        JsonHelper::DeserializeObject<StageEvent>(R"({"Conditions": [{"Contains": {"Flag": "G:1"}}]})");
        ADD_FAILURE();
    } catch (const JsonSerializationError& e) {
        // The goods converter's message, which carries the rejected text, must arrive without
        // anything added around it.
        EXPECT_STREQ(e.what(), "GoodsJsonConverter:G:1");
    }
}

}  // namespace
}  // namespace qel::GameCommon::Data::StageEventConditional
