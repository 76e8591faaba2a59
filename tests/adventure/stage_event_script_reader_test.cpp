/*
 * Feeds inline JSON scripts to StageEventScriptReader::Read and checks the elements that come
 * back: which class a key selects, how conditions evaluate, which path an error names and what an
 * unresolved alias leaves behind. The fixture loads a few design rows so that aliases in the
 * scripts can resolve, and the tests downcast the shared elements with As before reading their
 * fields. Conditions are evaluated against RunState, a stub run whose hp and flags a test changes
 * between calls. Malformed input has to throw, while an alias without a row only drops its
 * element.
 */
#include "adventure/stage_event_system/stage_event_script_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json_helper.h"
#include "data/design_tables.h"
#include "data/stage_event_conditional/conditional_operators.h"
#include "data/stage_event_flag.h"

namespace qel::Vrel::Game::Data::StageEventSystem {
namespace {

using GameCommon::Data::Monster;
using GameCommon::Data::Reward;
using GameCommon::Data::StageEvent;
using GameCommon::Data::StageEventFlag;

// Only hp and flags vary; the other answers are constants that the expected results rely on, such
// as act 2, progress 1 and 50 gold. GetFlags returns a reference to the member, so a changed
// amount is seen by the next Evaluate without a new state.
struct RunState final : GameCommon::Data::StageEventConditional::IStateParameters {
    int32_t hp = 0;
    OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag> flags;
    int32_t GetPlayCount() const override { return 1; }
    int32_t GetAct() const override { return 2; }
    int32_t GetProgress() const override { return 1; }
    int32_t GetHp() const override { return hp; }
    int32_t GetGold() const override { return 50; }
    int32_t GetCharacter() const override { return 1060001; }
    const OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag>& GetFlags() const override {
        return flags;
    }
};

class ScriptReaderTest : public ::testing::Test {
  protected:
    // An alias has to match a row by id and by name, so the scripts below depend on these exact
    // pairs, for example 2010001 with 박쥐.
    void SetUp() override {
        tables.Load<Reward>(R"([{"Id": 2020001, "Name": "전리품"}])");
        tables.Load<Monster>(R"([{"Id": 2010001, "Name": "박쥐"}])");
        tables.Load<StageEvent>(R"([{"Id": 10100001, "Name": "입구"}])");
        tables.Load<StageEventFlag>(R"([{"Id": 1070001, "Name": "만남"}])");
    }
    qel::testing::DesignTables tables;
};

// The returned reference points into the element, so the script that owns it must stay alive while
// it is used. A null element or one of another class throws, which fails the test before a null
// pointer can be read.
template <class T>
const T& As(const std::shared_ptr<IScriptElement>& element) {
    const auto* typed = dynamic_cast<const T*>(element.get());
    if (typed == nullptr) throw std::logic_error("unexpected element class");
    return *typed;
}

TEST_F(ScriptReaderTest, ReadsTheExampleScript) {
    const auto script = StageEventScriptReader::Read(R"({"Contents": [
        {"Text": null, "NlsOrder": 1},
        {"Image": "Mine/gate"},
        {"Choice": [
            {"NlsOrder": 2, "Conditions": [{"Spend": {"Hp": 5}}],
             "Details": [{"Text": "", "NlsOrder": 3}, {"Do": {"Fight": "Monster:2010001:박쥐"}}]},
            {"NlsOrder": 4, "Details": [{"Do": {"Reward": "Reward:2020001:전리품"}}]}]}]})");
    ASSERT_EQ(script.Contents.size(), 3u);
    EXPECT_EQ(As<TextElement>(script.Contents[0]).NlsOrder, 1);
    EXPECT_EQ(As<ImageElement>(script.Contents[1]).Image, "Mine/gate");
    const auto& choice = As<ChoiceElement>(script.Contents[2]);
    ASSERT_EQ(choice.Choice.size(), 2u);
    const ActionElement& pay = *choice.Choice[0];
    EXPECT_EQ(pay.NlsOrder, 2);
    ASSERT_EQ(pay.Conditions.size(), 1u);
    const auto* spend = dynamic_cast<const IActionConditional*>(pay.Conditions[0].get());
    ASSERT_NE(spend, nullptr);
    // The cost of 5 hp is written as a gain with the sign turned, -5. Evaluate compares the hp
    // held with the cost inclusively: 4 is too little, while exactly 5 is enough even though
    // nothing would remain.
    EXPECT_EQ(spend->Price().ToString(), "V:1010105:-5");
    RunState run;
    run.hp = 4;
    EXPECT_FALSE(spend->Evaluate(run));
    run.hp = 5;
    EXPECT_TRUE(spend->Evaluate(run));
    ASSERT_EQ(pay.Details.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<Fight>(As<DoElement>(pay.Details[1]).Do)->Against->Value->Id, 2010001);
    const auto& grant = As<DoElement>(choice.Choice[1]->Details[0]);
    EXPECT_EQ(std::dynamic_pointer_cast<GainReward>(grant.Do)->Reward->Value->Id, 2020001);
    EXPECT_TRUE(choice.Choice[1]->Conditions.empty());
}

