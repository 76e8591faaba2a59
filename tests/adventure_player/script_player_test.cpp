/*
 * Plays small JSON event scripts through the script player in a simulated world and checks what
 * the stage shows, what the run gains or loses and which result the player reports. A typical test
 * queues scripted fights or a reward selection, calls Start, steps frames until a stage node or
 * the next button appears, clicks it and lets PlayToEnd finish. Effects are read from the run,
 * from the stage's nodes and from a journal of sounds, analytics and selections whose order
 * matters. Tests that loop over cases call SetUp again inside the loop and change fixture settings
 * after that call, before Start.
 */
#include "adventure/script_player/script_player.h"

#include <gtest/gtest.h>

#include "adventure/script_player/do_script_actor.h"
#include "adventure/script_player/script_actors.h"
#include "adventure_player/player_world.h"
#include "app/services/localization_manager.h"
#include "app/services/typewriter_sfx.h"
#include "battle/battle_controller.h"
#include "core/game_event.h"
#include "core/nls.h"
#include "data/character.h"
#include "data/table_type.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"

namespace qel::Vrel::Game::Data::StageEventSystem {
namespace {

using qel::testing::PlayerWorld;
namespace GD = GameCommon::Data;

// Continue is the one result that does not break a script, and Retreat the one that breaks it and
// still lets the adventure go on. GameOver and GameClear break too but keep the next button,
// because the player leaves the final event by pressing it.
TEST(PlayResultTest, FlagsOfEveryNamedResult) {
    struct Case {
        PlayResult result;
        bool continuable, breaks, next;
    };
    const Case cases[] = {
        {PlayResult::None, false, true, false},       {PlayResult::Error, false, true, false},
        {PlayResult::WillBeOver, false, true, false}, {PlayResult::Retreat, true, true, false},
        {PlayResult::Continue, true, false, true},    {PlayResult::GameOver, false, true, true},
        {PlayResult::GameClear, false, true, true},
    };
    for (const Case& c : cases) {
        // The trace carries the number of the result, so a failure inside the loop can be tied to
        // its row.
        SCOPED_TRACE(static_cast<uint32_t>(c.result));
        EXPECT_EQ(PlayResultExtensions::IsContinuable(c.result), c.continuable);
        EXPECT_EQ(PlayResultExtensions::IsBreak(c.result), c.breaks);
        EXPECT_EQ(PlayResultExtensions::ShowNextButton(c.result), c.next);
    }
}

// TryReadScript reports bad input through an empty optional. The three bad texts fail at different
// depths: no JSON at all, valid JSON whose ">=" has no operand, and a string holding the byte
// 0xff, which cannot occur in UTF-8.
TEST(ScriptReadTest, AnUnreadableScriptIsNoScript) {
    // The positive case comes first: without it, a reader that refused everything would pass the
    // loop below.
    EXPECT_TRUE(ScriptPlayer::TryReadScript(R"({"Contents": [{"Text": "", "NlsOrder": 1}]})", 1).has_value());
    // In the last text the slash after \xff also ends the escape. A hex escape takes as many hex
    // digits as follow, so a "b" directly behind it would be read as part of the number.
    for (const char* text : {"not json", R"({"Contents": [{"Choice": [{"Conditions": [{">=": {}}]}]}]})",
                             "{\"Contents\": [{\"Image\": \"a\xff/b\"}]}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ScriptPlayer::TryReadScript(text, 1).has_value());
    }
}

class ScriptPlayerTest : public PlayerWorld {
  protected:
    // Text, then a choice of a priced fight and a way back; the text after the do element shows only when
    // the fight did not break the script.
    static constexpr const char* kGatekeeper = R"({"Contents": [
        {"Text": "", "NlsOrder": 1},
        {"Choice": [
            {"NlsOrder": 2, "Conditions": [{"Spend": {"Hp": 5}}],
             "Details": [{"Text": "", "NlsOrder": 4}, {"Do": {"Fight": "Monster:2010001:박쥐"}}, {"Text": "", "NlsOrder": 1}]},
            {"NlsOrder": 3, "Conditions": [{">=": {"Gold": 100}}], "Details": []}]}]})";

    // An ASSERT inside a void helper returns from the helper and not from the test, so a caller
    // goes on after a failure here. The wait tests the pointer before ActiveSelf, since StageChild
    // may give null.
    void ChooseFirst() {
        ASSERT_TRUE(ui.StepUntil([this] { return StageChild("Choice") && StageChild("Choice")->ActiveSelf(); }));
        const auto click = ui.Click(StagePath("Choice/Action[0]"));
        ASSERT_TRUE(click.clicked) << click.reason;
    }
};

