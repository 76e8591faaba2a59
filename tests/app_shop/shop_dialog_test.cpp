// The shop dialog on its own, in the terminal at 80x24: the slots as an account and the store make
// them, the package paging, the refusals made before anything is sent, and the fate-experience
// watch. The roads against the game server are in shop_server_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/g.h"
#include "app/services/i_analytics_event_logger.h"
#include "app/store/in_app_purchase_manager.h"
#include "app/store/iap_store.h"
#include "app_store/store_fixture.h"
#include "core/clock.h"
#include "core/enum_names.h"
#include "core/fake_device_clock.h"
#include "core/nls.h"
#include "core/parameterized_game_event.h"
#include "data/design_tables.h"
#include "data/fate_level.h"
#include "data/pellan_support/fate_level.h"
#include "data/pellan_support/game_rule.h"
#include "data/pellan_support/result_code.h"
#include "data/pellan_support/rewarded_ad.h"
#include "data/pellan_support/shop_product.h"
#include "platform/term/terminal_driver.h"
#include "support/dialog_answerer.h"
#include "ui/dialogs/shop_dialog.h"
#include "ui/message_box.h"
#include "ui/ui_dialog_canvas.h"
#include "ui/ui_dialog_manager.h"
#include "userdata/statistics_change_event_parameter.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_context_keeper.h"
#include "userdata/user_change_event_parameter.h"
#include "userdata/user_extensions.h"
#include "userdata/user_rewarded_ad.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::testing {
namespace {

namespace Data = Vrel::PellanSupport::GameCommon::Data;
namespace Model = Vrel::PellanSupport::GameCommon::Model;
using Data::ResultCode;
using Rules = Model::UserExtensions;

// Compares a drawn screen with the stored text file of that name, given without its extension. An
// empty difference means a match; otherwise the difference becomes the failure message.
// ADD_FAILURE is not fatal, so the calling test runs on after a mismatch. The path starts at the
// source directory, so the working directory does not matter.
void ExpectGolden(const std::string& screen, const std::string& name) {
    const std::string difference = platform::term::CompareWithGolden(
        screen, std::filesystem::path(QEL_SOURCE_DIR) / "tests/app_shop/golden" / (name + ".txt"));
    if (!difference.empty()) ADD_FAILURE() << difference;
}

// Keeps the events in the order they were raised, so a test can ask for the first one. Each is
// stored as type, colon and parameter, for example PurchaseGemTry:500001. The colon is written
// even when the parameter is empty, and the float value is dropped.
class RecordingAnalytics final : public IAnalyticsEventLogger {
  public:
    using IAnalyticsEventLogger::Event;
    void Event(EventType type, float, const std::string& sParam) override {
        events.push_back(EnumToString(type) + ":" + sParam);
    }
    std::vector<std::string> events;
};

// Three gem packs (the third not sold by the store), three packages (two of equal sort order, one
// priced below zero) and a gem-priced character.
constexpr const char* kProducts = R"([
  {"Id": 500001, "Name": "보석 한 줌", "OnSale": true, "Type": "Gem", "PaymentType": "Cash", "Price": 1200,
   "SortOrder": 1, "Goods": ["V:1010001:100"]},
  {"Id": 500002, "Name": "보석 주머니", "OnSale": true, "Type": "Gem", "PaymentType": "Cash", "Price": 5900,
   "SortOrder": 2, "Goods": ["V:1010001:550"]},
  {"Id": 500003, "Name": "보석 상자", "OnSale": false, "Type": "Gem", "PaymentType": "Cash", "Price": 12000,
   "SortOrder": 3, "Goods": ["V:1010001:1200"]},
  {"Id": 501002, "Name": "운명의 축복", "Description": "30일 동안 운명 경험치 2배.", "OnSale": true,
   "Type": "Package", "PaymentType": "Cash", "Price": 5500, "SortOrder": 11, "Duration": 720,
   "Goods": ["V:1010001:50"]},
  {"Id": 501001, "Name": "모험가 꾸러미", "Description": "보석 300개.", "OnSale": true,
   "Type": "Package", "PaymentType": "Cash", "Price": 4900, "SortOrder": 10, "Goods": ["V:1010001:300"]},
  {"Id": 501003, "Name": "불사조의 깃털", "Description": "광고 없이 기사회생.", "OnSale": true,
   "Type": "Package", "PaymentType": "Cash", "Price": -1, "SortOrder": 11, "Goods": ["V:1010001:100"]},
  {"Id": 502002, "Name": "숲의 사냥꾼", "OnSale": true, "Type": "Character", "PaymentType": "Gem",
   "Price": 300, "SortOrder": 20, "Goods": ["C:1060002"]}
])";

