// The main screen's run loop against the real loopback server and the sample content: a first
// start through selection into a run, the resume, the fallbacks, the problem run, a pending end
// result, a whole run to its end and the restart, the give-up and the quit prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adventure/end_result.h"
#include "adventure/saved_adventure.h"
#include "base/base64.h"
#include "adventure/stage_event_system/nls_script.h"
#include "app/services/localization_manager.h"
#include "core/nls.h"
#include "data/character.h"
#include "data/eid_maker.h"
#include "data/game_rule.h"
#include "data/pellan_support/difficulty.h"
#include "data/scenario.h"
#include "data/stage_event.h"
#include "data/table_type.h"
#include "main_scene_fixture.h"
#include "platform/settings/stored_settings.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/character_info_dialog.h"
#include "ui/dialogs/monster_info_dialog.h"
#include "ui/dialogs/shop_dialog.h"
#include "userdata/trackable_user_statistics.h"
#include "userdata/user_play_log_data.h"
#include "userdata/vrel_user_extensions.h"

namespace qel {
namespace {

using testing::MainSceneTest;
using Kind = Vrel::PellanSupport::GameCommon::Data::Difficulty::Kind;
namespace GD = GameCommon::Data;

// Most of the tests judge the state of a run by this key: present once the run has been stored,
// gone after its end was recorded or the save was dropped. Its middle part is the same name that
// the pending end result test hands to SavedAdventure.
constexpr const char* kSavedRunKey = "Qel:Localhost:GameContext";

// Groups both ways a run can end. The boss check of the full run uses it to pass over a final
// event that sits in an act's last slot.
bool IsFinalType(GD::StageEventType type) {
    return type == GD::StageEventType::GameOver || type == GD::StageEventType::GameClear;
}

TEST_F(MainSceneTest, AFirstStartChoosesScenarioAndCharacterAndTheRunStartsAtItsFirstEvent) {
    StartToMainScreen();
    Pump([this] { return ScenarioSelectionShown(); });
    EXPECT_FALSE(ui.Find("Starting/TitleUi")->ActiveSelf()) << "the scenario dialog took the title's place";
    EXPECT_FALSE(settings.HasKey(kSavedRunKey));
    // Read before the choice, because the run's log copy is expected to be exactly one ahead of it
    // later, while the account still shows this number.
    const int32_t playCount = G::RemoteKeeper().TrackableUserContext()->Statistics()->PlayCount();

    ChooseFirstScenarioAndCharacter();
    // The lines below dereference the game and its contexts, so the run has to be up before they
    // are touched.
    Pump([this] { return Main()->AllowRestart(); });
    const auto& game = *Game();
    EXPECT_EQ(game.ScenarioTableId, GD::EidMaker::Scenario(1));
    EXPECT_EQ(game.CharacterTableId, GD::EidMaker::Character(GD::ClassType::Warrior));
    EXPECT_EQ(game.AdventureContext->Act, 1);
    EXPECT_EQ(game.StageContext->Progress, 1);
    // The expected HP comes from the character's row instead of a literal, so new balance numbers
    // in the sample data don't break the check.
    const auto warrior = GD::Character::Table()->TryGet(game.CharacterTableId);
    EXPECT_EQ(game.AdventureContext->GetHp(), warrior->Hp);
    EXPECT_EQ(game.AdventureContext->GetMaxHp(), warrior->Hp);
    EXPECT_EQ(game.LogUc->Statistics()->PlayCount(), playCount + 1) << "the run's play count is in its log copy";
    EXPECT_EQ(G::RemoteKeeper().TrackableUserContext()->Statistics()->PlayCount(), playCount)
        << "the account itself is untouched until the end result is recorded";
    Pump([this] { return settings.HasKey(kSavedRunKey); });  // saved before its first ordinary event
    EXPECT_FALSE(ScenarioSelectionShown());
    EXPECT_EQ(ShownDialog<SelectCharacterDialog>(), nullptr);

    // The first event offers its fate cards; once one is taken the event's choices wait.
    UntilEventChoices();
    // The golden shows the screen three seconds after the choices appeared; a different wait may
    // catch it in another state and need a new golden.
    ui.StepSeconds(3);
    ExpectMainGolden("main_first_event_80x24");
}

TEST_F(MainSceneTest, AKilledRunResumesAtItsEventWithItsStateAndTheLoadCounted) {
    StartToMainScreen();
    ChooseFirstScenarioAndCharacter();
    // Both conditions are needed: the run must be live for its event and HP to be read, and it
    // must be stored, or the restart would have nothing to resume.
    Pump([this] { return Main()->AllowRestart() && settings.HasKey(kSavedRunKey); });
    // Event id and HP are copied as plain numbers, since they are compared with another game
    // object after the restart.
    const int32_t eventId = Game()->EventContext->Current->Value->Id;
    const int32_t hp = Game()->AdventureContext->GetHp();

    Restart();
    UntilTitleStops();
    ASSERT_TRUE(Title()->WaitingForTouch());
    TouchToStart();
    // While the run is being loaded there may be no game yet, or one without its adventure, so the
    // checks go from the outside in and stop at the first one that fails.
    Pump([this] { return Game() != nullptr && Game()->AdventureContext != nullptr && Main()->AllowRestart(); });
    EXPECT_FALSE(ScenarioSelectionShown()) << "a resumed run asks for nothing";
    EXPECT_EQ(Game()->EventContext->Current->Value->Id, eventId);
    EXPECT_EQ(Game()->AdventureContext->GetHp(), hp);
    // The run was started fresh and not loaded before, so this resume is load number one.
    EXPECT_EQ(Game()->AdventureContext->LoadCount, 1);
    EXPECT_FALSE(Game()->IsRestored) << "the stage loop took the saved event";
}

TEST_F(MainSceneTest, ClosingTheScenarioDialogGoesOnWithThePreviousChoiceAndClosingTheCharacterDialogAsksAgain) {
    StartToMainScreen();
    Pump([this] { return ScenarioSelectionShown(); });
    term.PressEscape();
    Pump([this] { return ShownDialog<SelectCharacterDialog>() != nullptr; });
    EXPECT_FALSE(ScenarioSelectionShown());
    // The two dialogs are walked through in a circle: Escape on the scenarios leads to the
    // characters, Escape there leads back to the scenarios, and a third Escape reaches the
    // characters again. Only then is a character taken.
    term.PressEscape();
    Pump([this] { return ScenarioSelectionShown(); });
    term.PressEscape();
    Pump([this] { return ShownDialog<SelectCharacterDialog>() != nullptr; });
    StartWithFirstCharacter();
    // No scenario was picked in either round, so the choice that reaches the run is 0. The next
    // test checks the same fallback directly through ResolveChoice.
    EXPECT_EQ(Game()->ScenarioTableId, GD::EidMaker::Scenario(1)) << "scenario 0 falls back to the first";
    EXPECT_EQ(Game()->Difficulty, Kind::Hard);
}

// Calls ResolveChoice directly with the account of the logged-in player, so no run has to be
// started for each combination.
TEST_F(MainSceneTest, ChoicesFallBackToWhatTheAccountMayPlay) {
    StartToMainScreen();
    const auto account = G::RemoteKeeper().TrackableUserContext();
    const int32_t first = GD::EidMaker::Scenario(1);
    const int32_t warrior = GD::EidMaker::Character(GD::ClassType::Warrior);
    // Both stay 0 when no scenario brings its own character, and then the last check of this test
    // is skipped. If several do, the last row wins.
    int32_t ownCharacterScenario = 0;
    int32_t ownCharacter = 0;
    for (const auto& row : GD::Scenario::Table()->Values())
        if (row->CharacterId != 0) ownCharacterScenario = row->Id, ownCharacter = row->CharacterId;
    // The search also leaves out the scenario's own character found above, because that one may be
    // played without being owned and would not show the fallback. It therefore has to come after
    // the first loop.
    int32_t unownedCharacter = 0;
    for (const auto& row : GD::Character::Table()->Values())
        if (!account->Characters()->ContainsKey(row->Id) && row->Id != ownCharacter) unownedCharacter = row->Id;
    ASSERT_NE(unownedCharacter, 0) << "the sample sells characters";

    // Holds one choice and the ids it must resolve to. The wanted difficulty is given as a row id,
    // because the difficulty kind itself is expected to come back unchanged.
    struct Case {
        const char* what;
        int32_t scenario, character;
        Kind difficulty;
        int32_t wantScenario, wantCharacter, wantDifficultyRow;
    };
    const Case cases[] = {
        {"owned choices stay", first, warrior, Kind::Practice, first, warrior, GD::EidMaker::Difficulty(Kind::Practice)},
        {"scenario 0 is the first", 0, warrior, Kind::Hard, first, warrior, 2030002},
        {"an unknown scenario is the first", 1089999, warrior, Kind::Hard, first, warrior, 2030002},
        {"an unowned character is the warrior", first, unownedCharacter, Kind::Hard, first, warrior, 2030002},
        {"a difficulty without a row plays Hard", first, warrior, static_cast<Kind>(99), first, warrior, 2030002},
    };
    for (const Case& c : cases) {
        const auto resolved = MainScene::ResolveChoice(c.scenario, c.character, c.difficulty, account.get());
        EXPECT_EQ(resolved.ScenarioId, c.wantScenario) << c.what;
        EXPECT_EQ(resolved.CharacterId, c.wantCharacter) << c.what;
        // Stops the test here, as the next line would otherwise dereference a null row.
        ASSERT_NE(resolved.DifficultyRow, nullptr) << c.what;
        EXPECT_EQ(resolved.DifficultyRow->Id, c.wantDifficultyRow) << c.what;
        // Row and choice can differ. In the last case no row exists for kind 99, so DifficultyRow
        // is the Hard row 2030002 while Difficulty still holds 99.
        EXPECT_EQ(resolved.Difficulty, c.difficulty) << c.what << ": the choice itself is kept";
    }
    // The account must hold the scenario as well; otherwise the scenario itself could fall back
    // and the result would say nothing about the character.
    if (ownCharacterScenario != 0 && account->Scenarios()->ContainsKey(ownCharacterScenario)) {
        const auto resolved = MainScene::ResolveChoice(ownCharacterScenario, ownCharacter, Kind::Hard, account.get());
        EXPECT_EQ(resolved.CharacterId, ownCharacter) << "a scenario's own character is played without owning it";
    }
}

TEST_F(MainSceneTest, ASavedRunThatCannotBeReadIsDeletedAndTheTitleShown) {
    StartToMainScreen();
    ChooseFirstScenarioAndCharacter();
    Pump([this] { return settings.HasKey(kSavedRunKey); });
    // The key stays in place and only its content is spoiled, so the next start takes the path of
    // a failed resume and not that of a first start. Saving comes before the restart, which has to
    // find the broken text.
    settings.SetString(kSavedRunKey, "not a saved run");
    settings.Save();

    Restart();
    UntilTitleStops();
    TouchToStart();
    Pump([this] { return Box() != nullptr; });
    EXPECT_EQ(BoxText(), "문제가 발생하여 모험을 이어서 진행할 수 없습니다.");
    ClickBox(/*yes=*/true);
    Pump([this] { return loader.CurrentScreen() == "title"; });
    EXPECT_FALSE(settings.HasKey(kSavedRunKey));
}

TEST_F(MainSceneTest, ARunForWhichTheSelectorHasNoEventIsAProblemRunAndGoesToTheTitleWithoutAnAd) {
    StartToMainScreen();
    // Design data that offer the scenario no event at all.
    const TableType& type = TableType::Of<GD::StageEvent>();
    // Swaps the stage events for an empty table. This happens after the main screen is up and
    // before the choice, so the run begins with nothing for the selector to pick.
    type.StoreTable(type.NewTable());
    ChooseFirstScenarioAndCharacter();
    bool adShown = false;
    Pump([&] {
        // The roots are searched at every poll and a hit is kept, because a panel that opens and
        // closes again would be missed by a single look at the end.
        for (platform::ui::Node* root : ui.GetScene().Roots()) adShown = adShown || root->Name() == "AdPanel";
        return Box() != nullptr;
    });
    EXPECT_EQ(BoxText(), "문제가 발생하여 모험을 이어서 진행할 수 없습니다.");
    ClickBox(/*yes=*/true);
    // The watch goes on after the box is answered, so the way from the box to the title is covered
    // too.
    Pump([&] {
        for (platform::ui::Node* root : ui.GetScene().Roots()) adShown = adShown || root->Name() == "AdPanel";
        return loader.CurrentScreen() == "title";
    });
    EXPECT_FALSE(adShown);
    EXPECT_FALSE(settings.HasKey(kSavedRunKey));
}

TEST_F(MainSceneTest, AFinalEventWithoutItsScriptStillEndsTheRunAndIsRecordedOnce) {
    StartToMainScreen();
    ChooseFirstScenarioAndCharacter();
    UntilEventChoices();
    // The game-over scripts are gone from the downloaded assets.
    int removed = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path)) {
        const std::string name = entry.path().filename().string();
        // With position 0, rfind can match only at the start of the name, which makes it a prefix
        // test. The ".json" may stand anywhere, so names with a further extension behind it are
        // removed as well.
        if (name.rfind("1010090", 0) == 0 && name.find(".json") != std::string::npos) {
            std::filesystem::remove(entry.path());
            ++removed;
        }
    }
    // If the names in the assets ever change, nothing is removed and the test would pass with the
    // scripts still there; this makes it fail instead.
    ASSERT_GT(removed, 0);
    auto& run = *Game()->AdventureContext;
    // Gives the run its own HP as a negative amount: at 30 HP it gains -30 and is left with 0.
    run.GainGoods(GD::Goods::MakeValue(GD::Value::TableId::Hp, -run.GetHp()));
    // Past the current event the selector hands out the game over.
    PlayUntil([this] { return loader.CurrentScreen() == "title"; });
    int requests = 0;
    // The comparison yields 0 or 1, so the sum is the number of log lines that name the request.
    for (const auto& line : server->LogLines()) requests += line.find("ApplyPlayLogContextChange") != std::string::npos;
    EXPECT_EQ(requests, 1) << "one final event, one end result";
    EXPECT_FALSE(settings.HasKey(kSavedRunKey));
}

