#include <gtest/gtest.h>

#include "data/pellan_support/discount_promotion.h"
#include "dialogs_fixture.h"
#include "support/dialog_answerer.h"

namespace qel::testing {
namespace {

using Vrel::PellanSupport::GameCommon::Data::DiscountedProduct;
using Vrel::PellanSupport::GameCommon::Data::DiscountPromotion;

class SelectCharacterDialogTest : public DialogsTest {
  protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // The hunter is on a common promotion at 210 until 30 hours from now.
        tables.Load<DiscountPromotion>(R"([
          {"Id": 510001, "Name": "개장 기념 할인", "IsRegisterTimeBase": false,
           "Begin": "2024-01-01T00:00:00", "End": "2024-03-02T18:00:00",
           "Products": {"502002": {"ProductId": 502002, "Price": 210}}}
        ])");
        // Evaluated at the current time, so it has to follow the base setup that fixes the clock
        // and the load of the promotion rows.
        DiscountedProduct::Load(Clock::DateLineNow());
    }
    void TearDown() override {
        DiscountedProduct::Reset();
        DialogsTest::TearDown();
    }

    SelectCharacterDialog* Open() {
        handle = SelectCharacterDialog::PrepareModal(SelectCharacterDialog::Template());
        SelectCharacterDialog* dialog = nullptr;
        handle->WithDialog([&](SelectCharacterDialog* d) {
            dialog = d;
            d->Analytics = &analytics;
            // Raw pointers to fixture members; the dialog must not be used after the fixture is
            // gone.
            d->BuyShopProductProcess = &buyer;
            d->Init(keeper);
            d->OnStart = [this](const SelectCharacterDialog::Result& r) { started.push_back(r.TableId); };
        });
        handle->Show();
        return dialog;
    }
    // The index is not checked. There are more cards than characters, and the spare ones are
    // inactive, so index 3 is still valid here.
    SelectCharacterCard* Card(SelectCharacterDialog* dialog, int index) { return dialog->Cards()[index].Get(); }

    std::shared_ptr<SelectCharacterDialog::HandleEx> handle;
    std::vector<int> started;
};