class ShopDialogTest : public ::testing::Test {
  protected:
    // Language table, globals, clock, game rule and message box template are process-wide, so they
    // are set afresh for each test. The templates are registered before anything opens a dialog,
    // and the canvas is built before the shop is shown on it.
    void SetUp() override {
        Nls::Reset();
        G::Clear();
        // Time stands at noon on 1 March 2024 until a test replaces the clock. The ad count of the
        // day and the hours left on a subscription are both measured against it.
        Clock::Reset(std::make_shared<FakeDeviceClock>(DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc)));
        tables.Load<Data::ShopProduct>(kProducts);
        tables.Load<Data::RewardedAd>(R"([{"Id": 600001, "Name": "무료 보석", "MaxCount": 5, "Goods": ["V:1010002:10"]}])");
        // The same levels go into two tables because two separate FateLevel types are in use.
        // Level 1 needs 100 experience to reach level 2, level 2 needs 250, and the third level is
        // final.
        const std::string levels =
            R"([{"Id": 9010101, "ExpToNext": 100}, {"Id": 9010102, "ExpToNext": 250}, {"Id": 9010103, "IsFinal": true}])";
        tables.Load<Data::FateLevel>(levels);
        tables.Load<GameCommon::Data::FateLevel>(levels);
        auto rule = std::make_shared<Data::GameRule>();
        rule->GoodsLimit.GemMax = 99999;
        rule->GoodsLimit.ExpMax = 99999;
        Data::GameRule::SetData(rule);
        MessageBox::RegisterTemplate();
        MessageBox::SetTemplate(platform::ui::ObjectTemplate<MessageBox>(MessageBox::kTemplateAddress));
        ShopDialog::RegisterTemplate();

        platform::ui::Node& screen = platform::ui::Node::Create("Screen");
        UiDialogCanvas::Build(&screen);
        iap = &screen.AddComponent<InAppPurchaseManager>();
        iap->SetPrompts(&prompts);
        iap->SetLinkedAuthQuery([] { return true; });
        iap->UseStore(std::make_unique<IapStoreEditor>());

        // The starting account is at fate level 1 with 40 of 100 experience, has used two of its
        // five ads and owns no package. The expected texts and the golden screen rest on these
        // values.
        uc = std::make_shared<Model::TrackableUserContext>();
        uc->User()->SetFateLevel(1);
        uc->Statistics()->SetFateExp(40);
        SetAdsWatched(2);
        keeper.SetTrackableUserContext(uc);
    }
    // Takes back the process-wide state that SetUp put in place, so that no rule, template or
    // fixed clock reaches the next test.
    void TearDown() override {
        Data::GameRule::SetData(nullptr);
        MessageBox::SetTemplate({});
        G::Clear();
        Clock::Reset();
    }

    // Replaces the account's record for the one ad product. The date is the day of the fixed
    // clock, so the watches count for today: 2 watched out of a MaxCount of 5 leaves 3. Tests call
    // it before Open so that the slot is filled from the new count.
    void SetAdsWatched(int32_t count) {
        uc->RewardedAds()->Set(600001, std::make_shared<Model::UserRewardedAd>(count, DateTime(2024, 3, 1)));
    }

    // Prepares the dialog, hands it the logger, the two change channels, the account keeper and
    // the store, and only then shows it. Half a second is stepped afterwards so that tests see the
    // shop after its opening frames. The handle stays in the fixture because tests close the shop
    // through it.
    ShopDialog& Open() {
        handle = ShopDialog::PrepareModal(ShopDialog::Template());
        handle->WithDialog([this](ShopDialog* d) {
            ASSERT_NE(d, nullptr);
            d->Analytics = &analytics;
            d->SetUserChangeChannels(&userChannel, &statisticsChannel);
            d->Init(keeper, iap, nullptr);
            dialog = d;
        });
        handle->Show();
        ui.StepSeconds(0.5);
        return *dialog;
    }

    // Gives the text of the message box on top, or an empty string when nothing is open or the
    // topmost dialog is something else, such as the shop itself. An empty result therefore serves
    // as the sign that no refusal was shown.
    std::string TopMessage() {
        auto* box = dynamic_cast<MessageBox*>(manager.GetTopmost());
        return box != nullptr && box->_message ? box->_message->GetText() : std::string();
    }

    // The channels outlive the dialog, as the game component's do.
    ParameterizedGameEvent userChannel;
    ParameterizedGameEvent statisticsChannel;
    // Declared after the channels and therefore destroyed before them, since members go in reverse
    // order. The reference below it points into this driver, so the driver has to come first.
    platform::term::TerminalDriver term;
    platform::ui::HeadlessDriver& ui = term.Ui();
    UiDialogManager manager;
    // Binds the manager declared just above, so it must follow that member; on destruction the
    // scope ends while the manager still exists.
    UiDialogManager::Scope scope{manager};
    DesignTables tables;
    ScriptedPrompts prompts;
    InAppPurchaseManager* iap = nullptr;
    std::shared_ptr<Model::TrackableUserContext> uc;
    Vrel::TrackableUserContextKeeper keeper;
    RecordingAnalytics analytics;
    std::shared_ptr<ShopDialog::HandleEx> handle;
    ShopDialog* dialog = nullptr;
};

