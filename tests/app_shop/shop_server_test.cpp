// The shop against the real qel-server and the simulated store and ads: opening it, the free-gem
// ad within and past its daily limit, and cash purchases of a gem pack and of packages through the
// dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/advert_manager.h"
#include "app/services/i_analytics_event_logger.h"
#include "app/store/not_enough_gem_message_handler.h"
#include "app_store/store_fixture.h"
#include "core/enum_names.h"
#include "core/nls.h"
#include "core/parameterized_game_event.h"
#include "data/pellan_support/result_code.h"
#include "platform/device/device.h"
#include "platform/term/terminal_driver.h"
#include "support/dialog_answerer.h"
#include "ui/dialogs/shop_dialog.h"
#include "ui/dialogs/shop_dialog_handler.h"
#include "ui/message_box.h"
#include "ui/ui_dialog_canvas.h"
#include "ui/ui_dialog_manager.h"
#include "userdata/trackable_user_context_keeper.h"
#include "userdata/user_change_event_parameter.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::testing {
namespace {

namespace Data = Vrel::PellanSupport::GameCommon::Data;
using Data::ResultCode;
using Answer = MessageBox::ResultValue;

constexpr int32_t kGemPack = 500001;         // 100 gems
constexpr int32_t kStarterPackage = 501001;  // permanent: 300 gems and a character
// This amount and the daily limit below must agree with the data the server runs on. The tests
// compute balances from them: five watches at 10 gems add 50.
constexpr int32_t kFreeGemsPerAd = 10;
constexpr int32_t kAdsPerDay = 5;

// Unlike a plain log, this one is meant for counting. The colon is added only when there is a
// parameter, so an event without one is looked up by its bare name, such as EnterShop.
class RecordingAnalytics final : public IAnalyticsEventLogger {
  public:
    using IAnalyticsEventLogger::Event;
    void Event(EventType type, float, const std::string& sParam) override {
        events.push_back(EnumToString(type) + (sParam.empty() ? "" : ":" + sParam));
    }
    // Compares whole strings, so PurchaseGem:500001 does not also count PurchaseGemTry:500001.
    int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
    std::vector<std::string> events;
};

// A logged-in account in the service hub's keeper, the account-change channels, the shop's
// templates over a dialog canvas drawn at 80x24, the ad manager over the simulated ad service, and
// the message boxes answered from a script.
struct ShopWorld : StoreWorld {
    // The terminal draws the loop and scene that the base class already owns, so dialogs, store
    // and server traffic all advance with the same frames. The base is constructed before the
    // members, which makes its ui usable here.
    ShopWorld() : term(ui.Loop(), ui.GetScene()) {
        MessageBox::RegisterTemplate();
        MessageBox::SetTemplate(platform::ui::ObjectTemplate<MessageBox>(MessageBox::kTemplateAddress));
        ShopDialog::RegisterTemplate();
        platform::ui::Node& screen = platform::ui::Node::Create("Screen");
        UiDialogCanvas::Build(&screen);

        platform::AdService::Options ads;
        // A short countdown lets a test sit through several ads without a long wait.
        ads.countdownSeconds = 0.2;
        adverts = &screen.AddComponent<AdvertManager>();
        adverts->FreeGemAdUnitId = "free-gem";
        adverts->LastChanceAdUnitId = "last-chance";
        adverts->FreeRefreshRewardAdUnitId = "free-refresh";
        adverts->NewAdventureAdUnitId = "new-adventure";
        adverts->UseService(std::make_unique<platform::AdService>(ads));
        G::SetAdvertManager(adverts);

        game->LoadGameEventAssets({}, {});
        Enter();
        // The keeper is handed the account only after Enter has run. The shop reads the account
        // through this keeper, and some tests look there for what a purchase changed.
        G::RemoteKeeper().SetTrackableUserContext(game->account);
        LoadStore();
        // Waits until the ad manager has initialised, so that a test's first key press does not
        // meet it half started.
        Pump([&] { return adverts->Initialized(); }, 10);
        Frames(3);
        handler.SetAnalytics(&analytics);
    }
    ~ShopWorld() {
        // The shop listens to the game component's channels until it closes.
        if (ShopDialog* shop = Shop()) shop->Close();
        // The template, the keeper's account and the network state outlive this object, so they
        // are put back here. The network is switched on again because one test ends with it
        // switched off.
        MessageBox::SetTemplate({});
        G::RemoteKeeper().SetTrackableUserContext(nullptr);
        platform::Device::Current().SetNetworkReachable(true);
    }