// The price is paid before the fight, the fight's outcome is written back to the run, and the
// outcome then decides whether the rest of the action plays. The three cases differ in the
// scripted fight alone; the script is the same.
TEST_F(ScriptPlayerTest, AFightChosenThroughAPricedActionEndsByItsOutcome) {
    struct Case {
        const char* name;
        ScriptedFight fight;
        PlayResult result;
        int32_t hpAfter;
        bool laterTextPlayed;
        std::vector<std::string> tail;
    };
    // Won: 50 hp less the price of 5 starts the fight at 45, the fight leaves 30 and the monster's
    // herb adds 5, so 35. A retreat keeps the 30 without a reward. When the fight is lost, the
    // analytics entry comes before the sound, the other way round from the first two cases.
    const std::vector<Case> cases = {
        {"won",
         {30, false, {{1030001, 1}}},
         PlayResult::Continue,
         35,
         true,
         {"sfx SFX_EndBattle", "analytics 18 2010001"}},
        {"retreated",
         {30, true, {{1030001, 2}}},
         PlayResult::Retreat,
         30,
         false,
         {"sfx SFX_EndBattle", "analytics 20 2010001"}},
        {"lost", {0, false, {}}, PlayResult::WillBeOver, 0, false, {"analytics 19 2010001", "sfx SFX_GameOver"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp once per test, not once per loop pass, so each case calls it
        // again to begin with a run of 50 hp.
        SetUp();
        fights = {c.fight};
        Start(kGatekeeper);
        EXPECT_TRUE(loads.Completed());
        ChooseFirst();
        // A broken script ends by itself without a next button, while a won one stops and waits
        // for the press. Waiting for either covers the three cases.
        ASSERT_TRUE(ui.StepUntil([this] { return playing.IsDone() || player->NextButton().ActiveSelf(); }, 3000));
        // The fighter starts from the run as it is when the fight begins: 50 hp less the 5-hp price.
        EXPECT_EQ(startHps, std::vector<int32_t>{45});
        // The run itself already shows the paid price while the fight goes on, so the 5 hp are not
        // held back until the outcome is known.
        EXPECT_EQ(hpDuringFight, std::vector<int32_t>{45});
        EXPECT_EQ(Run().GetHp(), c.hpAfter);
        // A fight that reports no skills leaves the run's amount at 3; otherwise the reported
        // amount replaces it, for example 1 after the victory.
        EXPECT_EQ(Run().Skills.At(1030001).Amount, c.fight.Skills.empty() ? 3 : c.fight.Skills[0].Amount);
        EXPECT_EQ(player->NextButton().ActiveSelf(), c.result == PlayResult::Continue);
        // The player does not finish while its next button waits, so PlayToEnd needs this click
        // first. In the two breaking cases there is nothing to click.
        if (player->NextButton().ActiveSelf()) {
            ASSERT_TRUE(ui.Click(player->NextButton().Path()).clicked);
        }
        ASSERT_TRUE(PlayToEnd());
        EXPECT_EQ(player->Result, c.result);
        // The later text of the action is played only when nothing broke.
        platform::ui::Node* action = StageChild("Action");
        ASSERT_NE(action, nullptr);
        // Text[2] is the third text on the stage: the opening paragraph is the first, the action's
        // line before the fight the second, and the line after the fight the third.
        EXPECT_EQ(Stage()->Find("Text[2]")->ActiveSelf(), c.laterTextPlayed);
        // Besides covering journal[1], this keeps the iterator arithmetic below in range, since a
        // tail has at most two entries.
        ASSERT_GE(journal.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(journal.end() - c.tail.size(), journal.end()), c.tail);
        EXPECT_EQ(journal.front(), "sfx SFX_StartBattle");
        EXPECT_EQ(journal[1], "bgm BGM_Battle_1");
        if (c.result == PlayResult::Continue) {
            // The red price line, then the monster's reward; gold and the herb are the run's.
            EXPECT_EQ(TextOf("Do/Result"), "\u3000- 체력 5\n\u3000+ 체력\n");
            // The 10 gold come from the beaten monster. The result text lists the hp but not the
            // gold, so the gold has to be checked on the run.
            EXPECT_EQ(Run().Gold(), 10);
        } else {
            EXPECT_EQ(Run().Gold(), 0);
        }
        // The stage is looked at one frame after Clear, which gives the removal of the nodes a
        // frame to take effect.
        player->Clear();
        ui.StepFrames(1);
        EXPECT_EQ(Stage()->ChildCount(), 0u);
        // The next case again takes its fight from index 0 and compares these records with exact
        // contents, so nothing of this case may stay in them.
        fightIndex = 0;
        startHps.clear();
        hpDuringFight.clear();
        journal.clear();
    }
}

// Conditions are judged three times: when the choice is loaded, when it begins to play, and when a
// press arrives. The hp change caused by the fight makes the first two judgements differ.
TEST_F(ScriptPlayerTest, AChoiceLabelsItsPricesAndJudgesItsButtonsWhenItPlaysAndOnPress) {
    // A fight first leaves 8 hp (3 and its herb): the 10-hp action, pressable at load, is not when the choice plays.
    fights = {{3, false, {}}};
    // The first action has a price and a condition that holds, the second needs gold the run does
    // not have, and the third has no conditions and so stays open throughout.
    Start(R"({"Contents": [
        {"Do": {"Fight": "Monster:2010001:박쥐"}},
        {"Choice": [{"NlsOrder": 2, "Conditions": [{"Spend": {"Hp": 10}}, {">=": {"Gold": 0}}]},
                    {"NlsOrder": 3, "Conditions": [{">=": {"Gold": 100}}]},
                    {"NlsOrder": 3}]}]})");
    // The button is fetched once and asked again after the fight, which shows that the same object
    // is judged anew.
    auto* first = StageChild("Choice/Action[0]")->GetComponent<platform::ui::Button>();
    // At load the run still has 50 hp, enough for the price of 10.
    EXPECT_TRUE(first->Interactable());
    // Only the price goes into the label. The gold condition beside it holds and leaves no mark
    // there, and the unmet gold condition of the second action appears as a reason, not in its
    // label.
    EXPECT_EQ(TextOf("Choice/Action[0]/Label"), "싸운다 ( 체력 -10 )");
    EXPECT_EQ(TextOf("Choice/Action[1]/Label"), "돌아간다");
    EXPECT_FALSE(StageChild("Choice/Action[1]")->GetComponent<platform::ui::Button>()->Interactable());
    EXPECT_FALSE(StageChild("Choice/Action[0]/Reason")->ActiveSelf());
    EXPECT_EQ(TextOf("Choice/Action[1]/Reason"), "— 골드 100 이상 필요");
    ASSERT_TRUE(ui.StepUntil([this] { return StageChild("Choice")->ActiveSelf(); }));
    // With 8 hp left, the price of 10 can no longer be paid.
    EXPECT_FALSE(first->Interactable());
    // The reason follows the judgement: the hp the fight took.
    EXPECT_TRUE(StageChild("Choice/Action[0]/Reason")->ActiveSelf());
    EXPECT_EQ(TextOf("Choice/Action[0]/Reason"), "— 체력 10 이상 필요");
    EXPECT_FALSE(StageChild("Choice/Action[2]/Reason")->ActiveSelf());
    // A press that arrives anyway decides nothing.
    auto* choice = StageChild("Choice")->GetComponent<ChoiceScriptActor>();
    // Calling MakeDecision directly goes round the disabled button, so the refusal must come from
    // the choice's own check of the conditions.
    choice->MakeDecision(*StageChild("Choice/Action[0]")->GetComponent<ActionScriptButton>());
    EXPECT_FALSE(choice->Decided());

    // Two presses in one frame: the first decides and disables every button.
    auto* third = StageChild("Choice/Action[2]")->GetComponent<platform::ui::Button>();
    EXPECT_TRUE(third->Interactable());
    // InvokeClick runs twice with no frame between, so disabling the button must take effect at
    // once and cannot wait for the next update.
    third->InvokeClick();
    third->InvokeClick();
    EXPECT_TRUE(choice->Decided());
    EXPECT_FALSE(third->Interactable());
    ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }));
    // Index 1 is the choice, the second element of the script. Its single child is the decided
    // action; a second accepted press would have added another.
    EXPECT_EQ(player->Root()->Children[1]->Children.size(), 1u);
    // Still 8 hp: the refused first action did not take its price.
    EXPECT_EQ(Run().GetHp(), 8);
}