TEST_F(ShopDialogTest, GoldenScreenAt80x24) {
    Open();
    ExpectGolden(term.ScreenText(), "shop");
}

TEST_F(ShopDialogTest, SlotsShowTheCountTheStorePricesAndTheFirstPackageNotOwned) {
    // Marked before the shop opens, because the package shown first is chosen on opening. 501001
    // has the lowest sort order, 10, and would otherwise be the one on display.
    Rules::MarkPackageProductPurchased(*uc, 501001, 0);
    ShopDialog& shop = Open();
    EXPECT_EQ(shop._dailyCount->GetText(), "오늘 남은 개수 : 3");
    EXPECT_TRUE(shop._adSlot->Interactable());
    ASSERT_EQ(shop.Cards().size(), 3u) << "one card per gem product";
    EXPECT_EQ(shop.Cards()[0]->_price->GetText(), iap->GetStoreProductPrice(500001));
    // The third card belongs to 500003, the one gem product with OnSale false. It keeps its place
    // in the list and shows the unavailable text instead of a price.
    EXPECT_EQ(shop.Cards()[2]->_price->GetText(), "구매 불가");
    // By sort order, equal keys in table order: the bundle (owned), the blessing, the feather.
    ASSERT_EQ(shop.SpecialPackages().size(), 3u);
    EXPECT_EQ(shop.SpecialPackages()[0]->Id, 501001);
    EXPECT_EQ(shop.SpecialPackages()[1]->Id, 501002);
    EXPECT_EQ(shop.SpecialPackageTableId(), 501002) << "the first package not owned";
    EXPECT_EQ(shop._specialPackageTitle->GetText(), "운명의 축복");
    // The shown package has sort order 11 and the one before it has 10, so there is something to
    // go back to.
    EXPECT_TRUE(shop._prev->Interactable());
    EXPECT_FALSE(shop._next->Interactable()) << "nothing sorts after 11: the feather of equal order is not next";
    EXPECT_TRUE(shop._specialPackageSlot->Interactable());
}

TEST_F(ShopDialogTest, AdSlotIsGreyAndDisabledWithNoWatchLeft) {
    // Five watches against a MaxCount of 5 leave 0. The count is checked both on the label and in
    // the drawn screen, so a label that is set but not visible would also fail.
    SetAdsWatched(5);
    ShopDialog& shop = Open();
    EXPECT_EQ(shop._dailyCount->GetText(), "오늘 남은 개수 : 0");
    EXPECT_FALSE(shop._adSlot->Interactable());
    EXPECT_NE(term.ScreenText().find("오늘 남은 개수 : 0"), std::string::npos);
}