    // The shop as the handler opened it, or null.
    ShopDialog* Shop() const { return dynamic_cast<ShopDialog*>(dialogs.GetTopmost()); }
    MessageBox* Box() const { return answers.Open(); }
    std::string BoxText() const { return Box() != nullptr && Box()->_message ? Box()->_message->GetText() : ""; }

    // Waits for either outcome, the shop or a box that refuses it, so a refusal ends the wait
    // early. The result is null when the shop is not the topmost dialog, and callers must check
    // it; BoxText then tells the reason.
    ShopDialog* Open() {
        handler.OpenShop(*game);
        Pump([&] { return Shop() != nullptr || Box() != nullptr; }, 20);
        Frames(30);
        return Shop();
    }
    // Runs until the shop's own work (ad, request, purchase) has ended.
    void Settle(ShopDialog& shop) {
        // These frames let a key press or click take effect first. Without them the shop could
        // still look idle and the wait below would end before the work had begun.
        Frames(2);
        Pump([&] { return !shop.IsBusy() && !manager->IsPurchaseRunning(); }, 60);
        Frames(5);
    }
    // Logs in again to ask the server for the balance instead of trusting what the client has
    // added up. Event and cash gems are summed, and -1 stands for a failed login.
    int32_t ServerGems() {
        if (Login(guest) != 1 || !game->account) return -1;
        return game->account->User()->GemEvent() + game->account->User()->GemCash();
    }

    platform::term::TerminalDriver term;
    // Mutable so that the const lookup of the shop can ask for the topmost dialog. It is declared
    // before the scope and the answerer, which both use it.
    mutable UiDialogManager dialogs;
    UiDialogManager::Scope scope{dialogs};
    DialogAnswerer answers{ui.Loop(), dialogs};
    AdvertManager* adverts = nullptr;
    ShopDialogHandler handler;
    RecordingAnalytics analytics;
};

TEST(ShopServer, OpensOnlyWithTheServersConsentOneAtATimeAndAgainAfterClosing) {
    ShopWorld world;
    ASSERT_NE(world.Open(), nullptr);
    EXPECT_TRUE(world.handler.IsOpened());
    EXPECT_EQ(world.analytics.Count("EnterShop"), 1);
    ASSERT_EQ(world.answers.Answered().size(), 0u);

    // While it is open another opening is refused at once.
    world.handler.OpenShop(*world.game);
    world.Frames(2);
    EXPECT_EQ(world.BoxText(), Nls::Str("상점이 이미 열려 있습니다."));
    // Answering the box removes it from above the shop. The lookup that follows sees only the
    // topmost dialog, so it would return null while the box was still there.
    world.answers.Then(Answer::Yes);
    world.Frames(3);

    // Closed, it opens again; the second opening sees the account kept up by the first.
    ShopDialog* shop = world.Shop();
    ASSERT_NE(shop, nullptr);
    shop->Close();
    world.Frames(3);
    EXPECT_FALSE(world.handler.IsOpened());
    ASSERT_NE(world.Open(), nullptr);
    EXPECT_EQ(world.analytics.Count("EnterShop"), 2);
    // No ad has been watched yet, so the reopened shop still offers the whole daily allowance of
    // 5.
    EXPECT_EQ(world.Shop()->_dailyCount->GetText(), Nls::TryFormat("오늘 남은 개수 : {0}", kAdsPerDay));
    world.Shop()->Close();
    world.Frames(3);

    // Without a network nothing is sent.
    platform::Device::Current().SetNetworkReachable(false);
    world.handler.OpenShop(*world.game);
    world.Frames(2);
    EXPECT_EQ(world.BoxText(), Nls::Str(ResultCode::ClientSendFail));
    // An opening that failed must not leave the handler believing a shop is open, or later
    // openings would be refused.
    EXPECT_FALSE(world.handler.IsOpened());
}

TEST(ShopServer, TheFirstOfTwoQuickOpeningsOpensAndTheSecondShowsTheChannelsRefusal) {
    ShopWorld world;
    world.handler.OpenShop(*world.game);
    // No frame runs between the two calls, so the first request is still under way when the second
    // is made. No shop is open yet either, so the refusal is the one for a full request queue and
    // not the one for a shop already open.
    world.handler.OpenShop(*world.game);
    world.Pump([&] { return world.Shop() != nullptr; }, 20);
    world.Frames(30);
    ASSERT_NE(world.Shop(), nullptr);
    EXPECT_EQ(world.analytics.Count("EnterShop"), 1);
    // The refusal came first and lies under the shop.
    std::vector<std::string> boxes;
    if (const auto* pool = world.dialogs.PoolOf("MessageBox")) {
        // The box lies under the shop, so asking for the topmost dialog would not find it. The
        // pool can also hold boxes that are no longer shown, hence the check that each is in use.
        for (const auto& [id, info] : *pool) {
            const auto* box = dynamic_cast<const MessageBox*>(info.Dialog.Get());
            if (box != nullptr && world.dialogs.IsInUse(*box)) boxes.push_back(box->_message->GetText());
        }
    }
    EXPECT_EQ(boxes, std::vector<std::string>{Nls::Str(ResultCode::RequestQueueFull)});
}

TEST(ShopServer, AShopDestroyedWithoutClosingDoesNotKeepTheNextOneShut) {
    ShopWorld world;
    ShopDialog* shop = world.Open();
    ASSERT_NE(shop, nullptr);
    // Its screen replaced: the dialog goes without its close callback.
    shop->GetNode().Destroy();
    world.Frames(3);
    // Opening again shows that the handler does not depend on the close callback to learn that its
    // dialog is gone.
    ASSERT_NE(world.Open(), nullptr) << world.BoxText();
    EXPECT_EQ(world.analytics.Count("EnterShop"), 2);
}

TEST(ShopServer, ClosingTheShopDuringAnAdEndsItsWaitAndTheAdChangesNothingAfterwards) {
    ShopWorld world;
    ShopDialog* shop = world.Open();
    ASSERT_NE(shop, nullptr);
    const int32_t before = world.ServerGems();
    world.term.Press(U'a');
    // Waits until the ad is really on screen, so that the shop closes in the middle of it. The ad
    // then runs to its end on its own, and the further frames give a late claim or box time to
    // appear before the checks.
    world.Pump([&] { return world.adverts->IsShowing(); }, 20);
    shop->Close();
    world.Pump([&] { return !world.adverts->IsShowing(); }, 20);
    world.Frames(30);
    EXPECT_EQ(world.Box(), nullptr) << world.BoxText();
    EXPECT_FALSE(world.handler.IsOpened());
    EXPECT_EQ(world.ServerGems(), before) << "no reward was claimed for the shop that went";
    // The next shop starts clean.
    ShopDialog* again = world.Open();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsBusy());
    EXPECT_TRUE(again->_adSlot->Interactable());
}