// ReasonString turns the failed conditions into one line, joined by commas. It returns the bare
// text; the dash seen in front of a reason on the stage is not part of it.
TEST_F(ScriptPlayerTest, AClosedActionSaysWhichOfItsConditionsFail) {
    // The character conditions name a character by its table row, so both the run's own character
    // and the other one need a row here.
    tables.Load<GD::Character>(R"([{"Id": 1060001, "Name": "떠돌이 기사", "Class": "Warrior"},
        {"Id": 1060002, "Name": "견습 마법사", "Class": "Wizard"}])");
    game.CharacterTableId = 1060001;
    // TryParse gives an optional that is dereferenced directly, so the literal must be a valid
    // one. One record is gained, which decides the flag cases below.
    Run().GainGoods(*GD::GoodsConverter::TryParse("F:1070001"));
    // The run: 50 hp, no gold, act 1, one record of the flag, the knight.
    struct Case {
        const char* conditions;
        const char* reason;
    };
    // A price reads like a minimum: spending 80 hp says the same as requiring 80. Flag amounts
    // count records: the run holds one, so "F:1070001:2" fails while the same flag without a
    // number passes. An empty Progress list can match no step, so it gets the general "not now"
    // text instead of an empty list of steps.
    const Case cases[] = {
        {R"([{">=": {"Hp": 60}}])", "체력 60 이상 필요"},
        {R"([{"Spend": {"Hp": 80}}])", "체력 80 이상 필요"},
        {R"([{"<=": {"Hp": 10}}])", "체력 10 이하 필요"},
        {R"([{">=": {"Gold": 100}}])", "골드 100 이상 필요"},
        {R"([{">=": {"PlayCount": 3}}])", "플레이 3회 이상 필요"},
        {R"([{"==": {"Act": 2}}])", "2막에서만 가능"},
        {R"([{"==": {"Progress": [2, 3]}}])", "2, 3번째 단계에서만 가능"},
        {R"([{"==": {"Progress": []}}])", "지금은 불가능"},
        {R"([{"==": {"Character": 1060002}}])", "견습 마법사 전용"},
        {R"([{"!=": {"Character": 1060001}}])", "떠돌이 기사 불가"},
        {R"([{"Contains": {"Flag": "F:1070001:2"}}])", "만남 2 이상 필요"},
        {R"([{"NotContain": {"Flag": "F:1070001"}}])", "만남 있으면 불가"},
        // Only the failing ones, in their order.
        {R"([{">=": {"Hp": 60}}, {">=": {"Gold": 0}}, {"==": {"Act": 3}}])", "체력 60 이상 필요, 3막에서만 가능"},
        {R"([{"Spend": {"Hp": 5}}, {"Contains": {"Flag": "F:1070001"}}])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        // Each row is a bare condition array. It is put into a complete script here, so the
        // conditions pass through the real reader and are not built by hand.
        const StageEventScript read = StageEventScriptReader::Read(
            std::string(R"({"Contents": [{"Choice": [{"NlsOrder": 2, "Conditions": )") + c.conditions + "}]}]}");
        // A dynamic_cast to a reference throws std::bad_cast when the element is not a choice, so
        // a wrong script cannot go on to a bad access.
        const auto& choice = dynamic_cast<const ChoiceElement&>(*read.Contents.at(0));
        EXPECT_EQ(ActionScriptButton::ReasonString(choice.Choice.at(0)->Conditions, state), c.reason);
    }
    // The flag held once is enough for a plain "Contains".
    const StageEventScript held = StageEventScriptReader::Read(
        R"({"Contents": [{"Choice": [{"NlsOrder": 2, "Conditions": [{"Contains": {"Flag": "F:1070001"}}]}]}]})");
    // With the flag gone even the plain condition fails. Its reason names no amount, unlike the
    // case above that asks for 2.
    Run().Flags.Clear();
    EXPECT_EQ(ActionScriptButton::ReasonString(
                  dynamic_cast<const ChoiceElement&>(*held.Contents.at(0)).Choice.at(0)->Conditions, state),
              "만남 필요");

    // In the player's language, the operand where the language puts it.
    Nls::LoadTableFromText(LanguageCode::English, "{0} {1} 이상 필요\tNeeds {1} {0} or more\n", /*forceReload=*/true);
    // The Korean template is the lookup key and its placeholders are numbered, so a translation
    // may reorder them: {0} is the stat's name and {1} the amount.
    ASSERT_TRUE(Nls::SetLanguage(LanguageCode::English));
    const StageEventScript priced = StageEventScriptReader::Read(
        R"({"Contents": [{"Choice": [{"NlsOrder": 2, "Conditions": [{"Spend": {"Hp": 80}}]}]}]})");
    // The name of the stat stays Korean, because it comes from the value table, which is not
    // translated in this test.
    EXPECT_EQ(ActionScriptButton::ReasonString(
                  dynamic_cast<const ChoiceElement&>(*priced.Contents.at(0)).Choice.at(0)->Conditions, state),
              "Needs 80 체력 or more");
    // The language and its loaded table are static state of Nls, so they are reset before later
    // tests expect Korean texts.
    Nls::Reset();
}