TEST_F(ShopDialogTest, PackageSlotTellsWhatIsOwnedAndForHowLong) {
    struct Case {
        std::string name;
        int32_t product;
        // Hours of the subscription from now; 0 for none.
        int32_t hours;
        std::string text;
    };
    // Time left is rounded down to whole units. Bought at 12:00 and read at 12:30, 720 hours have
    // become 719.5, which is 29 full days and 23.5 hours, so 29 days is shown. Five hours have
    // become 4.5, so 4 hours is shown. A permanent package shows no time at all.
    const std::vector<Case> cases = {
        {"a permanent package", 501001, 0, "구매 완료"},
        {"days left", 501002, 720, "남은 유효기간 : 29일"},
        {"under a day left", 501002, 5, "남은 유효기간 : 4시간"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every package owned: the first one by sort order shows, greyed out.
        Rules::MarkPackageProductPurchased(*uc, 501001, 0);
        Rules::MarkPackageProductPurchased(*uc, 501003, 0);
        // The subscription must be owned in the permanent case too, or the shop would open on it
        // as the first package not owned. That case carries 0 hours, so it borrows 720 here.
        Rules::MarkPackageProductPurchased(*uc, 501002, c.hours == 0 ? 720 : c.hours);
        // A little time passes after the purchase.
        Clock::Reset(std::make_shared<FakeDeviceClock>(DateTime(2024, 3, 1, 12, 30, 0, DateTimeKind::Utc)));
        ShopDialog& shop = Open();
        EXPECT_EQ(shop.SpecialPackageTableId(), 501001);
        // The shop opens on index 0, which is 501001; one step forward reaches the subscription at
        // index 1.
        if (c.product == 501002) shop.OnNextClick();
        EXPECT_EQ(shop.SpecialPackageTableId(), c.product);
        EXPECT_EQ(shop._specialPackagePrice->GetText(), c.text);
        EXPECT_FALSE(shop._specialPackageSlot->Interactable());
        // The shop is closed and given two frames before the clock and the account change beneath
        // it. Each case then starts from a new account at noon, so purchases of one case do not
        // carry over, and the keeper has to be handed that new account explicitly.
        handle->Close();
        ui.StepFrames(2);
        Clock::Reset(std::make_shared<FakeDeviceClock>(DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc)));
        uc = std::make_shared<Model::TrackableUserContext>();
        keeper.SetTrackableUserContext(uc);
    }
}

TEST_F(ShopDialogTest, PagingStaysInsideThePackageList) {
    ShopDialog& shop = Open();
    EXPECT_EQ(shop.SpecialPackageIndex(), 0u);
    shop.OnPrevClick();
    EXPECT_EQ(shop.SpecialPackageIndex(), 0u) << "no package before the first";
    // The handler is called directly, so this tests its own bound and not the state of the button.
    // Five steps from index 0 in a list of three stop at 2 and do not wrap round.
    for (int i = 0; i < 5; ++i) shop.OnNextClick();
    EXPECT_EQ(shop.SpecialPackageIndex(), 2u) << "no package after the last";
    EXPECT_EQ(shop.SpecialPackageTableId(), 501003);
    // This step back goes through the key, which shows that the terminal binding reaches the same
    // paging.
    term.Press(U'<');
    EXPECT_EQ(shop.SpecialPackageIndex(), 1u);
}

