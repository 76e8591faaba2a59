/*
 * Drives the scenario selection dialog through its own methods, its widgets and terminal keys, and
 * checks what it shows, stores and reports. A shared helper wires the dialog to the fixture's
 * analytics, purchase and account objects, then shows it. A test sets preferences, statistics,
 * tables or clock before opening, because the dialog takes its starting scenario and difficulty
 * from them. Choices flow back through a callback into a list of pairs, while saves are counted by
 * hooks on the preference records. Tests that open the dialog repeatedly close the earlier one
 * first and then work with the newly returned pointer.
 */
#include <gtest/gtest.h>

#include "dialogs_fixture.h"
#include "support/dialog_answerer.h"

namespace qel::testing {
namespace {

class SelectScenarioDialogTest : public DialogsTest {
  protected:
    // Prepares the modal, fills in its dependencies and callback, and shows it last, so the dialog
    // is fully wired before it appears. The shared handle is overwritten by a later call, so a
    // test closes the previous dialog before opening another one.
    SelectScenarioDialog* Open() {
        handle = SelectScenarioDialog::PrepareModal(SelectScenarioDialog::Template());
        // Stays null if the handle never runs the callback, which is what the ASSERT_NE checks
        // after Open() catch before any widget is touched.
        SelectScenarioDialog* dialog = nullptr;
        handle->WithDialog([&](SelectScenarioDialog* d) {
            dialog = d;
            d->Analytics = &analytics;
            d->BuyShopProductProcess = &buyer;
            d->Init(keeper);
            // Reduces the result to two plain ints, so a test can compare the whole list of
            // choices, including their order and number, with one EXPECT_EQ.
            d->OnSelect = [this](const SelectScenarioDialog::Result& r) {
                selected.emplace_back(r.TableId, static_cast<int>(r.Difficulty));
            };
        });
        handle->Show();
        return dialog;
    }