TEST_F(ScriptReaderTest, TheFirstKeyInOrderChoosesTheClass) {
    // Twelve entries give eleven elements, because {"Unknown": 1} matches no class and is left
    // out. From there on the index in Contents is one lower than in the text: the entry with
    // "Action": 7 lands at 1 and the tagged one at 10.
    const auto script = StageEventScriptReader::Read(R"({"Contents": [
        {"Image": "a/b", "Text": 1},
        {"Unknown": 1},
        {"Action": 7, "Text": 0, "NlsOrder": 9},
        {"Choice": [{}, {"Action": 1, "NlsOrder": 2}]},
        {"Action": true, "NlsOrder": 5},
        {"Do": {"Flag": "F:1070001:2", "Fight": "Monster:2010001:박쥐"}},
        {"Do": {"Benefit": 0}},
        {"Do": {"FateReward": 2}},
        {"Do": {"Flag": "F:1070001"}},
        {"Do": {"Nothing": 1}},
        {"Next": "StageEvent:10100001:입구"},
        {"$type": "Vrel.Game.Data.StageEventSystem.DoElement", "Text": 0}]})");
    ASSERT_EQ(script.Contents.size(), 11u);
    // Text wins although Image is written first, so the order meant is the reader's own and not
    // that of the script. A missing NlsOrder reads as 0.
    EXPECT_EQ(As<TextElement>(script.Contents[0]).NlsOrder, 0);
    EXPECT_EQ(As<TextElement>(script.Contents[1]).NlsOrder, 9);
    const auto& choice = As<ChoiceElement>(script.Contents[2]);
    ASSERT_EQ(choice.Choice.size(), 2u);
    // Membership in Choice already settles the class, so an empty object is kept here as an action
    // with order 0 and empty lists.
    EXPECT_EQ(choice.Choice[0]->NlsOrder, 0);
    EXPECT_TRUE(choice.Choice[0]->Conditions.empty());
    EXPECT_TRUE(choice.Choice[0]->Details.empty());
    EXPECT_EQ(choice.Choice[1]->NlsOrder, 2);
    EXPECT_EQ(As<ActionElement>(script.Contents[3]).NlsOrder, 5);
    // The same kind of fixed order applies inside Do: Fight is taken although Flag comes first in
    // the text.
    EXPECT_NE(std::dynamic_pointer_cast<Fight>(As<DoElement>(script.Contents[4]).Do), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<GainBenefit>(As<DoElement>(script.Contents[5]).Do), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<GainFateReward>(As<DoElement>(script.Contents[6]).Do)->RewardPhase, 2);
    EXPECT_EQ(std::dynamic_pointer_cast<GainFlag>(As<DoElement>(script.Contents[7]).Do)->Flag->Count, 1);
    // An unknown key inside Do keeps the DoElement but leaves its Do null, so code that runs the
    // element has to expect null.
    EXPECT_EQ(As<DoElement>(script.Contents[8]).Do, nullptr);
    EXPECT_EQ(As<NextElement>(script.Contents[9]).Next->Value->Id, 10100001);
    // The tag chooses nothing.
    EXPECT_EQ(As<TextElement>(script.Contents[10]).NlsOrder, 0);
}

TEST_F(ScriptReaderTest, ConditionsOfActionsTakeTheirOperatorsAndPrices) {
    // One operator and one operand count per condition. The first entry holds through act 2 == 2;
    // its second operator would fail, as 50 gold is below 999. In the third, play count 1 >= 1
    // decides and Act 9 is ignored.
    const auto script = StageEventScriptReader::Read(R"({"Contents": [{"Choice": [{"Conditions": [
        {"==": {"Act": 2}, ">=": {"Gold": 999}},
        {"==": {"Progress": [1, 3]}},
        {">=": {"PlayCount": 1, "Act": 9}},
        {"<=": {"Hp": 10}},
        {"!=": {"Character": 1060002}},
        {"Contains": {"Flag": "F:1070001:2"}},
        {"NotContain": {"Flag": "F:1070001"}},
        {"NoOperator": 1},
        {"Spend": {"Hp": 5}}]}]}]})");
    const auto& conditions = As<ChoiceElement>(script.Contents[0]).Choice[0]->Conditions;
    ASSERT_EQ(conditions.size(), 8u);
    RunState run;
    run.hp = 10;
    run.flags.Add(1070001, {2});
    // Nine conditions are written but {"NoOperator": 1} is dropped, so index 7 is Spend. A list
    // operand holds if one entry matches, here progress 1 in [1, 3], and <= includes equality, 10
    // against 10.
    const std::vector<bool> held{true, true, true, true, true, true, false, true};
    for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(conditions[i]->Evaluate(run), held[i]) << i;
    // Contains asks for an amount of 2, so lowering the record from 2 to 1 makes it fail.
    run.flags.At(1070001).Amount = 1;
    EXPECT_FALSE(conditions[5]->Evaluate(run));
    EXPECT_FALSE(conditions[6]->Evaluate(run));  // any record of the flag blocks NotContain
}