TEST_F(MainSceneTest, ARunPlayedToItsEndIsRecordedOnTheServerAndTheScreenRestartsThroughTheTitle) {
    // A seed whose run the simple player takes to its end.
    RandomSeeds::SetFixed(3);
    StartToMainScreen();
    ChooseFirstScenarioAndCharacter();
    const int32_t playCount = G::RemoteKeeper().TrackableUserContext()->Statistics()->PlayCount();
    bool finalSeen = false;
    // Notes where an event took place. Plain numbers are kept because the game's contexts can't be
    // relied on once the title is back, which is when the list is evaluated.
    struct Played {
        int32_t act, progress, id;
    };
    std::vector<Played> played;
    // The address of the event context seen last. It is only compared, never dereferenced, so it
    // doesn't matter if that context is already gone.
    const void* lastEvent = nullptr;
    PlayUntil(
        [&] {
            // The condition doubles as a recorder: besides telling when to stop, it notes what the
            // run is doing at each poll. The game or its contexts may be missing at that moment,
            // hence the chain of checks.
            const auto* game = Game();
            if (game != nullptr && game->EventContext && game->EventContext->Current &&
                game->EventContext->Current->Value) {
                // One event is seen by many polls; a new context address marks the next event, so
                // each context is listed once as long as it stays in place.
                if (game->EventContext.get() != lastEvent) {
                    lastEvent = game->EventContext.get();
                    played.push_back({game->AdventureContext->Act, game->StageContext->Progress,
                                      game->EventContext->Current->Value->Id});
                }
                const auto type = game->EventContext->Current->Value->Type;
                if (type == GD::StageEventType::GameOver || type == GD::StageEventType::GameClear) finalSeen = true;
            }
            return loader.CurrentScreen() == "title";
        },
        600);
    EXPECT_TRUE(finalSeen);
    // The first event of an act's last slot is its boss: the slot is reached only after a continuable event.
    const int32_t slots = GD::Scenario::Table()->TryGet(GD::EidMaker::Scenario(1))->ActEventCount;
    // Acts count from 1, so 0 can't match the first act and its boss is checked too.
    int32_t lastAct = 0;
    for (const Played& event : played) {
        const auto row = GD::StageEvent::Table()->TryGet(event.id);
        // With 5 slots, an event at progress 4 is skipped, the first one at 5 in act 1 must be the
        // boss, and later ones at 5 in act 1 are skipped because lastAct is now 1. Act 2 is then
        // checked afresh. A final event is passed over without marking its act as done.
        if (event.progress != slots || event.act == lastAct || IsFinalType(row->Type)) continue;
        lastAct = event.act;
        EXPECT_EQ(row->Type, GD::StageEventType::Boss) << "act " << event.act << ", event " << event.id;
    }
    EXPECT_FALSE(settings.HasKey(kSavedRunKey)) << "the recorded run's save is gone";
    // The next login brings the account the server applied the play log to.
    UntilTitleStops();
    // The title may stop at a box first. It is answered and the title awaited once more, so that
    // the account is read only after the start has gone on.
    if (Title()->IsBoxShowing()) Answer("Ok");
    UntilTitleStops();
    // The first number was taken during the run, when the account did not yet contain it, so the
    // recorded run adds exactly one.
    EXPECT_EQ(G::RemoteKeeper().TrackableUserContext()->Statistics()->PlayCount(), playCount + 1);
}