// One event on the stage takes its texts from three places: the story texts, the interface table
// and the names in the value table. Each is switched separately, and raising the event then makes
// the shown texts again from all three.
TEST_F(ScriptPlayerTest, ALanguageChangeRemakesEveryTextOfTheEvent) {
    // The value rows, kept to be patched in place as the localisation does.
    const TableType& valueType = TableType::Of<GD::Value>();
    // The test keeps its own pointer to the table it stores below, so a later patch changes the
    // very rows that the player reads.
    std::shared_ptr<ITemplateTable<int32_t>> values = valueType.NewTable();
    // The std::string is spelled out because std::any keeps the exact type it is given; a bare
    // literal would be held as a const char pointer.
    valueType.LoadTableFromData(*values, std::any(std::string(R"([{"Id": 1010105, "Name": "체력"}])")),
                                /*delayedLoad=*/false);
    valueType.StoreTable(values);
    auto changed = std::make_shared<GameEvent>();
    player->SetLanguageChanged(changed);
    // The name is taken by value, so the coroutine's frame owns it. A name that is neither of the
    // two files yields an empty optional.
    NlsScript::SetTextLoader([this](std::string name) -> platform::Task<std::optional<std::string>> {
        std::optional<std::string> text;
        if (name == "NlsStageEvent@ko.json") text = texts;
        if (name == "NlsStageEvent@en.json")
            text = R"({"10100001": {"1": "A mossy stone gate.", "2": "Fight", "3": "Go back"}})";
        co_return text;
    });
    // The key codes are the suffixes of the two file names that the loader above answers to.
    tables.Load<GD::LocalizationInfo>(R"([{"Id": 830023, "Language": "Korean", "KeyCode": "ko"},
        {"Id": 830010, "Language": "English", "KeyCode": "en"}])");
    // The price of 80 is above the run's hp even after the herb, so the first action stays closed
    // and shows its reason in both languages.
    Start(R"({"Contents": [{"Text": "", "NlsOrder": 1}, {"Do": {"Reward": "Reward:2020002:약초"}},
        {"Choice": [{"NlsOrder": 2, "Conditions": [{"Spend": {"Hp": 80}}]}, {"NlsOrder": 3}]}]})");
    // Caught while the paragraph types: it types again in the new language and the play goes on.
    ui.StepFrames(2);
    auto* writer = StageChild("Text/Body")->GetComponent<platform::ui::Typewriter>();
    // If the paragraph had already finished, the change would not meet a typing text and the check
    // for typing anew would prove nothing.
    ASSERT_TRUE(writer->IsTyping());
    auto english = NlsScript::SetLanguage(LanguageCode::English, /*force=*/true);
    // The story texts load asynchronously, so the change must be complete before the event is
    // raised.
    ASSERT_TRUE(ui.StepUntil([&] { return english.IsDone(); }));
    Nls::LoadTableFromText(LanguageCode::English, "{0} {1} 이상 필요\tNeeds {1} {0} or more\n다음\tNext\n",
                           /*forceReload=*/true);
    ASSERT_TRUE(Nls::SetLanguage(LanguageCode::English));
    // A patch line holds the row's field, the old text and the new one, separated by tabs. The
    // patch back to Korean further down has the last two exchanged.
    LocalizationManager::PatchTable(*values, "ValueTable.1010105.Name\t체력\tHP\n");
    // Raised last, after the three sources have changed: the texts are remade at this moment from
    // whatever the sources then hold.
    changed->Raise();
    // TextOf gives the whole paragraph although the writer is still revealing it, so both checks
    // can hold at the same time.
    EXPECT_TRUE(writer->IsTyping());
    EXPECT_EQ(TextOf("Text/Body"), "\u3000A mossy stone gate.");
    // The label is put together anew from the action's text, the patched name of the stat and the
    // price.
    EXPECT_EQ(TextOf("Choice/Action[0]/Label"), "Fight ( HP -80 )");
    EXPECT_EQ(TextOf("Choice/Action[0]/Reason"), "— Needs 80 HP or more");
    ASSERT_TRUE(ui.StepUntil([this] { return StageChild("Choice")->ActiveSelf(); }));
    // The reward step plays after the change, so its result line is English from the start. Only
    // the change back below has to remake a result already shown.
    EXPECT_EQ(TextOf("Do/Result"), "\u3000+ HP\n");

    // Back to Korean after the step: the result line follows too.
    auto korean = NlsScript::SetLanguage(LanguageCode::Korean, /*force=*/true);
    ASSERT_TRUE(ui.StepUntil([&] { return korean.IsDone(); }));
    Nls::Reset();
    LocalizationManager::PatchTable(*values, "ValueTable.1010105.Name\tHP\t체력\n");
    changed->Raise();
    EXPECT_EQ(TextOf("Do/Result"), "\u3000+ 체력\n");
    EXPECT_EQ(TextOf("Choice/Action[1]/Label"), "돌아간다");
    // The second action has no conditions, so it can be pressed whatever hp the run has.
    ASSERT_TRUE(ui.Click(StagePath("Choice/Action[1]")).clicked);
    ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }));
    EXPECT_EQ(ui.ReadText(player->NextButton().Path() + "/Label"), "다음");
    ASSERT_TRUE(ui.Click(player->NextButton().Path()).clicked);
    ASSERT_TRUE(PlayToEnd());

    // A player that is gone no longer listens.
    screen->DestroyImmediate();
    screen = nullptr;
    // No expectation follows: the test passes if raising the event does not reach the destroyed
    // player.
    changed->Raise();
}