    std::shared_ptr<SelectScenarioDialog::HandleEx> handle;
    std::vector<std::pair<int, int>> selected;
};

TEST_F(SelectScenarioDialogTest, DifficultiesOpenOneAboveTheHardestClearedAnywhere) {
    // One row sets the hardest cleared level and the stored difficulty, then lists what the dialog
    // must show. The two arrow flags depend on the ends of the range 1 to 8 and not on the lock:
    // difficulty 3 is locked with nothing cleared, yet both arrows work there.
    struct Case {
        int hardestCleared;
        int difficulty;
        bool selectable;
        const char* name;
        const char* desc;
        bool easier, harder;
    };
    // With 4 cleared, 5 is selectable and 6 is not. With nothing cleared, 1 and 2 are both
    // selectable and 3 is the first locked one, so the rule has a floor at 2.
    const Case cases[] = {
        {0, 1, true, "난이도 : 연습", "기록되지 않습니다.", false, true},
        {0, 2, true, "난이도 : 모험가", "기본 난이도입니다.", true, true},
        {0, 3, false, "난이도 : 숙련자", "모험가 난이도를 클리어하면 열립니다.", true, true},
        {4, 5, true, "난이도 : 영웅", "영웅의 길.", true, true},
        {4, 6, false, "난이도 : 전설", "영웅 난이도를 클리어하면 열립니다.", true, true},
        // No row for End: both texts "?", the lock rule still holds.
        {7, 7, true, "?", "?", true, true},
        {0, 8, false, "난이도 : 종말", "끝의 앞을 클리어하면 열립니다.", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("cleared {0}, difficulty {1}", c.hardestCleared, c.difficulty));
        // Set before Open(), together with the stored difficulty below, so that the dialog already
        // starts from the values of this row.
        uc->Statistics()->SetHardestCleared(c.hardestCleared);
        // The scenario's own record does not count.
        uc->Scenarios()->Set(1080001, std::make_shared<Vrel::PellanSupport::GameCommon::Model::UserScenario>(1, 8));
        preferences->PlayConfig().PrevDifficulty = c.difficulty;
        SelectScenarioDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->CurrentDifficulty(), c.difficulty);
        EXPECT_EQ(dialog->_selectButton->Interactable(), c.selectable);
        EXPECT_EQ(dialog->_difficultyName->GetText(), c.name);
        EXPECT_EQ(dialog->_difficultyDesc->GetText(), c.desc);
        EXPECT_EQ(dialog->_easier->Interactable(), c.easier);
        EXPECT_EQ(dialog->_harder->Interactable(), c.harder);
        handle->Close();
    }
}

TEST_F(SelectScenarioDialogTest, AStoredDifficultyOutsideTheRangeIsClampedAndAMissingOneIsHard) {
    // A stored 0 counts as missing and becomes 2, while -3 is out of range and becomes 1, so 0
    // must be handled before the clamp. At the upper end 8 stays, and 9 and 1000 both come down to
    // 8.
    const std::pair<int, int> cases[] = {{0, 2}, {-3, 1}, {1, 1}, {5, 5}, {8, 8}, {9, 8}, {1000, 8}};
    for (auto [stored, shown] : cases) {
        SCOPED_TRACE(stored);
        // Checks the static conversion by itself first, then the same stored value through a real
        // dialog, so a failure tells which of the two is wrong.
        EXPECT_EQ(SelectScenarioDialog::StoredDifficulty(stored), shown);
        preferences->PlayConfig().PrevDifficulty = stored;
        SelectScenarioDialog* dialog = Open();
        EXPECT_EQ(dialog->CurrentDifficulty(), shown);
        EXPECT_NE(dialog->_difficultyName->GetText(), "");
        handle->Close();
    }
}

TEST_F(SelectScenarioDialogTest, PagesBySortOrderAndOffersTheUnownedForItsPrice) {
    preferences->PlayConfig().PrevScenario = 7;  // gone: the lowest id is shown
    SelectScenarioDialog* dialog = Open();
    EXPECT_EQ(dialog->CurrentScenario()->Id, 1080001);
    EXPECT_FALSE(dialog->_prevScenario->Interactable());
    EXPECT_TRUE(dialog->_nextScenario->Interactable());
    EXPECT_TRUE(dialog->_selectButton->GetNode().ActiveSelf());
    EXPECT_FALSE(dialog->_buyButton->GetNode().ActiveSelf());
    EXPECT_EQ(dialog->_illust->Sprite(), "1080001");

    // The second scenario is not owned, so the select button gives way to the buy button and its
    // price. It is also the last one, which turns off the next arrow.
    dialog->NextScenario();
    EXPECT_EQ(dialog->CurrentScenario()->Id, 1080002);
    EXPECT_EQ(dialog->_title->GetText(), "안개 늪의 마녀");
    EXPECT_TRUE(dialog->_prevScenario->Interactable());
    EXPECT_FALSE(dialog->_nextScenario->Interactable());
    EXPECT_FALSE(dialog->_selectButton->GetNode().ActiveSelf());
    EXPECT_TRUE(dialog->_buyButton->GetNode().ActiveSelf());
    EXPECT_EQ(dialog->_price->GetText(), "800");
    dialog->NextScenario();  // the last: stays
    EXPECT_EQ(dialog->CurrentScenario()->Id, 1080002);

    // Without a shop product the price reads "구매 불가" and buying reports the product.
    handle->Close();
    // Empties the product table while no dialog is open; the dialog opened next has to find its
    // price without a row. The buy button still stays visible in that case.
    tables.Load<Vrel::PellanSupport::GameCommon::Data::ShopProduct>("[]");
    dialog = Open();
    dialog->NextScenario();
    EXPECT_EQ(dialog->_price->GetText(), "구매 불가");
    EXPECT_TRUE(dialog->_buyButton->GetNode().ActiveSelf());
}

// Both stored values already match what is shown in the first half, so confirming reports the
// choice without saving. In the second half one changed value leads to a single save.
TEST_F(SelectScenarioDialogTest, ConfirmingStoresThePlaySettingsOnlyWhenTheyChanged) {
    int saves = 0;
    // The preference holds a small number and not the row id: choosing scenario 1080001 leaves it
    // at 1.
    preferences->PlayConfig().PrevScenario = 1;
    preferences->PlayConfig().PrevDifficulty = 2;
    preferences->PlayConfig().OnSave = [&](PlayConfig&) { ++saves; };

    SelectScenarioDialog* dialog = Open();
    dialog->SelectOk();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{1080001, 2}}));
    // Confirming clears the current scenario, and that empty state is what makes the second
    // SelectOk() report nothing.
    EXPECT_EQ(dialog->CurrentScenario(), nullptr);
    dialog->SelectOk();  // nothing shown any more: nothing chosen twice
    EXPECT_EQ(selected.size(), 1u);
    handle->Close();

    // A stored 0 is shown as Hard and stored as 2 when chosen.
    uc->Statistics()->SetHardestCleared(2);
    preferences->PlayConfig().PrevDifficulty = 0;
    dialog = Open();
    // The missing value is shown as 2, so one step up gives 3, which is open because 2 was set as
    // cleared above.
    dialog->MakeHarder();
    dialog->SelectOk();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(preferences->PlayConfig().PrevScenario, 1);
    EXPECT_EQ(preferences->PlayConfig().PrevDifficulty, 3);
    EXPECT_EQ(selected.back(), std::make_pair(1080001, 3));
}