TEST_F(MainSceneTest, APracticeRunPassesEveryActAndTheClosingStageClearsTheGame) {
    StartToMainScreen();
    Pump([this] { return ScenarioSelectionShown(); });
    // One step down from the preselected difficulty is Practice. The assertion after the choice
    // confirms this before the long run begins.
    ShownDialog<SelectScenarioDialog>()->MakeEasier();
    ChooseFirstScenarioAndCharacter();
    ASSERT_EQ(Game()->Difficulty, Kind::Practice);
    const auto scenario = GD::Scenario::Table()->TryGet(Game()->ScenarioTableId);
    // Both values are written at each poll that sees a final event, so they describe the last one
    // met before the title came back.
    int32_t finalType = 0;
    int32_t finalAct = 0;
    PlayUntil(
        [&] {
            // Goods are handed out only while no BattleView is shown, so this help doesn't
            // interfere with a battle under way.
            const auto* game = Game();
            // A player who never falls and hits hard, so that the run reaches its end whatever it meets.
            if (game != nullptr && game->AdventureContext && ShownDialog<BattleView>() == nullptr) {
                auto& run = *game->AdventureContext;
                // Tops up only below 60: an attack of 10 becomes 70 and is then left alone. It is
                // raised again if something lowers it under the limit.
                if (run.GetAttack() < 60) run.GainGoods(GD::Goods::MakeValue(GD::Value::TableId::Attack, 60));
                // Gives exactly what is missing: 20 of 80 HP brings 60, so the maximum is never
                // passed.
                if (run.GetHp() < run.GetMaxHp())
                    run.GainGoods(GD::Goods::MakeValue(GD::Value::TableId::Hp, run.GetMaxHp() - run.GetHp()));
            }
            if (game != nullptr && game->EventContext && game->EventContext->Current &&
                game->EventContext->Current->Value) {
                const auto type = game->EventContext->Current->Value->Type;
                if (type == GD::StageEventType::GameOver || type == GD::StageEventType::GameClear) {
                    finalType = static_cast<int32_t>(type);
                    finalAct = game->AdventureContext->Act;
                }
            }
            return loader.CurrentScreen() == "title";
        },
        600);
    EXPECT_EQ(finalType, static_cast<int32_t>(GD::StageEventType::GameClear));
    // With a MaxAct of 3, for example, the game clear must be met while Act is 4.
    EXPECT_EQ(finalAct, scenario->MaxAct + 1) << "the game clear comes in the closing stage after the last act";
    EXPECT_FALSE(settings.HasKey(kSavedRunKey));
}