TEST_F(SelectCharacterDialogTest, TheDiscountLineNamesThePercentAndTheDaysOrHoursLeft) {
    // One promotion serves all cases; just its end moves.
    auto promotion = std::make_shared<DiscountPromotion>();
    const DateTime now(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc);
    struct Case {
        int price, promotionPrice;
        double hoursLeft;
        const char* line;
    };
    // 3 down to 2 is 33.3 percent and shows 33. From a day up only whole days are shown: 30 hours
    // is 1 day and 72.5 is 3. Below a day it is hours. A list price of 0 gives 0% instead of a
    // division by zero.
    const Case cases[] = {
        {100, 70, 30, "\n30% 할인 중! (남은 시간 1일)"},
        {3, 2, 5, "\n33% 할인 중! (남은 시간 5시간)"},
        {300, 210, 72.5, "\n30% 할인 중! (남은 시간 3일)"},
        {0, 0, 1, "\n0% 할인 중! (남은 시간 1시간)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        promotion->End = now.AddHours(c.hoursLeft);
        SelectCharacterCard::PromotionInfo info{c.promotionPrice, promotion};
        EXPECT_EQ(SelectCharacterDialog::DiscountLine(c.price, info, now), c.line);
    }
}

TEST_F(SelectCharacterDialogTest, TheFirstSelectionTurnsTheCardsIntoAListBesideTheCharacter) {
    SelectCharacterDialog* dialog = Open();
    EXPECT_FALSE(dialog->IsListView());
    EXPECT_FALSE(dialog->_characterInfo->ActiveSelf());
    ASSERT_TRUE(Card(dialog, 2)->GetNode().ActiveSelf());
    EXPECT_FALSE(Card(dialog, 3)->GetNode().ActiveSelf());  // no fourth character
    // The account owns the knight, so his card is no shop product, while the hunter's card carries
    // product 502002.
    EXPECT_FALSE(Card(dialog, 0)->IsShopProduct());
    EXPECT_TRUE(Card(dialog, 1)->IsShopProduct());
    EXPECT_EQ(Card(dialog, 1)->ShopProductId, 502002);
    EXPECT_EQ(Card(dialog, 1)->_promotionalText->GetText(), "개장 기념 할인");
    EXPECT_FALSE(Card(dialog, 2)->_promotionalText->GetNode().ActiveSelf());

    dialog->SelectCharacter(Card(dialog, 0));
    EXPECT_TRUE(dialog->IsListView());
    // The card's own node is moved under the list; no second card is made for it.
    EXPECT_EQ(Card(dialog, 0)->GetNode().Parent(), dialog->_list.Get());
    EXPECT_TRUE(dialog->_startButton->GetNode().ActiveSelf());
    EXPECT_FALSE(dialog->_buyButton->GetNode().ActiveSelf());
    EXPECT_EQ(dialog->_name->GetText(), "떠돌이 기사");
    EXPECT_EQ(dialog->_ability->GetText(), "단단한 방어력과 높은 체력으로 오래 버틴다.");

    // A promoted card: the list price struck through, the promotion's price, the discount line.
    dialog->SelectCharacter(Card(dialog, 1));
    // Start and buy exclude each other: an owned character shows the first, one for sale the
    // second.
    EXPECT_FALSE(dialog->_startButton->GetNode().ActiveSelf());
    EXPECT_TRUE(dialog->_buyButton->GetNode().ActiveSelf());
    EXPECT_TRUE(dialog->_originalPrice->GetNode().ActiveSelf());
    EXPECT_EQ(dialog->_originalPrice->GetText(), "<s>300</s>");
    EXPECT_EQ(dialog->_price->GetText(), "210");
    // 300 down to 210 is 30 percent, and the 30 hours left show as 1 day.
    EXPECT_EQ(dialog->_name->GetText(),
              "숲의 사냥꾼<color=#ADD8E6FF><size=48>\n30% 할인 중! (남은 시간 1일)</size></color>");

    // Without a promotion: the list price alone; without a product: "구매 불가".
    dialog->SelectCharacter(Card(dialog, 2));
    EXPECT_FALSE(dialog->_originalPrice->GetNode().ActiveSelf());
    EXPECT_EQ(dialog->_price->GetText(), "500");
    handle->Close();
    // Leaves the shop without products, so the witch, who is not owned, has nothing to be bought
    // with.
    tables.Load<Vrel::PellanSupport::GameCommon::Data::ShopProduct>("[]");
    dialog = Open();
    EXPECT_FALSE(dialog->IsListView());  // a new showing starts from the cards again
    dialog->SelectCharacter(Card(dialog, 2));
    EXPECT_EQ(dialog->_price->GetText(), "구매 불가");
}

TEST_F(SelectCharacterDialogTest, ABoughtCharacterIsRedrawnAsOwnedAndAFailedPurchaseChangesNothing) {
    SelectCharacterDialog* dialog = Open();
    dialog->SelectCharacter(Card(dialog, 1));
    dialog->BuyCharacter();
    // Asserted because the next lines index the list.
    ASSERT_EQ(buyer.calls.size(), 1u);
    EXPECT_EQ(buyer.calls[0].productId, 502002);
    // The promotion's id goes along with the product, so the purchase can be made at the reduced
    // price.
    EXPECT_EQ(buyer.calls[0].promotion, 510001);
    // The curtain is up for as long as the purchase is unanswered, and comes down on failure too.
    EXPECT_TRUE(dialog->_curtain->ActiveSelf());
    buyer.Complete(false);
    EXPECT_FALSE(dialog->_curtain->ActiveSelf());
    EXPECT_TRUE(dialog->_buyButton->GetNode().ActiveSelf());
    EXPECT_TRUE(analytics.events.empty());

    dialog->BuyCharacter();
    // The grant adds the hunter before the refresh and the callback run, so the redraw already
    // finds him owned.
    buyer.Complete(true, [](auto& account) {
        account.Characters()->Add(1060002, std::make_shared<Vrel::PellanSupport::GameCommon::Model::UserCharacter>(1));
    });
    EXPECT_FALSE(Card(dialog, 1)->IsShopProduct());
    // The redraw keeps the selection on the same card.
    EXPECT_EQ(dialog->SelectedCard(), Card(dialog, 1));
    EXPECT_TRUE(dialog->_startButton->GetNode().ActiveSelf());
    EXPECT_FALSE(dialog->_buyButton->GetNode().ActiveSelf());
    EXPECT_EQ(dialog->_name->GetText(), "숲의 사냥꾼");
    // One event for two attempts: the failed one is not logged.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"BuyCharacter:0:502002"}));

    // Hiding clears every card's shop state and the curtain.
    handle->Close();
    for (const auto& card : dialog->Cards()) EXPECT_FALSE(card->IsShopProduct());
}

TEST_F(SelectCharacterDialogTest, StartingAsksOnlyWhenTodaysFateExperienceRunsAreUsedUp) {
    const DateTime today(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc);
    struct Case {
        int earned;
        DateTime earnDate;
        std::optional<MessageBox::ResultValue> answer;  // none: not asked
        bool starts;
    };
    // The limit is 5. Four runs are under it, and five from yesterday no longer count. Five earned
    // at 3 o'clock today do, so the day is compared and not the exact time. Above the limit the
    // question is asked as well, and closing it with None keeps the player from starting just as
    // No does.
    const Case cases[] = {
        {4, today, std::nullopt, true},
        {5, today.AddDays(-1), std::nullopt, true},
        {5, today.AddHours(3), MessageBox::ResultValue::Yes, true},
        {7, today, MessageBox::ResultValue::No, false},
        {5, today, MessageBox::ResultValue::None, false},
    };
    for (const Case& c : cases) {
        // The case number comes from pointer distance, which works because c is a reference into
        // the array.
        SCOPED_TRACE(Format("earned {0}, case {1}", c.earned, static_cast<int>(&c - cases)));
        started.clear();
        uc->Statistics()->SetDailyExpEarnCount(c.earned);
        uc->Statistics()->SetExpEarnDate(c.earnDate);
        DialogAnswerer answers(ui.Loop(), manager);
        // An answer is queued only where a question is expected; the count below also proves that
        // no other box was answered.
        if (c.answer) answers.Then(*c.answer);
        SelectCharacterDialog* dialog = Open();
        Settle();
        dialog->SelectCharacter(Card(dialog, 0));
        dialog->StartAdventure();
        // The question, its answer and the start are spread over frames, so a few must pass before
        // checking.
        ui.StepFrames(3);
        ASSERT_EQ(answers.Answered().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(answers.Answered()[0].title, "운명 경험치 획득 불가");
            // The limit comes from the rules, not a fixed count.
            EXPECT_NE(answers.Answered()[0].message.find("하루에 최대 5회까지"), std::string::npos);
        }
        EXPECT_EQ(started, c.starts ? std::vector<int>{1060001} : std::vector<int>{});
        EXPECT_TRUE(dialog->_startButton->Interactable());
        handle->Close();
    }

    // Closed while it asks: the next showing starts with a usable start button.
    SelectCharacterDialog* dialog = Open();
    Settle();
    dialog->SelectCharacter(Card(dialog, 0));
    // No answerer exists here, so the question stays open and the start button stays locked.
    dialog->StartAdventure();
    EXPECT_FALSE(dialog->_startButton->Interactable());
    handle->Close();
    // The question is a dialog of its own, so it is closed separately if it is still on top. The
    // frames after it let the pending start finish without starting anything.
    if (auto* box = dynamic_cast<MessageBox*>(manager.GetTopmost())) box->Close();
    ui.StepFrames(2);
    dialog = Open();
    dialog->SelectCharacter(Card(dialog, 0));
    EXPECT_TRUE(dialog->_startButton->Interactable());
    EXPECT_TRUE(started.empty());
}

TEST_F(SelectCharacterDialogTest, APlayerPicksACharacterAndStartsWithKeys) {
    std::vector<std::string> sounds;
    // Replaces the sound player for this test; the base teardown resets it.
    UiServices::SetSfxPlayer([&](std::string_view sfx) { sounds.emplace_back(sfx); });
    Open();
    Settle();
    ExpectGolden(term.ScreenText(), "select_character");
    term.Press(U'2');
    Settle();
    ExpectGolden(term.ScreenText(), "select_character_promoted");
    // Goes back from the hunter, who is for sale, to the owned knight, so that Enter starts
    // instead of buying.
    term.Press(U'1');
    term.PressEnter();
    ui.StepFrames(1);
    EXPECT_EQ(started, std::vector<int>{1060001});
    // Only the last sound is checked, as selecting cards may play others before it.
    EXPECT_EQ(sounds.back(), "SFX_StartScenario");

    // Wider terminals put the list beside the character.
    term.Resize(120, 40);
    ExpectGolden(term.ScreenText(), "select_character_120x40");
}

}  // namespace
}  // namespace qel::testing