TEST_F(ShopDialogTest, RefusalsFromTheShopsStateAreShownAndNothingStarts) {
    struct Case {
        std::string name;
        std::function<void(ShopDialog&)> act;
        std::string box;
    };
    const std::vector<Case> cases = {
        {"a package priced below zero", [](ShopDialog& shop) {
             // Two steps lead from index 0 to 501003 at index 2. Its OnSale is true, so the
             // refusal comes from its price of -1 alone.
             shop.OnNextClick();
             shop.OnNextClick();
             shop.OnSpecialPackageClick();
         }, Nls::Str(ResultCode::NotOnSale)},
        {"a package already owned", [this](ShopDialog& shop) {
             // The package is marked only after the shop has opened, so the click has to consult
             // the account again and cannot rely on what was drawn. The account is read through
             // the fixture because each case replaces it.
             Rules::MarkPackageProductPurchased(*uc, 501001, 0);
             shop.OnSpecialPackageClick();
         }, Nls::Str(ResultCode::PackageProductAlreadyPurchased)},
        {"a card the list does not hold", [](ShopDialog& shop) { shop.OnPurchaseClick(7); }, ""},
        {"a card of a product the table lacks", [](ShopDialog& shop) {
             // The card itself is valid, but its product id is changed to one that is in no table.
             // Index 7 in the case above fails earlier, since only three cards exist, and shows no
             // box.
             shop.Cards()[1]->ProductId = 509999;
             shop.OnPurchaseClick(1);
         }, Nls::Str(ResultCode::PaymentInvalidProduct)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopDialog& shop = Open();
        c.act(shop);
        ui.StepFrames(3);
        EXPECT_EQ(TopMessage(), c.box);
        // The prompts belong to the fixture and their count is not reset between cases, so a
        // loading prompt in one case would fail all later ones as well.
        EXPECT_EQ(prompts.loadingShown, 0) << "no purchase road started";
        EXPECT_FALSE(iap->IsPurchaseRunning());
        EXPECT_FALSE(shop.IsBusy());
        if (auto* box = dynamic_cast<MessageBox*>(manager.GetTopmost()); box != nullptr && box != nullptr) box->Close();
        // The refusal box is closed before the shop beneath it, and two frames let both go. The
        // manager is shared by all cases, so anything left open would still be there for the next
        // one.
        handle->Close();
        ui.StepFrames(2);
        uc = std::make_shared<Model::TrackableUserContext>();
        keeper.SetTrackableUserContext(uc);
    }
}

TEST_F(ShopDialogTest, FateWatchAddsTheTrueGainAcrossLevelAndExperienceChanges) {
    ShopDialog& shop = Open();
    // The server's change set: level 1 -> 2, experience 40 -> 30 (100 to reach level 2, then 30).
    uc->User()->SetFateLevel(2);
    // The account is given its new values before the events are raised, in the order in which a
    // change set arrives. At level 1 with 40 of 100, 60 were missing; 30 more in level 2 make 90.
    // Subtracting the plain values would give 30 - 40 = -10.
    uc->Statistics()->SetFateExp(30);
    auto userTracker = std::make_shared<Vrel::UserChangeEventParameter::Tracker>();
    userTracker->TrackSet(Vrel::UserExtensions::PropertyTable::User::FateLevel(), int32_t{1}, int32_t{2});
    auto statisticsTracker = std::make_shared<Vrel::StatisticsChangeEventParameter::Tracker>();
    statisticsTracker->TrackSet(Vrel::UserExtensions::PropertyTable::Statistics::FateExp(), int32_t{40}, int32_t{30});
    const Vrel::UserChangeEventParameter user(userTracker);
    const Vrel::StatisticsChangeEventParameter statistics(statisticsTracker);
    // The level and the experience arrive through separate channels, each with only its own half
    // of the change. The gain is checked after both, when it must be 90 and must not have been
    // counted twice.
    userChannel.Raise(&user);
    statisticsChannel.Raise(&statistics);
    EXPECT_EQ(shop.GainedExp(), 90) << "60 to the next level and 30 into it";
    EXPECT_EQ(shop.LevelText(), "( 운명 레벨 1 → 2 )");
    // Other changes and other parameters count for nothing.
    const Vrel::UserChangeEventParameter empty(Vrel::UserChangeEventParameter::Empty());
    // An event with no tracked change and a null parameter are both accepted and leave the sum at
    // 90.
    userChannel.Raise(&empty);
    userChannel.Raise(nullptr);
    EXPECT_EQ(shop.GainedExp(), 90);
    handle->Close();
    ui.StepFrames(2);
    EXPECT_EQ(shop.GainedExp(), 0) << "cleared when hidden";
    // This event still holds the change from level 1 to 2, so a shop that was still listening
    // would count it again.
    userChannel.Raise(&user);
    EXPECT_EQ(shop.GainedExp(), 0) << "not listening while closed";
}

TEST_F(ShopDialogTest, KeysReachTheSlotsAndEscapeCloses) {
    Open();
    term.Press(U'1');
    ui.StepFrames(3);
    // The attempt is logged when the slot is chosen, before the purchase has any outcome, so it is
    // the first event even though this purchase fails.
    EXPECT_EQ(analytics.events.front(), "PurchaseGemTry:500001");
    // The store-free road fails without a server: the error box names the transport's code.
    ASSERT_TRUE(ui.StepUntil([&] { return !TopMessage().empty(); }, 200));
    EXPECT_EQ(TopMessage(), Nls::Str(ResultCode::ClientSendFail));
    // Enter answers the error box, and the shop stays busy until that is done. Escape is pressed
    // only afterwards, so that it meets the shop and not the box above it or a purchase still
    // running.
    term.PressEnter();
    ASSERT_TRUE(ui.StepUntil([&] { return !dialog->IsBusy(); }, 200));
    term.PressEscape();
    ui.StepFrames(3);
    EXPECT_FALSE(handle->IsValid());
}

}  // namespace
}  // namespace qel::testing