TEST(ShopServer, TheNotEnoughGemsPromptOpensTheShopOnlyOnYes) {
    ShopWorld world;
    NotEnoughGemMessageHandler prompt(&world.handler);
    // Both the refusal and a box closed without a choice must leave the shop shut. Each round
    // queues exactly one answer for its one prompt.
    for (const Answer answer : {Answer::No, Answer::None}) {
        SCOPED_TRACE(static_cast<int>(answer));
        world.answers.Then(answer);
        prompt.Show();
        world.Frames(10);
        EXPECT_EQ(world.Shop(), nullptr);
        EXPECT_EQ(world.analytics.Count("EnterShop"), 0);
    }
    world.answers.Then(Answer::Yes);
    prompt.Show();
    world.Pump([&] { return world.Shop() != nullptr; }, 20);
    // Two prompts from the loop and this one make three. The texts are checked on the first, and
    // EnterShop is counted once because only the last prompt led to the shop.
    ASSERT_EQ(world.answers.Answered().size(), 3u);
    EXPECT_EQ(world.answers.Answered()[0].title, Nls::Str("보석 부족"));
    EXPECT_EQ(world.answers.Answered()[0].message,
              Nls::Str("현재 보유한 보석이 부족합니다.") + "\n" + Nls::Str("(상점에서 무료로 얻거나 구매할 수 있습니다.)") +
                  "\n" + Nls::Str("상점으로 이동하시겠습니까?"));
    EXPECT_EQ(world.analytics.Count("EnterShop"), 1);
}