TEST_F(ScriptReaderTest, BrokenScriptsFailWithThePathOfTheValue) {
    struct Case {
        const char* text;
        const char* path;
    };
    // The path stops at the innermost value the reader can blame: an operand that does not suit ==
    // is reported at the condition, a bad Spend at Spend itself. Text that is not an object or
    // does not parse is reported as "script".
    const std::vector<Case> cases{
        {"[1]", "script"},
        {R"({"Contents": {"Text": 1}})", "Contents"},
        {R"({"Contents": [1]})", "Contents[0]"},
        {R"({"Contents": [{"Text": 1, "NlsOrder": "one"}]})", "Contents[0].NlsOrder"},
        {R"({"Contents": [{"Choice": {}}]})", "Contents[0].Choice"},
        {R"({"Contents": [{"Choice": [{"Details": [{"Do": 3}]}]}]})", "Contents[0].Choice[0].Details[0].Do"},
        {R"({"Contents": [{"Choice": [{"Conditions": [{"==": {"Hp": 3}}]}]}]})", "Contents[0].Choice[0].Conditions[0]"},
        {R"({"Contents": [{"Choice": [{"Conditions": [{"==": {}}]}]}]})", "Contents[0].Choice[0].Conditions[0]"},
        {R"({"Contents": [{"Choice": [{"Conditions": [{"Spend": {"Gold": 3}}]}]}]})",
         "Contents[0].Choice[0].Conditions[0].Spend"},
        {R"({"Contents": [{"Choice": [{"Conditions": {"==": {"Act": 1}}}]}]})", "Contents[0].Choice[0].Conditions"},
        {R"({"Contents": [{"Do": {"Flag": "X:1"}}]})", "Contents[0].Do.Flag"},
        {R"({"Contents": [{"Text": 1})", "script"},
    };
    for (const auto& c : cases) {
        try {
            StageEventScriptReader::Read(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const JsonSerializationError& e) {
            // rfind from position 0 is a prefix test. The ": " closes the path, so an error at
            // Contents[0].NlsOrder cannot pass for one at Contents[0].
            EXPECT_EQ(std::string(e.what()).rfind(std::string(c.path) + ": ", 0), 0u) << c.text << " -> " << e.what();
        }
    }
}

TEST_F(ScriptReaderTest, AnAliasThatNamesNoRowLeavesItsElementOut) {
    std::vector<ScriptNote> notes;
    // The monster id 2010001 exists but under another name, and the event id has no row; both
    // count as unresolved. The two texts around them survive and close up to indexes 0 and 1.
    const auto script = StageEventScriptReader::Read(R"({"Contents": [
        {"Text": 1, "NlsOrder": 1},
        {"Do": {"Fight": "Monster:2010001:다른 이름"}},
        {"Next": "StageEvent:10109999:없음"},
        {"Text": 1, "NlsOrder": 2}]})",
                                                     &notes);
    ASSERT_EQ(script.Contents.size(), 2u);
    EXPECT_EQ(As<TextElement>(script.Contents[1]).NlsOrder, 2);
    ASSERT_EQ(notes.size(), 2u);
    // Notes keep the position in the written script, 1 and 2, not the position among the elements
    // that remain.
    EXPECT_EQ(notes[0].Path, "Contents[1].Do.Fight");
    EXPECT_EQ(notes[1].Path, "Contents[2].Next");
    EXPECT_TRUE(StageEventScriptReader::Read(R"({"Contents": []})").Contents.empty());
    // The shared binder reads a script the same way.
    EXPECT_EQ(JsonHelper::DeserializeObject<StageEventScript>(R"({"Contents": [{"Do": {"Fight": "Monster:1:x"}}, {"Text": 1}]})")
                  .Contents.size(),
              1u);
}

}  // namespace
}  // namespace qel::Vrel::Game::Data::StageEventSystem