TEST_F(MainSceneTest, APendingEndResultIsSentAgainAtTheNextStartAndTheScreenRestarts) {
    StartToMainScreen();
    ChooseFirstScenarioAndCharacter();
    Pump([this] { return settings.HasKey(kSavedRunKey); });
    const int32_t playCount = G::RemoteKeeper().TrackableUserContext()->Statistics()->PlayCount();
    // The state a quit at the retry question leaves: the run saved with its end result.
    ui.GetScene().Clear();
    // The scene was cleared first, so the screen that was running can't store its own state over
    // the save prepared here. The name and the key made from the user's tag must match those of
    // the screen, or neither side could read what the other wrote.
    Vrel::Game::SavedAdventure saved(settings, "Localhost",
                                     Vrel::Game::SavedAdventure::MakeContextEncryptorKey(G::RemoteKeeper().GetUserTag()));
    auto [context, accepted] = saved.LoadSavedAdventure(&G::RemoteKeeper());
    ASSERT_TRUE(accepted);
    auto endResult = std::make_shared<Vrel::Game::EndResult>();
    // The changes are computed from the run's own log copy, which already counts this play. That
    // is why the account gains one play at the end although the run never reached a final event.
    endResult->PlayLogContextChange = Base64Encode(Vrel::UserExtensions::ComputeChanges(*context->LogUc));
    context->AdventureContext->EndResult = endResult;
    // Written back under the same key, now with the end result inside; this is what makes the next
    // start ask about the record and not resume the run.
    saved.SaveAdventureNow(*context);

    Restart();
    UntilTitleStops();
    TouchToStart();
    Pump([this] { return Box() != nullptr; });
    EXPECT_EQ(BoxText(), "기록에 실패한 모혐 결과가 있습니다.\n기록을 다시 시도합니다.");
    ClickBox(/*yes=*/true);
    PlayUntil([this] { return loader.CurrentScreen() == "title"; });
    EXPECT_FALSE(settings.HasKey(kSavedRunKey)) << "recorded, so the run is over";
    UntilTitleStops();
    EXPECT_EQ(G::RemoteKeeper().TrackableUserContext()->Statistics()->PlayCount(), playCount + 1);
}