TEST(ShopServer, FreeGemAdGrantsGemsWithinItsDailyLimitAndIsRefusedPastIt) {
    ShopWorld world;
    const int32_t before = world.ServerGems();
    ShopDialog* shop = world.Open();
    ASSERT_NE(shop, nullptr);
    for (int watched = 1; watched <= kAdsPerDay; ++watched) {
        SCOPED_TRACE(watched);
        // The answer is queued before the key is pressed, because the result box comes up and is
        // answered while Settle is running.
        world.answers.Then(Answer::Yes);
        world.term.Press(U'a');
        world.Settle(*shop);
        ASSERT_EQ(world.answers.Answered().size(), static_cast<size_t>(watched));
        EXPECT_EQ(world.answers.Answered().back().title, Nls::Str("무료 보석 획득"));
        // The label counts down from 4 after the first watch to 0 after the fifth.
        EXPECT_EQ(shop->_dailyCount->GetText(), Nls::TryFormat("오늘 남은 개수 : {0}", kAdsPerDay - watched));
    }
    EXPECT_FALSE(shop->_adSlot->Interactable()) << "greyed out at 0 until the shop opens again";
    EXPECT_EQ(world.analytics.Count("AdClicked"), kAdsPerDay);
    EXPECT_EQ(world.analytics.Count("AdRewarded"), kAdsPerDay);

    // Past the limit the server refuses the watch before any ad is shown.
    const size_t loads = world.adverts->Service()->LoadCount();
    world.answers.Then(Answer::Yes);
    // Calls the handler directly, since the slot is disabled by now. This brings the request to
    // the server, whose own limit is what is being tested here.
    shop->OnAdWatchSlotClicked();
    world.Settle(*shop);
    ASSERT_EQ(world.answers.Answered().size(), static_cast<size_t>(kAdsPerDay + 1));
    EXPECT_EQ(world.answers.Answered().back().message, Nls::Str(ResultCode::AdsRewardFailMaxCount));
    // An unchanged load count shows that no further ad was fetched for the refused watch. The
    // balance below has grown by 5 * 10 = 50, with nothing added for the sixth attempt.
    EXPECT_EQ(world.adverts->Service()->LoadCount(), loads);
    EXPECT_EQ(world.ServerGems(), before + kAdsPerDay * kFreeGemsPerAd);
}

TEST(ShopServer, AnAdThatDidNotLoadSaysSoAndGrantsNothing) {
    ShopWorld world;
    // The ad manager was initialised when the world was built, so ads loaded then are not affected
    // by this change. That is why the first attempts may still succeed.
    world.adverts->Service()->Settings().behaviour = [](const std::string&) {
        return platform::AdService::UnitBehaviour::FailLoad;
    };
    // Both ads of the unit reload and fail again at the next attempt.
    ShopDialog* shop = world.Open();
    ASSERT_NE(shop, nullptr);
    const int32_t before = world.ServerGems();
    world.answers.Then(Answer::Yes);
    world.term.Press(U'a');
    world.Settle(*shop);
    // The ads loaded before the behaviour changed may still show; run until one fails to load.
    for (int attempt = 0; attempt < 4 && world.answers.Answered().back().message !=
                                            Nls::Str("광고가 아직 로드되지 않았습니다. 잠시 후 다시 시도해 주세요.");
         ++attempt) {
        world.answers.Then(Answer::Yes);
        world.term.Press(U'a');
        world.Settle(*shop);
    }
    EXPECT_EQ(world.answers.Answered().back().message,
              Nls::Str("광고가 아직 로드되지 않았습니다. 잠시 후 다시 시도해 주세요."));
    // How many ads still played is not fixed, so the expected balance follows the number of
    // rewards logged: with two rewarded ads it has to be 20 higher, with none it must be
    // unchanged.
    const int granted = world.analytics.Count("AdRewarded");
    EXPECT_EQ(world.ServerGems(), before + granted * kFreeGemsPerAd) << "only watched ads were paid";
}

TEST(ShopServer, AGemPackBoughtThroughTheShopIsGrantedOnceWithItsResultBox) {
    ShopWorld world;
    ShopDialog* shop = world.Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Cards()[0]->ProductId, kGemPack);
    EXPECT_EQ(shop->Cards()[0]->_price->GetText(), world.manager->GetStoreProductPrice(kGemPack));
    world.answers.Then(Answer::Yes);
    world.term.Press(U'1');
    world.Settle(*shop);
    ASSERT_EQ(world.answers.Answered().size(), 1u);
    EXPECT_EQ(world.answers.Answered()[0].title, Nls::Str("구매 성공"));
    EXPECT_EQ(world.answers.Answered()[0].message, Nls::TryFormat("{0} 구매를 완료했습니다.", "보석 한 줌"));
    EXPECT_EQ(world.analytics.Count("PurchaseGemTry:500001"), 1);
    EXPECT_EQ(world.analytics.Count("PurchaseGem:500001"), 1);
    // The same 100 gems are checked in the client's account and, at the end, on the server. A
    // second grant would show as 200. The empty pending file shows that no purchase is left over
    // to be delivered later.
    EXPECT_EQ(G::RemoteKeeper().Uc()->User()->GemCash(), 100) << "the reply's change set reached the account";
    EXPECT_TRUE(platform::StoreBillingService::ReadPendingFile(world.file).empty());
    EXPECT_EQ(world.ServerGemCash(), 100);
}