// Normal pace types at speed 2. A tap raises that to 50, the same speed that the fast pace has
// without a tap.
TEST_F(ScriptPlayerTest, TextTypesAtThePaceAndATapHurriesIt) {
    struct Case {
        bool normal;
        bool tap;
        double speed;
    };
    for (const Case& c : {Case{true, false, 2}, Case{true, true, 50}, Case{false, false, 50}}) {
        SCOPED_TRACE(c.speed);
        SetUp();
        // Set after SetUp and before Start, so that it belongs to this case's world and is in
        // force when the paragraph begins.
        normalPace = c.normal;
        Start(R"({"Contents": [{"Text": "", "NlsOrder": 1}]})");
        ui.StepFrames(1);
        auto* writer = StageChild("Text/Body")->GetComponent<platform::ui::Typewriter>();
        // The frame before lets the paragraph begin and the frame after lets the writer take up
        // the new speed.
        if (c.tap) ui.Tap();
        ui.StepFrames(1);
        EXPECT_EQ(writer->Speed(), c.speed);
        // The text component holds the full paragraph at once. Typing changes how much of it
        // shows, not the text.
        EXPECT_EQ(TextOf("Text/Body"), "\u3000이끼 낀 석문이 있다.");
        ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }));
        EXPECT_EQ(ui.ReadText(StagePath("Text/Body")), "\u3000이끼 낀 석문이 있다.");
        ui.Click(player->NextButton().Path());
        ASSERT_TRUE(PlayToEnd());
        EXPECT_EQ(player->Result, PlayResult::Continue);
    }
}