TEST_F(MainSceneTest, GivingUpStopsTheRunRecordsItAndRestarts) {
    StartToMainScreen();
    ChooseFirstScenarioAndCharacter();
    Pump([this] { return Main()->AllowRestart(); });
    // Taken from the account, which a running adventure leaves untouched, so the comparison after
    // the next login shows just the effect of the recorded give-up.
    const int32_t playCount = G::RemoteKeeper().TrackableUserContext()->Statistics()->PlayCount();
    Main()->OnSettingsButtonClick();
    SettingDialog* settingsDialog = ShownDialog<SettingDialog>();
    ASSERT_NE(settingsDialog, nullptr);
    settingsDialog->OnRestartBtnClick();
    Pump([this] { return Box() != nullptr; });
    ClickBox(/*yes=*/true);
    // The screen may already have been replaced when this is polled, so a missing screen counts as
    // a stopped run just like a finished task.
    Pump([this] { return !Main() || !Main()->RunTask().IsRunning(); });
    PlayUntil([this] { return loader.CurrentScreen() == "title"; });
    EXPECT_FALSE(settings.HasKey(kSavedRunKey));
    UntilTitleStops();
    EXPECT_EQ(G::RemoteKeeper().TrackableUserContext()->Statistics()->PlayCount(), playCount + 1)
        << "the given-up run is recorded";
}