TEST(ShopServer, APackageBoughtThroughTheShopShowsItIsOwnedAndHowLongItLasts) {
    ShopWorld world;
    ShopDialog* shop = world.Open();
    ASSERT_NE(shop, nullptr);
    // The new account owns no package, so the shop opens on the first one by sort order.
    ASSERT_EQ(shop->SpecialPackageTableId(), kStarterPackage);
    world.answers.Then(Answer::Yes);
    world.term.Press(U'b');
    world.Settle(*shop);
    EXPECT_EQ(world.analytics.Count("PurchasePackageTry:501001"), 1);
    EXPECT_EQ(world.analytics.Count("PurchasePackage:501001"), 1);
    EXPECT_EQ(shop->_specialPackagePrice->GetText(), Nls::Str("구매 완료"));
    EXPECT_FALSE(shop->_specialPackageSlot->Interactable());

    // The subscription package next to it: bought, its slot counts the days left.
    world.term.Press(U'>');
    ASSERT_EQ(shop->SpecialPackageTableId(), 501002);
    world.answers.Then(Answer::Yes);
    world.term.Press(U'b');
    world.Settle(*shop);
    // Only whole days are counted, so a term of 30 days reads 29 as soon as a little of it has
    // passed.
    EXPECT_EQ(shop->_specialPackagePrice->GetText(), Nls::TryFormat("남은 유효기간 : {0}일", 29));
    EXPECT_FALSE(shop->_specialPackageSlot->Interactable());
    // The cash gems of both packages add up on the server: 300 from the first and 50 from the
    // second make 350.
    EXPECT_EQ(world.ServerGemCash(), 300 + 50);
}

TEST(ShopServer, FateExperienceGainedDuringAPurchaseIsReportedAfterItsResult) {
    ShopWorld world;
    ShopDialog* shop = world.Open();
    ASSERT_NE(shop, nullptr);
    auto uc = G::RemoteKeeper().Uc();
    const int32_t expBefore = uc->Statistics()->FateExp();
    // While the purchase runs the account gains a fate level, as a change set would announce.
    world.manager->SetRoadProbe([&](InAppPurchaseManager::RoadPoint point) {
        // The probe is called at several points of a purchase. Acting only at delivery raises the
        // level once, while the purchase is still running and before its result is shown.
        if (point != InAppPurchaseManager::RoadPoint::Delivered) return;
        // The account is changed before the event is raised, so a listener that reads the account
        // already finds level 2. The event goes out on the game's own channel, the one the opened
        // shop listens to.
        uc->User()->SetFateLevel(2);
        auto tracker = std::make_shared<Vrel::UserChangeEventParameter::Tracker>();
        tracker->TrackSet(Vrel::UserExtensions::PropertyTable::User::FateLevel(), int32_t{1}, int32_t{2});
        const Vrel::UserChangeEventParameter change(tracker);
        world.game->UserChangeEvent()->Raise(&change);
    });
    // Two answers are queued because two boxes follow each other, first the purchase result and
    // then the experience gained.
    world.answers.Then(Answer::Yes).Then(Answer::Yes);
    world.term.Press(U'1');
    world.Settle(*shop);
    // The expected amount is computed from the level and experience held before the purchase. It
    // must be positive, or the second box would have nothing to report and the checks below would
    // prove little.
    const int32_t gained = Vrel::UserExtensions::ComputeGainedExp(*uc, 1, expBefore);
    ASSERT_GT(gained, 0);
    ASSERT_EQ(world.answers.Answered().size(), 2u);
    EXPECT_EQ(world.answers.Answered()[0].title, Nls::Str("구매 성공"));
    EXPECT_EQ(world.answers.Answered()[1].title, Nls::Str("운명 경험치 획득"));
    EXPECT_EQ(world.answers.Answered()[1].message,
              Nls::TryFormat("운명 경험치를 {0} 획득했습니다.", gained) + "\n( 운명 레벨 1 → 2 )");
    // Once reported, the gain is cleared, so a later purchase does not announce it again.
    EXPECT_EQ(shop->GainedExp(), 0);
}

}  // namespace
}  // namespace qel::testing