TEST_F(ScriptPlayerTest, TypedTextsClickAtMostEveryMinSoundDelayAndNotWithSoundEffectsOff) {
    // The switch is a plain member, so each case can set it before the config is handed to the
    // click components.
    struct Switches final : IAudioConfig {
        bool sfx = true;
        bool BGM() const override { return true; }
        bool SFX() const override { return sfx; }
    };
    for (const bool sfxOn : {true, false}) {
        SCOPED_TRACE(sfxOn ? "sound effects on" : "sound effects off");
        SetUp();
        // A character every 0.05 s at the normal pace: every other one is past the least delay.
        ui.SetFrameSeconds(0.01);
        Start(R"({"Contents": [{"Text": "", "NlsOrder": 1}, {"Do": {"FateReward": 2}}]})");
        const auto switches = std::make_shared<Switches>();
        switches->sfx = sfxOn;
        // The paragraph and the result line each have their own click component, and each must be
        // given the switches before typing starts.
        for (const char* label : {"Text/Body", "Do/Result"}) {
            auto* clicks = StageChild(label)->GetComponent<TypewriterSFX>();
            ASSERT_NE(clicks, nullptr) << label << " types without clicks";
            clicks->SetAudioConfig(switches);
        }
        std::vector<double> times;
        // Sounds recorded before this point are left out by their sequence number.
        const uint64_t before = sink.LastSequence();
        // The list is emptied and filled again on each call, so a later call counts the
        // paragraph's clicks as well as those of the result.
        const auto collect = [&] {
            times.clear();
            for (const auto& event : sink.Record())
                if (event.sequence > before && event.source == "TypewriterSFX" &&
                    event.kind == platform::AudioEvent::Kind::Play)
                    times.push_back(event.time);
            return times.size();
        };
        auto* paragraph = StageChild("Text/Body")->GetComponent<platform::ui::Typewriter>();
        ASSERT_TRUE(ui.StepUntil([&] { return paragraph->IsFinished(); }));
        const size_t characters = paragraph->GetNode().GetComponent<platform::ui::Text>()->CharacterCount();
        const size_t paragraphClicks = collect();
        // The first character clicks and then every second one, so the count is half the
        // characters rounded up: 13 characters would give 7 clicks.
        EXPECT_EQ(paragraphClicks, sfxOn ? (characters + 1) / 2 : 0u);
        // The result types on after the next button shows.
        ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }));
        EXPECT_EQ(TextOf("Do/Result"), "\u3000+ 골드\n");
        auto* result = StageChild("Do/Result")->GetComponent<platform::ui::Typewriter>();
        ASSERT_TRUE(ui.StepUntil([&] { return result->IsFinished(); }));
        if (sfxOn) {
            // The total includes the paragraph's clicks, so it has to grow once the result types.
            EXPECT_GT(collect(), paragraphClicks) << "the result text clicks too";
        } else {
            EXPECT_EQ(collect(), 0u);
        }
        // Clicks two characters apart are 0.1 s apart, while neighbouring characters would give
        // 0.05 s and fail. With the sound off the list is empty and the loop does not run.
        for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i] - times[i - 1], 0.07) << "click " << i;
        ui.Click(player->NextButton().Path());
        ASSERT_TRUE(PlayToEnd());
    }
}

// Order 5 is a place for the prepared record text and stays hidden while the difficulty is not
// recordable. A text without a row shows its event and order between question marks, and an
// element with no display of its own is shown as its JSON.
TEST_F(ScriptPlayerTest, TheRecordLineAndMissingTextsAndTheFallback) {
    Run().PreparedRecordText = "기록: 12점";
    struct Spec final : PellanSupport::GameCommon::Data::IDifficultySpec {
        bool recordable = false;
        bool IsRecordable() const override { return recordable; }
        int32_t GetExtraPoint() const override { return 0; }
        float GetAttackRate() const override { return 1; }
        float GetHpRate() const override { return 1; }
        float GetCriticalChanceRate() const override { return 1; }
        float GetDodgeChanceRate() const override { return 1; }
        std::string ToLogString() const override { return "test"; }
    };
    // The event shares this object, so setting the flag below changes what the second Start sees
    // without assigning the spec again.
    auto spec = std::make_shared<Spec>();
    Event().DifficultySpec = spec;
    Start(
        R"({"Contents": [{"Text": "", "NlsOrder": 5}, {"Text": "", "NlsOrder": 9}, {"Next": "StageEvent:10100001:갱도 입구"}]})");
    EXPECT_FALSE(StageChild("Text/Body")->ActiveSelf());
    EXPECT_EQ(TextOf("Text[1]/Body"), "\u3000?10100001.9?");
    EXPECT_EQ(TextOf("Fallback/Body"), "@{\"Next\":\"StageEvent:10100001:갱도 입구\"}\n");
    player->Clear();
    ui.StepFrames(1);

    spec->recordable = true;
    Start(R"({"Contents": [{"Text": "", "NlsOrder": 5}]})");
    EXPECT_EQ(TextOf("Text/Body"), "\u3000기록: 12점");
}