TEST_F(MainSceneTest, TheTenthQualifyingPlayLogOfAScenarioReportsItsGrade) {
    StartToMainScreen();
    // Nine won runs of the first scenario with a character the account owns: a mean of 905 with the
    // give-up's 50 points, Gold.
    const auto account = G::RemoteKeeper().TrackableUserContext();
    const int32_t scenario = GD::EidMaker::Scenario(1);
    // Without an owned character the id below would stay 0 and the row looked up for it could not
    // be used.
    ASSERT_GT(account->Characters()->Count(), 0);
    int32_t owned = 0;
    // Keeps the id that comes last; which of the owned characters it is makes no difference to the
    // test.
    for (const auto& [id, character] : *account->Characters()) owned = id;
    const auto characterClass = static_cast<int32_t>(GD::Character::Table()->TryGet(owned)->Class);
    // Nine logs under the keys 1000 to 1008, so that the run given up below is the tenth. With
    // 1000 points for each win and 50 for the give-up the mean is (9 × 1000 + 50) / 10 = 905. They
    // are put in before the choice, so that the run starts from an account that has them.
    for (int32_t i = 0; i < 9; ++i)
        account->PlayLogs()->Set(1000 + i, std::make_shared<Vrel::PellanSupport::GameCommon::Model::UserPlayLogData>(
                                               10100910, characterClass, scenario, static_cast<int32_t>(Kind::Hard),
                                               /*giveup=*/false));
    // Collects the reported grade ids in the order they were reported and leaves out other
    // achievements, which a run may bring as well.
    const auto gradeReports = [this] {
        std::vector<std::string> ids;
        for (const auto& reported : services->ReportedAchievements())
            if (reported.id.rfind("qel_dev_grade_", 0) == 0) ids.push_back(reported.id);
        return ids;
    };
    ChooseFirstScenarioAndCharacter();
    ASSERT_EQ(Game()->ScenarioTableId, scenario);
    ASSERT_NE(Game()->Difficulty, Kind::Practice) << "a practice run records nothing";
    Pump([this] { return Main()->AllowRestart(); });
    // Nine logs alone must not report a grade; this also shows that what is found at the end comes
    // from the tenth.
    EXPECT_TRUE(gradeReports().empty());

    Main()->OnSettingsButtonClick();
    ShownDialog<SettingDialog>()->OnRestartBtnClick();
    Pump([this] { return Box() != nullptr; });
    ClickBox(/*yes=*/true);
    PlayUntil([this] { return loader.CurrentScreen() == "title"; });
    // Leaves a few frames for reports that are still under way when the title appears.
    ui.StepFrames(3);
    // Order and number both count: this one recorded run brings two reports, first grade 2 and
    // then grade 3, and no other grade.
    EXPECT_EQ(gradeReports(), (std::vector<std::string>{"qel_dev_grade_2", "qel_dev_grade_3"}));
}