TEST_F(SelectScenarioDialogTest, TheNewMarkerShowsWhileAPromotedScenarioWasNotViewed) {
    int saves = 0;
    preferences->AuxConfig().OnSave = [&](AuxConfig&) { ++saves; };
    SelectScenarioDialog* dialog = Open();
    // Opening already counts as viewing the first scenario, which raises the mark to 1 and saves
    // once. Paging to the second raises it to 2 and saves again; paging back changes nothing,
    // hence two saves in total.
    EXPECT_EQ(preferences->AuxConfig().LastScenarioVisited, 1);
    EXPECT_TRUE(dialog->_notification->ActiveSelf());
    dialog->NextScenario();
    EXPECT_EQ(preferences->AuxConfig().LastScenarioVisited, 2);
    EXPECT_FALSE(dialog->_notification->ActiveSelf());
    dialog->PrevScenario();  // a lower sort order never lowers the mark
    EXPECT_EQ(preferences->AuxConfig().LastScenarioVisited, 2);
    EXPECT_EQ(saves, 2);
    handle->Close();

    // An ended promotion never shows the marker.
    preferences->AuxConfig().LastScenarioVisited = 0;
    // The mark is back at 0, so the scenario is unviewed again and the later clock alone has to
    // keep the marker hidden.
    clock->SetUtcNow(DateTime(2024, 4, 1, 0, 0, 0, DateTimeKind::Utc));
    dialog = Open();
    EXPECT_FALSE(dialog->_notification->ActiveSelf());
}

// The fake buyer records a call and leaves it pending until Complete(), which lets the test look
// at the dialog in the middle of a purchase.
TEST_F(SelectScenarioDialogTest, APurchaseHoldsTheCurtainAndRedrawsTheScenarioAsOwned) {
    SelectScenarioDialog* dialog = Open();
    dialog->NextScenario();
    dialog->BuyScenario();
    ASSERT_EQ(buyer.calls.size(), 1u);
    EXPECT_EQ(buyer.calls[0].productId, 503202);
    EXPECT_EQ(buyer.calls[0].promotion, 0);
    EXPECT_TRUE(dialog->_curtain->ActiveSelf());

    // A failed purchase lifts the curtain, keeps the offer and sends no analytics event, so the
    // same button can be tried again.
    buyer.Complete(false);
    EXPECT_FALSE(dialog->_curtain->ActiveSelf());
    EXPECT_TRUE(dialog->_buyButton->GetNode().ActiveSelf());
    EXPECT_TRUE(analytics.events.empty());

    dialog->BuyScenario();
    // The callback puts the scenario into the account as part of completing, so the redraw finds
    // it owned and swaps the buttons.
    buyer.Complete(true, [](auto& account) {
        account.Scenarios()->Add(1080002, std::make_shared<Vrel::PellanSupport::GameCommon::Model::UserScenario>(1));
    });
    EXPECT_FALSE(dialog->_curtain->ActiveSelf());
    EXPECT_TRUE(dialog->_selectButton->GetNode().ActiveSelf());
    EXPECT_FALSE(dialog->_buyButton->GetNode().ActiveSelf());
    // Two attempts were made but one event is expected, for the successful one.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"BuyScenario:0:503202"}));
    // The dialog must not leave its callback on the buyer once the purchase is over, since the
    // buyer is not owned by the dialog.
    EXPECT_EQ(buyer.OnRefreshState, nullptr);
}