// An image that is not found fails its own load but does not stop the play; its empty picture
// still fades in like any other.
TEST_F(ScriptPlayerTest, ImagesFadeInUnlessFastOrTappedAndAMissingOneFailsItsLoad) {
    struct Case {
        const char* spec;
        bool normal;
        bool found;
        int framesToFull;  // at 60 frames a second; 0: full at once
    };
    for (const Case& c : {Case{"StageEvent/mine_gate", true, true, 60}, Case{"StageEvent/mine_gate", false, true, 0},
                          Case{"StageEvent/mine_gate/x", true, false, 60}, Case{"Bg/mine_gate", true, false, 60}}) {
        SCOPED_TRACE(c.spec);
        SetUp();
        normalPace = c.normal;
        Start(std::string(R"({"Contents": [{"Image": ")") + c.spec + R"("}]})");
        // One image asks for exactly one load, which also makes the index on the next line valid.
        ASSERT_EQ(loads.WaitingHandles().size(), 1u);
        EXPECT_EQ(loads.WaitingHandles()[0]->Successful(), c.found);
        auto* image = StageChild("Image/Picture")->GetComponent<platform::ui::Image>();
        EXPECT_EQ(image->Sprite(), c.found ? c.spec : "");
        ui.StepFrames(2);
        if (c.framesToFull == 0) {
            EXPECT_EQ(image->Alpha(), 1.0f);
        } else {
            // Two frames at 60 a second are about 0.03 s of a fade that lasts one second, far
            // below half.
            EXPECT_LT(image->Alpha(), 0.5f);
            // 1.1 s passes the end of the fade with a margin, so the check does not depend on the
            // exact last frame.
            ui.StepSeconds(1.1);
            EXPECT_GE(image->Alpha(), 0.999f);
        }
    }
}

// Without the tap three frames would leave the picture almost transparent, so full alpha can only
// come from the tap.
TEST_F(ScriptPlayerTest, ATapCompletesAFadeAtOnce) {
    Start(R"({"Contents": [{"Image": "StageEvent/mine_gate"}]})");
    ui.StepFrames(2);
    ui.Tap();
    ui.StepFrames(1);
    EXPECT_EQ(StageChild("Image/Picture")->GetComponent<platform::ui::Image>()->Alpha(), 1.0f);
}

// An empty script still stops at the next button. The type of the event, not the content of the
// script, decides the result and the button's label.
TEST_F(ScriptPlayerTest, AnEmptyScriptWaitsForTheNextButtonAndFinalEventsSetTheirResult) {
    Start(R"({"Contents": []})");
    ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }));
    EXPECT_FALSE(playing.IsDone());
    // A few more frames show that the player really waits for the press and was not just about to
    // finish.
    ui.StepFrames(5);
    EXPECT_FALSE(playing.IsDone());
    ASSERT_TRUE(ui.Click(player->NextButton().Path()).clicked);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(player->Result, PlayResult::Continue);

    // A game over breaks the script and yet shows the next button, here labelled as a restart.
    Start(R"({"Contents": [{"Text": "", "NlsOrder": 1}]})", GD::StageEventType::GameOver);
    ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }));
    EXPECT_EQ(ui.ReadText(player->NextButton().Path() + "/Label"), "다시 시작");
    ui.Click(player->NextButton().Path());
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(player->Result, PlayResult::GameOver);
    player->Clear();

    // The next, ordinary event has its own result again.
    Start(R"({"Contents": []})", GD::StageEventType::Main);
    ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }));
    EXPECT_EQ(ui.ReadText(player->NextButton().Path() + "/Label"), "다음");
    ui.Click(player->NextButton().Path());
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(player->Result, PlayResult::Continue);
}

// Each case plays a single step and checks three things apart: whether the step is visible, what
// its result line says, and what the run gained.
TEST_F(ScriptPlayerTest, EachKindOfStepChangesTheRunAndListsWhatItGave) {
    struct Case {
        const char* name;
        const char* doJson;
        std::optional<Vrel::Game::RewardGoods> selection;
        bool visible;
        const char* text;
        // The check is given the world as an argument, so the lambdas in the table need no
        // capture.
        std::function<void(PlayerWorld&)> check;
    };
    const auto attack = *GD::GoodsConverter::TryParse("V:1010101:2");
    // An empty selection stands for a reward given up, and the run then stays as it was. A step
    // being hidden and a step having no text are different things: the flag and the benefit
    // without goods are hidden, while an empty step and a fate reward without a row stay visible
    // with an empty line.
    const std::vector<Case> cases = {
        {"one pick", R"({"Reward": "Reward:2020002:약초"})", std::nullopt, true, "\u3000+ 체력\n",
         [](PlayerWorld& w) { EXPECT_EQ(w.Run().GetHp(), 55); }},
        {"three picks", R"({"Reward": "Reward:2020001:전리품"})", Vrel::Game::RewardGoods{false, attack}, true,
         "\u3000+ 공격력\n",
         [](PlayerWorld& w) {
             EXPECT_EQ(w.journal, std::vector<std::string>{"select 2020001"});
             EXPECT_EQ(w.Run().GetAttack(), 2);
         }},
        {"three picks given up", R"({"Reward": "Reward:2020001:전리품"})", std::nullopt, true, "",
         [](PlayerWorld& w) { EXPECT_EQ(w.Run().GetAttack(), 0); }},
        {"fate", R"({"FateReward": 2})", std::nullopt, true, "\u3000+ 골드\n",
         [](PlayerWorld& w) { EXPECT_EQ(w.Run().Gold(), 7); }},
        {"fate without a row", R"({"FateReward": 5})", std::nullopt, true, "",
         [](PlayerWorld& w) { EXPECT_EQ(w.Run().Gold(), 0); }},
        {"benefit without goods", R"({"Benefit": 0})", std::nullopt, false, "", [](PlayerWorld&) {}},
        {"flag", R"({"Flag": "F:1070001"})", std::nullopt, false, "",
         [](PlayerWorld& w) {
             EXPECT_TRUE(w.Run().Flags.ContainsKey(1070001));
             EXPECT_EQ(w.journal, std::vector<std::string>{"flag 1070001 1"});
         }},
        {"empty step", R"({})", std::nullopt, true, "", [](PlayerWorld&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Set after SetUp and before Start, since the step asks for the selection while it plays.
        selection = c.selection;
        Start(std::string(R"({"Contents": [{"Do": )") + c.doJson + "}]}");
        ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }));
        EXPECT_EQ(StageChild("Do")->ActiveSelf(), c.visible);
        EXPECT_EQ(TextOf("Do/Result"), c.text);
        // Checked before the next button is pressed: the step itself has already changed the run.
        c.check(*this);
        ui.Click(player->NextButton().Path());
        ASSERT_TRUE(PlayToEnd());
        EXPECT_EQ(player->Result, PlayResult::Continue);
    }
}