TEST_F(MainSceneTest, EscapeClosesAnOpenDialogAndOtherwiseAsksWhetherToQuit) {
    StartToMainScreen();
    ChooseFirstScenarioAndCharacter();
    UntilEventChoices();
    Main()->OnPlayLogClick();
    ui.StepFrames(2);
    ASSERT_NE(ShownDialog<PlayLogDialog>(), nullptr);
    term.PressEscape();
    ui.StepFrames(2);
    EXPECT_EQ(ShownDialog<PlayLogDialog>(), nullptr);
    // The key press that closed the dialog must not also bring up the quit question.
    EXPECT_EQ(Box(), nullptr);

    term.PressEscape();
    Pump([this] { return Box() != nullptr; });
    EXPECT_EQ(BoxText(), "게임을 종료하시겠습니까?");
    ClickBox(/*yes=*/false);
    ui.StepFrames(2);
    // Declining must leave the game running and the question available: the next Escape asks
    // again.
    EXPECT_EQ(quits, 0);
    term.PressEscape();
    Pump([this] { return Box() != nullptr; });
    ClickBox(/*yes=*/true);
    // The quit may come some frames after the answer, so it is awaited rather than checked at
    // once.
    Pump([this] { return quits > 0; });
}

TEST_F(MainSceneTest, TheMenuOpensTheRunsInformationTheShopAndSaysWhenTheActHasNoBossToShow) {
    StartToMainScreen();
    ChooseFirstScenarioAndCharacter();
    UntilEventChoices();
    Main()->OnInfoClick();
    ui.StepFrames(2);
    EXPECT_NE(ShownDialog<CharacterInfoDialog>(), nullptr);
    // Each dialog is closed before the next is opened, so the later lookups can't be answered by
    // one that was left over.
    term.PressEscape();
    ui.StepFrames(2);
    EXPECT_EQ(ShownDialog<CharacterInfoDialog>(), nullptr);

    Main()->OnShopClick();
    Pump([this] { return ShownDialog<ShopDialog>() != nullptr; });
    term.PressEscape();
    ui.StepFrames(2);
    EXPECT_EQ(ShownDialog<ShopDialog>(), nullptr);

    // The boss is kept aside and taken out of the stage, so that the path without a boss runs
    // whatever this act holds.
    const auto boss = Game()->StageContext->BossMonster;
    Game()->StageContext->BossMonster = nullptr;
    Main()->OnBossInfoClick();
    ui.StepFrames(2);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(BoxText(), "정보 없음");
    ClickBox(/*yes=*/true);
    ui.StepFrames(2);
    // If the act had no boss from the beginning there is nothing to put back, and the second half
    // is left out.
    if (boss) {
        Game()->StageContext->BossMonster = boss;
        Main()->OnBossInfoClick();
        ui.StepFrames(2);
        EXPECT_NE(ShownDialog<MonsterInfoDialog>(), nullptr) << "the act's boss has a monster to show";
    }
}