TEST_F(SelectScenarioDialogTest, GemAndFateTextsFollowTheAccountAndTheHelpBoxExplainsTheLevel) {
    SelectScenarioDialog* dialog = Open();
    EXPECT_EQ(dialog->_fateLevel->GetText(), "운명 Lv. 2");
    EXPECT_EQ(dialog->_gem->GetText(), "1,250");

    auto tracker = std::make_shared<Vrel::UserChangeEventParameter::Tracker>();
    // The tracker is attached before the gem change, and the same tracker goes into the raised
    // event, so the dialog can learn what changed.
    uc->User()->SetTracker(tracker);
    uc->User()->SetGemCash(2000);
    auto channel = std::make_shared<ParameterizedGameEvent>();
    dialog->SetUserChangedEvent(channel);
    Vrel::UserChangeEventParameter change(tracker);
    channel->Raise(&change);
    // Setting 2000 cash gems gives 2,250, so the label adds 250 gems held elsewhere in the
    // account.
    EXPECT_EQ(dialog->_gem->GetText(), "2,250");
    EXPECT_EQ(dialog->_fateLevel->GetText(), "운명 Lv. 2");

    // The answerer has its reply queued before the help box opens; the frames stepped afterwards
    // let it find and answer the box.
    DialogAnswerer answers(ui.Loop(), manager);
    answers.Then(MessageBox::ResultValue::Ok);
    dialog->ShowFateInfo();
    ui.StepFrames(2);
    ASSERT_EQ(answers.Answered().size(), 1u);
    EXPECT_EQ(answers.Answered()[0].title, "운명 레벨");
    EXPECT_NE(answers.Answered()[0].message.find("다음 레벨까지의 경험치 : 40/250"), std::string::npos);
}

TEST_F(SelectScenarioDialogTest, TheSynopsisClicksWhileItTypesAndNotWithSoundEffectsOff) {
    for (const bool sfxOn : {true, false}) {
        SCOPED_TRACE(sfxOn ? "sound effects on" : "sound effects off");
        preferences->ApplicationConfig().SetSFX(sfxOn);
        // The sink keeps its events across both passes, so the sequence number taken here
        // separates this pass from the previous one.
        const uint64_t before = sink.LastSequence();
        SelectScenarioDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        platform::ui::Typewriter& synopsis = *dialog->_animatedDesc;
        ASSERT_TRUE(ui.StepUntil([&] { return synopsis.IsFinished(); }, 2000));
        std::vector<double> clicks;
        for (const auto& event : sink.Record())
            if (event.sequence > before && event.source == "TypewriterSFX") clicks.push_back(event.time);
        // At 20 characters a second, every other character is past the least delay.
        const size_t characters = synopsis.GetNode().GetComponent<platform::ui::Text>()->CharacterCount();
        // Needs several characters, so that the click count and the gaps between clicks really say
        // something.
        ASSERT_GT(characters, 4u);
        // Characters come 0.05 seconds apart, below the 0.07 delay, and two of them make 0.1, so
        // the 1st, 3rd, 5th and so on click. Five characters give (5 + 1) / 2 = 3 clicks.
        EXPECT_EQ(clicks.size(), sfxOn ? (characters + 1) / 2 : 0u);
        for (size_t i = 1; i < clicks.size(); ++i) EXPECT_GT(clicks[i] - clicks[i - 1], 0.07) << "click " << i;
        handle->Close();
        Settle();
    }
}

TEST_F(SelectScenarioDialogTest, APlayerPagesPicksAHarderLevelAndSelectsWithKeysAt80x24) {
    // Clearing 2 opens difficulty 3, which the plus key reaches at the end of this test.
    uc->Statistics()->SetHardestCleared(2);
    SelectScenarioDialog* dialog = Open();
    Settle();
    // The synopsis types at the normal pace; a tap speeds it up.
    EXPECT_TRUE(dialog->_animatedDesc->IsTyping());
    term.Press(U' ');
    EXPECT_EQ(dialog->_animatedDesc->Speed(), 50);
    ui.StepSeconds(0.2);
    EXPECT_TRUE(dialog->_animatedDesc->IsFinished());
    ExpectGolden(term.ScreenText(), "select_scenario");
    term.Press(U'>');
    // Time passes before the screen is compared, so the golden does not catch the second synopsis
    // in its first characters.
    ui.StepSeconds(2);
    ExpectGolden(term.ScreenText(), "select_scenario_sold");
    term.Press(U'<');
    term.Press(U'+');
    term.PressEnter();
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{1080001, 3}}));
}

}  // namespace
}  // namespace qel::testing