// Each benefit gets its own line with its amount and the name of the difficulty that earned it. An
// ordinary reward line names the goods without an amount.
TEST_F(ScriptPlayerTest, BenefitsListEveryGoodsWithItsDifficulty) {
    auto hard = std::make_shared<PellanSupport::GameCommon::Data::Difficulty>();
    hard->Name = "어려움";
    Run().BenefitGoods.emplace_back(hard, *GD::GoodsConverter::TryParse("V:1010003:20"));
    Run().BenefitGoods.emplace_back(hard, *GD::GoodsConverter::TryParse("V:1010101:1"));
    Start(R"({"Contents": [{"Do": {"Benefit": 0}}]})");
    ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }));
    EXPECT_EQ(
        TextOf("Do/Result"),
        "\u3000+ 골드 20 (외전 시나리오 어려움 클리어 특전)\n\u3000+ 공격력 1 (외전 시나리오 어려움 클리어 특전)\n");
    // Both goods reach the run, not just the first one listed.
    EXPECT_EQ(Run().Gold(), 20);
    EXPECT_EQ(Run().GetAttack(), 1);
}

// Two scripted fights are used up in order, and each one's outcome is carried into the run before
// the next step plays.
TEST_F(ScriptPlayerTest, ASecondFightStartsFromTheFirstFightsOutcome) {
    fights = {{40, false, {{1030001, 1}}}, {20, false, {{1030001, 0}}}};
    Start(R"({"Contents": [{"Do": {"Fight": "Monster:2010001:박쥐"}}, {"Do": {"Reward": "Reward:2020002:약초"}},
                           {"Do": {"Fight": "Monster:2010001:박쥐"}}]})");
    ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }, 3000));
    // 40 after the first fight, +5 from its herb, +5 from the reward step.
    EXPECT_EQ(startHps, (std::vector<int32_t>{50, 50}));
    // The second fight leaves 20 hp and its herb adds 5.
    EXPECT_EQ(Run().GetHp(), 25);
    // A skill used up keeps its entry with the amount 0; At would fail if the entry had been
    // removed.
    EXPECT_EQ(Run().Skills.At(1030001).Amount, 0);
}

}  // namespace
}  // namespace qel::Vrel::Game::Data::StageEventSystem

namespace qel::Vrel::Game::Data::StageEventSystem {
namespace {

// Stands in for the fight service. The two functions are taken by value because the coroutine
// outlives the call that starts it; startHp is a plain pointer, so its target must live until the
// fight ends.
platform::Task<BattleOutcome> ScriptedRoad(std::function<std::shared_ptr<BattleContext>()> build,
                                           std::function<void(const BattleContext&)> apply, int32_t* startHp) {
    // The frame of delay comes before build, so a change made to the run right after Start still
    // counts in the fight.
    co_await platform::NextFrame();
    std::shared_ptr<BattleContext> battle = build();
    *startHp = battle->Player->GetHp();
    battle->Player->SetHp(20);
    // The new hp exists only in the battle context until apply carries it over to the run.
    apply(*battle);
    co_return BattleOutcome::Win;
}

// The run changes once before Start and once after it: 50 less 8 is 42, plus 3 is 45. A context
// built already at Start would have begun with 42.
TEST_F(ScriptPlayerTest, TheFightRoadBuildsTheContextWhenItStartsAndMakesTheFightsSounds) {
    // -1 can be no starting hp, so a fight that never ran would show in the check.
    int32_t startHp = -1;
    player->Services.RunFightRoad = [&startHp](std::function<std::shared_ptr<BattleContext>()> build,
                                               std::function<void(const BattleContext&)> apply) {
        return ScriptedRoad(std::move(build), std::move(apply), &startHp);
    };
    Run().GainGoods(GD::Goods::MakeValue(GD::Value::TableId::Hp, -8));
    Start(R"({"Contents": [{"Do": {"Fight": "Monster:2010001:박쥐"}}]})");
    Run().GainGoods(GD::Goods::MakeValue(GD::Value::TableId::Hp, 3));
    ASSERT_TRUE(ui.StepUntil([this] { return player->NextButton().ActiveSelf(); }));
    EXPECT_EQ(startHp, 45);
    // 20 after the fight and 5 of the monster's herb; the road, not the actor, made the fight's sounds.
    EXPECT_EQ(Run().GetHp(), 25);
    EXPECT_EQ(Run().Gold(), 10);
    // Only the two music changes are recorded. The start and end sounds and the analytics entries
    // of the other fights are missing, because this road makes none.
    EXPECT_EQ(journal, (std::vector<std::string>{"bgm BGM_Battle_1", "bgm BGM_Mine"}));
}

}  // namespace
}  // namespace qel::Vrel::Game::Data::StageEventSystem