TEST_F(MainSceneTest, ALanguageChangeRewritesTheMenuTheBarAndTheEventTexts) {
    StartToMainScreen();
    ChooseFirstScenarioAndCharacter();
    UntilEventChoices();
    EXPECT_EQ(ui.ReadText("Starting/Main/Menu/Boss/Label").value_or(""), "보스");
    // The same event is looked up before and after the switch, so a difference in its text comes
    // from the language alone.
    const int32_t eventId = Game()->EventContext->Current->Value->Id;
    bool switched = false;
    // The lambda captures nothing on purpose of lifetime: its closure is a temporary that dies
    // with this statement, while the coroutine may still be suspended. The flag is passed as a
    // reference parameter instead, which the coroutine keeps, and the variable behind it lives
    // until the end of the test.
    platform::StartTask(*Main(), [](bool& done) -> platform::Task<void> {
        co_await G::LocalizationManager()->SetLanguage(LanguageCode::English, /*forceReloadNls=*/false);
        done = true;
    }(switched));
    Pump([&] { return switched; });
    ui.StepFrames(2);
    EXPECT_EQ(ui.ReadText("Starting/Main/Menu/Boss/Label").value_or(""), "Boss");
    EXPECT_EQ(ui.ReadText("Starting/Main/TopBar/HpLabel").value_or(""), "HP");
    EXPECT_EQ(Vrel::Game::Data::StageEventSystem::NlsScript::Str(eventId, 1).find("?"), std::string::npos)
        << "the event texts of the new language are loaded";
    // The wording isn't fixed by the test. It is enough that no "?" appears and that there is a
    // lower-case Latin vowel, which the Korean text would not normally contain.
    EXPECT_NE(Vrel::Game::Data::StageEventSystem::NlsScript::Str(eventId, 1).find_first_of("aeiou"), std::string::npos);
}

TEST_F(MainSceneTest, TheDailyFateExperienceNoticeNamesTheLimitOfTheRules) {
    StartToMainScreen();
    // The rules are shared by the whole process, so the original is kept and put back in the last
    // line. The change is made to a copy, which leaves the original as it was.
    const auto shipped = GD::GameRule::Data();
    auto rule = std::make_shared<GD::GameRule>(*shipped);
    // A limit of 7 differs from the 20 that the last check looks for, so a notice with a fixed
    // number would be noticed.
    rule->PlayLog.DailyExpLimit = 7;
    GD::GameRule::SetData(rule);
    auto& statistics = *G::RemoteKeeper().TrackableUserContext()->Statistics();
    statistics.SetDailyExpEarnCount(7);
    const int32_t clear = 10100910;  // the first scenario's game clear, which earns experience

    // The count was 6 before the run and is 7 now, so this run still earned experience and no
    // notice is due, although the limit is reached.
    Main()->ShowFateExpInformIfNeeded(/*before=*/6, clear);
    ui.StepFrames(2);
    EXPECT_EQ(Box(), nullptr) << "experience was earned by this run";
    // The count was 7 before and is 7 now: the run earned nothing because of the limit, and the
    // notice must appear.
    Main()->ShowFateExpInformIfNeeded(/*before=*/7, clear);
    ui.StepFrames(2);
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(BoxText().find("7회"), std::string::npos) << BoxText();
    EXPECT_EQ(BoxText().find("20회"), std::string::npos) << BoxText();
    GD::GameRule::SetData(shipped);
}

TEST(MainSceneTopAccessorTest, TheBarWritesItsNumbersAsThePlayerReadsThem) {
    // The bar is built alone under a root of its own, without server, account or main screen; the
    // numbers are set by hand.
    platform::ui::HeadlessDriver ui;
    platform::ui::TemplateBuilder root(platform::ui::Node::CreateRoot("Main", ui.GetScene()));
    auto& top = Vrel::Game::MainSceneTopAccessor::Build(root);
    top.Gem(1250);
    top.HpInfo(1234, 2000);
    top.Act(2);
    top.Progress(3, 5);
    EXPECT_EQ(ui.ReadText("Main/TopBar/Gem"), Nls::Str("보석") + " 1,250");
    EXPECT_EQ(ui.ReadText("Main/TopBar/Hp"), "1,234/2,000");
    EXPECT_EQ(ui.ReadText("Main/TopBar/Act"), "Act 2");
    EXPECT_EQ(ui.ReadText("Main/TopBar/Progress"), "3/5");
    // The fill is the plain fraction: 3 of 5 gives 0.6, and 1234 of 2000 below gives 0.617.
    EXPECT_FLOAT_EQ(top._progressBar.Get()->FillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(top._hpBar.Get()->FillAmount(), 0.617f);
}

}  // namespace
}  // namespace qel
