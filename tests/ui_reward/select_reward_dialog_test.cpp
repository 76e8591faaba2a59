/*
 * Drives the dialog in which a player picks one reward of several, from the stored offer through
 * refreshes paid by gems, pass or ad to the result handed over on closing. The fixture loads small
 * tables and rules and links an event, a stage and a run. Its services are callbacks that record
 * what the dialog asks for and answer from fixture fields. Open copies these services into a new
 * dialog, so a callback must be replaced before Open, while the fields it reads may change later.
 * Requests end in Send, which replies with prepared codes. The last test reaches the dialog
 * through a played event script instead of Open.
 */
#include "ui/dialogs/select_reward_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "adventure/reward_offer.h"
#include "adventure/script_player/script_player.h"
#include "adventure/stage_context.h"
#include "adventure/stage_event_system/stage_event_script_reader.h"
#include "app/services/localization_manager.h"
#include "core/game_event.h"
#include "data/design_tables.h"
#include "data/game_rule.h"
#include "data/item.h"
#include "data/pellan_support/result_code.h"
#include "data/reward.h"
#include "data/stage_event_conditional/i_state_parameters.h"
#include "data/table_type.h"
#include "data/value.h"
#include "protocol/message/pq_refresh_reward.h"
#include "protocol/message/pq_refresh_reward_with_ad.h"
#include "ui/dialog_fixture.h"
#include "userdata/vrel_user_extensions.h"

namespace qel {
namespace {

namespace GD = GameCommon::Data;
namespace Msg = Vrel::PellanSupport::GameCommon::Message;
using Vrel::PellanSupport::GameCommon::Data::ResultCode;

// A mismatch is reported without ending the test, so a test with two golden screens still compares
// the second when the first differs.
void ExpectRewardGolden(const std::string& screen, const std::string& name) {
    const std::string difference = platform::term::CompareWithGolden(
        screen, std::filesystem::path(QEL_SOURCE_DIR) / "tests/ui_reward/golden" / (name + ".txt"));
    if (!difference.empty()) ADD_FAILURE() << difference;
}

// RefreshPrice goes by act: 10 in act 1 and 20 from act 2 on. Two refreshes are allowed for one
// offer, and the value limits are high enough not to cut the small rewards used here.
constexpr const char* kRules = R"({"Stats": {"AttackLimit": 99, "DefenseLimit": 99, "MaxHpLimit": 200},
    "Reward": {"MaxSkillKind": 3, "MaxEmblemKind": 3, "MaxRefreshCount": 2, "RefreshPrice": [10, 20],
               "FreePass": [501003], "Fallbacks": [["V:1010003:15", 1]]}})";

// Keeps both sides of the dialog in one place: the game state it reads, and the records of what it
// requested, saved, reported and returned.
class SelectRewardDialogTest : public testing::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        tables.Load<GD::Value>(
            R"([{"Id": 1010003, "Name": "골드", "Desc": "돈"}, {"Id": 1010101, "Name": "공격력", "Desc": "공격이 세진다"},
            {"Id": 1010102, "Name": "방어력", "Desc": "덜 아프다"}, {"Id": 1010105, "Name": "체력"}, {"Id": 1010106, "Name": "최대 체력", "Desc": "더 버틴다"}])");
        tables.Load<GD::Item>(R"([{"Id": 1050001, "Name": "물약", "Class": "All", "Effects": ["V:1010105:10"]}])");
        // Reward 2020001 has six entries for three cards, which leaves three others for a refresh.
        // Reward 2020002 has as many entries as cards, so both are offered and only their order is
        // open; with Again false it cannot be refreshed.
        tables.Load<GD::Reward>(R"([
            {"Id": 2020001, "Name": "전리품", "Title": "전리품을 하나 고르세요", "PickCount": 3, "Again": true,
             "Rewards": [["V:1010101:2", 1], ["V:1010102:2", 1], ["V:1010106:10", 1], ["I:1050001", 1],
                         ["V:1010105:5", 1], ["V:1010003:5", 1]]},
            {"Id": 2020002, "Name": "작은 보상", "Title": "하나 고르세요", "PickCount": 2, "Again": false,
             "Rewards": [["V:1010101:2", 1], ["V:1010102:2", 1]]}])");
        LoadRules(kRules);
        SelectRewardDialog::RegisterTemplate();
        // The event reaches the run through the stage by plain pointers to fixture members, so
        // both links must be set before a dialog is opened.
        stage.AdventureContext = &run;
        event.StageContext = &stage;
        run.Act = 1;
        // Enough for two refreshes at the act 1 price: 25 - 10 - 10 leaves 5.
        user->SetGemCash(25);
        owner = &platform::ui::Node::Create("Game");

        // These callbacks read the fixture's fields when they are called, so a test can go offline
        // or gain a pass while the dialog is open.
        services.IsReachable = [this] { return reachable; };
        services.FindValidRefreshFreePass = [this](std::span<const int32_t>) { return freePass; };
        // The dialog gets a copy to spend from, which lets a test compare it with the untouched
        // user.
        services.CloneUser = [this] { return user->Clone(); };
        services.ChannelReserve = [this](std::shared_ptr<ICall> call) { reserved.push_back(call); };
        services.ChannelSend = [this](std::shared_ptr<ICall> call) { return Send(std::move(call)); };
        services.RequestOwner = owner;
        // The ad does not end by itself. Both callbacks are kept, and the test picks the ending by
        // calling one of them, or neither.
        services.RunFreeRefreshRewardAd = [this](std::function<void()> onSuccess, std::function<void(bool)> onClosed) {
            adSuccess = std::move(onSuccess);
            adClosed = std::move(onClosed);
        };
        services.ShowNotEnoughGem = [this] { journal.push_back("not enough gems"); };
        // The value is cut to a whole number and left out when there is none, so kind 21 with
        // value 1 is journaled as "analytics 21 1".
        services.Analytics = [this](int32_t kind, std::optional<float> value) {
            journal.push_back("analytics " + std::to_string(kind) + (value ? " " + std::to_string(int(*value)) : ""));
        };
        services.SaveRewardContext = [this] { ++saves; };
    }
    void TearDown() override {
        GD::GameRule::SetData(nullptr);
        DialogTest::TearDown();
    }
    static void LoadRules(const char* json) {
        GD::GameRule rule;
        rule.Load(std::any(std::string(json)));
    }

    // Plays the server. It waits a frame first, so a reply does not come within the call that sent
    // the request, and it takes the call by value to keep it alive over that wait.
    platform::Task<void> Send(std::shared_ptr<ICall> call) {
        co_await platform::NextFrame();
        // A reserved call that was not needed comes back without a message. It gets no reply and
        // uses up no prepared code.
        if (!call->Message()) {
            sent.push_back("release");
            co_return;
        }
        if (auto* refresh = dynamic_cast<Msg::PqRefreshReward*>(call->Message().get())) {
            sent.push_back("refresh act " + std::to_string(refresh->Act) + " price " + std::to_string(refresh->Price) +
                           " pass " + std::to_string(refresh->FreePass));
            hashes.push_back(*refresh->UserHash);
            // The loop's time of each gem or pass refresh, from which the waits between retries
            // are measured.
            sentAt.push_back(ui.Loop().RealTime());
        } else if (auto* ad = dynamic_cast<Msg::PqRefreshRewardWithAd*>(call->Message().get())) {
            sent.push_back("ad act " + std::to_string(ad->Act));
        }
        // Codes are used in order, one for each answered call; once they run out, the answer is
        // Ok. With no codes set, requests therefore succeed at the first attempt.
        const int32_t code = answer < codes.size() ? codes[answer++] : static_cast<int32_t>(ResultCode::Ok);
        call->SetReply(Pellan::Core::Message::Reply(code));
    }

    // Opens the dialog for a row of the reward table and steps two frames so that it is up.
    // Services and OnClose are set before Show. Handle is replaced on each call, so a test that
    // opens several dialogs closes the earlier one first where it would be in the way.
    SelectRewardDialog* Open(int32_t rewardId) {
        handle = SelectRewardDialog::Prepare(
            platform::ui::ObjectTemplate<SelectRewardDialog>(SelectRewardDialog::kTemplateAddress));
        handle->OnClose = [this](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
            // A close that brings no Result leaves taken as it was, so a test that looks for a
            // second result has to reset it.
            if (auto* chosen = dynamic_cast<SelectRewardDialog::Result*>(result.get())) taken = chosen->Reward;
        };
        SelectRewardDialog* dialog = nullptr;
        handle->WithDialog([&](SelectRewardDialog* d) {
            dialog = d;
            d->Services = services;
            d->Init(GD::Reward::Table()->TryGet(rewardId), run, event);
        });
        handle->Show();
        ui.StepFrames(2);
        return dialog;
    }
    // Reduces goods to their ids for comparison; types and counts are not compared.
    static std::vector<int32_t> Ids(const std::vector<GD::Goods>& goods) {
        std::vector<int32_t> ids;
        for (const auto& g : goods) ids.push_back(g.Id);
        return ids;
    }
    // Goes through the current handle, so it is for use while the dialog is open.
    platform::ui::Node& DialogNode() { return handle->Dialog()->GetNode(); }

    qel::testing::DesignTables tables;
    Vrel::Game::AdventureContext run;
    Vrel::Game::StageContext stage;
    Vrel::Game::Data::StageEventSystem::EventContext event;
    std::shared_ptr<Vrel::PellanSupport::GameCommon::Model::TrackableUserData> user =
        std::make_shared<Vrel::PellanSupport::GameCommon::Model::TrackableUserData>();
    platform::ui::Node* owner = nullptr;
    SelectRewardServices services;
    std::shared_ptr<SelectRewardDialog::HandleEx> handle;
    // Empty means that no result arrived. Backing out does deliver a result, but one whose goods
    // have no type.
    std::optional<Vrel::Game::RewardGoods> taken;
    bool reachable = true;
    int32_t freePass = 0;
    std::vector<std::shared_ptr<ICall>> reserved;
    std::vector<std::string> sent;
    std::vector<std::vector<uint8_t>> hashes;
    std::vector<double> sentAt;
    std::vector<int32_t> codes;
    // Position of the next code. It moves on through the whole test and is not reset between two
    // refreshes.
    size_t answer = 0;
    std::function<void()> adSuccess;
    std::function<void(bool)> adClosed;
    std::vector<std::string> journal;
    int saves = 0;
};

TEST_F(SelectRewardDialogTest, APickIsStoredEncryptedAndAResumedRunShowsItAgain) {
    SelectRewardDialog* dialog = Open(2020002);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Picked().size(), 2u);
    EXPECT_TRUE(DialogNode().Find("Cards/Card1")->ActiveSelf());
    EXPECT_FALSE(DialogNode().Find("Cards/Card2")->ActiveSelf());
    ASSERT_TRUE(event.RewardContextMap.has_value());
    const std::string stored = event.RewardContextMap->At(0);
    EXPECT_EQ(stored.find("공격력"), std::string::npos);
    const auto offer = Vrel::Game::RewardOffer::Decode(stored);
    ASSERT_TRUE(offer.has_value());
    // The decoded offer has the same goods in the same order as the cards, so GoodsList[1] can
    // stand for Card1 when the pick is checked below.
    EXPECT_EQ(Ids(offer->GoodsList), Ids(dialog->Picked()));
    // One save for the newly picked offer.
    EXPECT_EQ(saves, 1);
    // Not refreshable: the give-up button instead of the refresh buttons.
    EXPECT_FALSE(DialogNode().Find("Buttons/Refresh")->ActiveSelf());
    EXPECT_TRUE(DialogNode().Find("Buttons/GiveUp")->ActiveSelf());
    ASSERT_TRUE(ui.Click(DialogNode().Find("Cards/Card1/Pick")->Path()).clicked);
    ui.StepFrames(2);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->Goods.Id, offer->GoodsList[1].Id);

    // Resumed: the stored offers come back in index order, then a damaged one is picked anew in its place.
    Vrel::Game::RewardOffer first{
        {*GD::GoodsConverter::TryParse("V:1010102:2"), *GD::GoodsConverter::TryParse("V:1010101:2")}, 1};
    event.RewardContextMap.emplace();
    event.RewardContextMap->Set(0, Vrel::Game::RewardOffer::Encode(first));
    event.RewardContextMap->Set(1, "not;an offer");
    // After this the indexes start again from the first stored offer: the three dialogs opened
    // below take 0, 1 and 2.
    event.RestoreAfterDeserialization();
    saves = 0;
    dialog = Open(2020001);
    EXPECT_EQ(Ids(dialog->Picked()), (std::vector<int32_t>{1010102, 1010101}));
    EXPECT_EQ(dialog->UsedCount(), 1);
    // Showing a stored offer changes nothing, so it is not saved again.
    EXPECT_EQ(saves, 0);
    handle->Close();
    ui.StepFrames(2);
    dialog = Open(2020001);
    EXPECT_EQ(dialog->RewardContextIndex(), 1);
    // Three cards again, the reward's own PickCount, since the text stored at index 1 could not be
    // decoded. The new offer takes its place there and decodes.
    EXPECT_EQ(dialog->Picked().size(), 3u);
    EXPECT_TRUE(Vrel::Game::RewardOffer::Decode(event.RewardContextMap->At(1)).has_value());
    handle->Close();
    ui.StepFrames(2);
    // Nothing was stored at index 2, so this one is a new offer.
    EXPECT_EQ(Open(2020001)->RewardContextIndex(), 2);
}

TEST_F(SelectRewardDialogTest, ThePriceOfARefreshByActAndPass) {
    // The expected price is a pair: the gems, or -1 when no price can be given, and the id of the
    // pass used, or 0.
    struct Case {
        const char* rules;
        int32_t act;
        int32_t pass;
        std::pair<int32_t, int32_t> price;
    };
    const char* empty = R"({"Reward": {"MaxRefreshCount": 2}})";
    const char* negative = R"({"Reward": {"MaxRefreshCount": 2, "RefreshPrice": [-5]}})";
    // Act 1 takes the first price, and act 7, past the end of the list, the last one. Act 0, a
    // missing list and a price of -5 all give -1. With a pass the gem price is 0, whatever the
    // act's price is.
    const Case cases[] = {{kRules, 1, 0, {10, 0}},         {kRules, 2, 0, {20, 0}}, {kRules, 7, 0, {20, 0}},
                          {kRules, 0, 0, {-1, 0}},         {empty, 1, 0, {-1, 0}},  {negative, 1, 0, {-1, 0}},
                          {kRules, 3, 501003, {0, 501003}}};
    SelectRewardDialog* dialog = Open(2020001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.act);
        // The dialog stays open while the rules change under it; Price goes by the rules and the
        // pass of the moment, not by those it was opened with.
        LoadRules(c.rules);
        freePass = c.pass;
        EXPECT_EQ(dialog->Price(c.act), c.price);
    }
    LoadRules(empty);
    freePass = 0;
    // Makes the open dialog set its buttons anew after the rules changed. Without a price the gem
    // button stays visible, but is disabled and says so.
    dialog->OnShopDialogClosed();
    auto* gem = DialogNode().Find("Buttons/Refresh/Gem")->GetComponent<platform::ui::Button>();
    EXPECT_FALSE(gem->Interactable());
    EXPECT_EQ(ui.ReadText(DialogNode().Find("Buttons/Refresh/Gem/Label")->Path()), "새로고침 (사용 불가)");
    // The ad button shows only after act 3.
    EXPECT_FALSE(DialogNode().Find("Buttons/Refresh/Ad")->ActiveSelf());
    run.Act = 4;
    dialog->OnShopDialogClosed();
    EXPECT_TRUE(DialogNode().Find("Buttons/Refresh/Ad")->ActiveSelf());
}

TEST_F(SelectRewardDialogTest, AGemRefreshSpendsTheCopyAndItsRequestRetriesUntilAFinalAnswer) {
    SelectRewardDialog* dialog = Open(2020001);
    // Both are taken before the click: the offer to show that none of its goods return, the hash
    // because the request must carry the user as it was before paying.
    const std::vector<int32_t> firstOffer = Ids(dialog->Picked());
    const auto hashBefore = Vrel::UserExtensions::ComputeHash(user.get());
    // The first two answers are failures that lead to another attempt; Ok is the final one.
    codes = {static_cast<int32_t>(ResultCode::ClientSendFail), -1, static_cast<int32_t>(ResultCode::Ok)};
    ASSERT_TRUE(ui.Click(DialogNode().Find("Buttons/Refresh/Gem")->Path()).clicked);
    // One call is reserved for each possible attempt at the start, not one at a time as attempts
    // fail.
    EXPECT_EQ(reserved.size(), 3u);
    EXPECT_EQ(dialog->UsedCount(), 1);
    // The price is paid from the copy, 25 - 10 = 15, while the user itself still has 25. This is
    // checked before the loop is stepped on for the answers.
    EXPECT_EQ(dialog->GemUser()->GemCash(), 15);
    EXPECT_EQ(user->GemCash(), 25);
    for (int32_t id : Ids(dialog->Picked())) EXPECT_EQ(std::count(firstOffer.begin(), firstOffer.end(), id), 0) << id;
    EXPECT_EQ(Vrel::Game::RewardOffer::Decode(event.RewardContextMap->At(0))->RefreshCount, 1);
    // Longer than the two waits together, 5 + 10 = 15 seconds, so the third attempt has been made
    // and a fourth would have shown.
    ui.StepSeconds(20);
    EXPECT_EQ(sent, (std::vector<std::string>{"refresh act 1 price 10 pass 0", "refresh act 1 price 10 pass 0",
                                              "refresh act 1 price 10 pass 0"}));
    // Fatal, because the lines below index three entries.
    ASSERT_EQ(sentAt.size(), 3u);
    EXPECT_NEAR(sentAt[1] - sentAt[0], 5, 0.1);
    EXPECT_NEAR(sentAt[2] - sentAt[1], 10, 0.1);
    for (const auto& hash : hashes) EXPECT_TRUE(std::equal(hash.begin(), hash.end(), hashBefore.begin()));

    // The second refresh: 15 gems are not enough for nothing, but 10 more are; then refreshing is over.
    sent.clear();
    hashes.clear();
    // The second request builds on the copy that has already paid once, so its hash is that of a
    // user with 15 gems.
    const auto secondHash = Vrel::UserExtensions::ComputeHash(dialog->GemUser().get());
    ASSERT_TRUE(ui.Click(DialogNode().Find("Buttons/Refresh/Gem")->Path()).clicked);
    ui.StepSeconds(1);
    // The first attempt is answered with Ok, as the prepared codes are used up, and the two calls
    // reserved for retries are released without a message.
    EXPECT_EQ(sent, (std::vector<std::string>{"refresh act 1 price 10 pass 0", "release", "release"}));
    EXPECT_TRUE(std::equal(hashes[0].begin(), hashes[0].end(), secondHash.begin()));
    EXPECT_EQ(dialog->GemUser()->GemCash(), 5);
    // Two refreshes used reach MaxRefreshCount, so the give-up button takes over although the
    // reward itself can be refreshed.
    EXPECT_FALSE(DialogNode().Find("Buttons/Refresh")->ActiveSelf());
    EXPECT_TRUE(DialogNode().Find("Buttons/GiveUp")->ActiveSelf());
    // One entry for each refresh, and no complaint about gems among them.
    EXPECT_EQ(journal, (std::vector<std::string>{"analytics 21 1", "analytics 21 1"}));
    // A click that still arrives changes nothing.
    dialog->RefreshClicked(0);
    EXPECT_EQ(dialog->UsedCount(), 2);
}

TEST_F(SelectRewardDialogTest, RefreshRefusalsLeaveTheOfferAsItIs) {
    // Below the price of 10, so the first click is refused for lack of gems; the second is made
    // offline and brings up a message box.
    user->SetGemCash(5);
    SelectRewardDialog* dialog = Open(2020001);
    const auto offer = Ids(dialog->Picked());
    dialog->RefreshClicked(0);
    EXPECT_EQ(journal, std::vector<std::string>{"not enough gems"});
    reachable = false;
    dialog->RefreshClicked(0);
    ui.StepFrames(2);
    EXPECT_NE(Root().Find("MessageBox"), nullptr);
    EXPECT_EQ(Ids(dialog->Picked()), offer);
    EXPECT_EQ(dialog->UsedCount(), 0);
    // A refused refresh reserves no call, so there is nothing to release later.
    EXPECT_TRUE(reserved.empty());
    // A card index the dialog does not show is refused.
    dialog->Select(3);
    dialog->Select(-1);
    EXPECT_TRUE(handle->IsValid());
}

TEST_F(SelectRewardDialogTest, AFreePassRefreshIsOneAttemptWithThePass) {
    // Set before Open so that the label is made with the pass in hand.
    freePass = 501003;
    SelectRewardDialog* dialog = Open(2020001);
    EXPECT_EQ(ui.ReadText(DialogNode().Find("Buttons/Refresh/Gem/Label")->Path()), "새로고침 (무료)");
    codes = {-1};
    dialog->RefreshClicked(0);
    // A gem refresh would have tried again after 5 seconds. With a pass, ten seconds pass and the
    // failed attempt stays the only one.
    ui.StepSeconds(10);
    EXPECT_EQ(reserved.size(), 1u);
    EXPECT_EQ(sent, std::vector<std::string>{"refresh act 1 price 0 pass 501003"});
    EXPECT_EQ(dialog->GemUser()->GemCash(), 25);
}

TEST_F(SelectRewardDialogTest, AnAdRefreshByHowTheAdEnded) {
    // The ways an ad can end for the dialog: success reported, closed without having loaded,
    // closed before the reward, or no callback at all.
    enum class End { Watched, NotLoaded, ClosedEarly, Never };
    struct Case {
        const char* name;
        End end;
        int32_t used;
        bool box;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"watched", End::Watched, 1, false, {"ad act 4"}},
        {"not loaded", End::NotLoaded, 0, true, {}},
        {"closed early", End::ClosedEarly, 0, false, {}},
        {"never ends", End::Never, 0, false, {}},
    };
    // The ad button is hidden up to act 3, so the click below needs a later act.
    run.Act = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        SelectRewardDialog* dialog = Open(2020001);
        ASSERT_TRUE(ui.Click(DialogNode().Find("Buttons/Refresh/Ad")->Path()).clicked);
        // Proves that the click asked for an ad; without stored callbacks the endings below could
        // not be played.
        ASSERT_TRUE(adClosed);
        switch (c.end) {
            case End::Watched:
                adSuccess();
                break;
            case End::NotLoaded:
                // The flag tells whether an ad was shown: false brings up a message box, true
                // closes quietly. Neither counts as a refresh.
                adClosed(false);
                break;
            case End::ClosedEarly:
                adClosed(true);
                break;
            case End::Never:
                // No callback comes for more than two minutes; the offer must stay unrefreshed
                // with no request sent.
                ui.StepSeconds(125);
                break;
        }
        ui.StepFrames(3);
        EXPECT_EQ(dialog->UsedCount(), c.used);
        // The box may remain as a hidden node after it was dismissed, so its being active is
        // checked as well as its presence.
        EXPECT_EQ(Root().Find("MessageBox") != nullptr && Root().Find("MessageBox")->ActiveSelf(), c.box);
        EXPECT_EQ(sent, c.sent);
        if (c.box) {
            // Dismisses the box, which would otherwise take the input meant for the next case.
            term.PressEnter();
            ui.StepFrames(2);
        }
        handle->Close();
        ui.StepFrames(2);
        // Stored offers and the old callback are dropped, so the next case starts with no used
        // refresh and its adClosed check cannot pass on this case's ad.
        event.RewardContextMap.reset();
        adClosed = nullptr;
    }
}

TEST_F(SelectRewardDialogTest, GivingUpTakesTheGiveUpItemAndBackTakesNothing) {
    // With no refresh allowed the give-up button is there from the start. Its key asks first, and
    // the second key confirms.
    LoadRules(R"({"Reward": {"MaxRefreshCount": 0, "RefreshPrice": [10]}})");
    Open(2020001);
    term.Press(U'x');
    ui.StepFrames(2);
    term.Press(U'y');
    ui.StepFrames(2);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->Goods.Type, &GD::GoodsType::Item);
    // A fixed item id that the test's own item table does not hold; the goods is handed over by
    // type, id and count alone.
    EXPECT_EQ(taken->Goods.Id, 1059939);
    EXPECT_EQ(taken->Goods.Count, 1);

    // Cleared so that the checks below can pass only on the result of backing out.
    taken.reset();
    Open(2020001);
    term.PressEscape();
    ui.StepFrames(2);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->Goods.Type, nullptr);
}

TEST_F(SelectRewardDialogTest, AnItemIsTakenOnlyAfterItsConfirmation) {
    bool confirm = false;
    int asked = 0;
    // The hook takes the place of the preview dialog. It answers with the current value of
    // confirm, so the same card can be refused first and accepted later; asked counts its calls.
    services.ConfirmReward = [&](const GD::Goods&, const Vrel::Game::AdventureContext&) -> platform::Task<bool> {
        ++asked;
        co_return confirm;
    };
    Vrel::Game::RewardOffer offer{
        {*GD::GoodsConverter::TryParse("I:1050001"), *GD::GoodsConverter::TryParse("V:1010101:2")}, 0};
    event.RewardContextMap.emplace();
    event.RewardContextMap->Set(0, Vrel::Game::RewardOffer::Encode(offer));
    event.RewardContextMap->Set(1, Vrel::Game::RewardOffer::Encode(offer));
    event.RestoreAfterDeserialization();
    SelectRewardDialog* dialog = Open(2020001);
    dialog->Select(0);
    ui.StepFrames(1);
    EXPECT_EQ(asked, 1);
    // Refused: the dialog stays open, and the same card can be selected again.
    EXPECT_TRUE(handle->IsValid());
    confirm = true;
    dialog->Select(0);
    ui.StepFrames(2);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->Goods.Id, 1050001);
}

// A table of the test's own, kept to be patched in place as the localisation does.
template <class T>
std::shared_ptr<ITemplateTable<int32_t>> OwnedTable(const std::string& json) {
    const TableType& type = TableType::Of<T>();
    std::shared_ptr<ITemplateTable<int32_t>> table = type.NewTable();
    type.LoadTableFromData(*table, std::any(json), /*delayedLoad=*/false);
    type.StoreTable(table);
    return table;
}

TEST_F(SelectRewardDialogTest, ALanguageChangeRemakesTheTitleTheCardsAndTheButtonsUntilTheDialogHides) {
    // These two replace the tables from SetUp, whose objects the test has no hold on.
    auto values = OwnedTable<GD::Value>(R"([{"Id": 1010101, "Name": "공격력", "Desc": "공격이 세진다"},
        {"Id": 1010102, "Name": "방어력"}])");
    auto rewards = OwnedTable<GD::Reward>(R"([{"Id": 2020001, "Name": "전리품", "Title": "전리품을 하나 고르세요",
        "PickCount": 2, "Again": true, "Rewards": [["V:1010101:2", 1], ["V:1010102:2", 1]]}])");
    auto changed = std::make_shared<GameEvent>();
    // Set before Open, because the dialog gets a copy of the services. Act 4 below brings up the
    // ad button and the last price, 20.
    services.LanguageChanged = changed;
    run.Act = 4;
    Open(2020001);
    // The node is kept because its texts are read again after Close, when the handle no longer
    // leads to a dialog.
    platform::ui::Node* dialog = &DialogNode();
    const auto text = [this, dialog](const std::string& path) -> std::string {
        return ui.ReadText(dialog->Find(path)->Path()).value_or("<none>");
    };
    EXPECT_EQ(text("Buttons/Refresh/Gem/Label"), "새로고침 (보석 20)");

    Nls::LoadTableFromText(LanguageCode::English,
                           "새로고침\tRefresh\n보석\tGems\n포기\tGive up\n광고 보고 새로고침\tRefresh with an ad\n",
                           /*forceReload=*/true);
    ASSERT_TRUE(Nls::SetLanguage(LanguageCode::English));
    // A patch line names table, id and field, then has a dash and the new text. Texts and tables
    // are all switched before the event is raised, since the dialog remakes itself from them at
    // that moment.
    LocalizationManager::PatchTable(*values,
                                    "ValueTable.1010101.Name\t-\tAttack\nValueTable.1010101.Desc\t-\tHits harder\n"
                                    "ValueTable.1010102.Name\t-\tDefense\n");
    LocalizationManager::PatchTable(*rewards, "RewardTable.2020001.Title\t-\tTake one spoil\n");
    changed->Raise();
    EXPECT_EQ(text("Title"), "Take one spoil");
    std::vector<std::string> names = {text("Cards/Card0/Pick/Label"), text("Cards/Card1/Pick/Label")};
    // The order of the two cards is picked at random, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Attack", "Defense"}));
    EXPECT_EQ(text("Buttons/Refresh/Gem/Label"), "Refresh (Gems 20)");
    EXPECT_EQ(text("Buttons/Refresh/Ad/Label"), "Refresh with an ad");
    EXPECT_EQ(text("Buttons/GiveUp/Label"), "Give up");

    // Hidden, the dialog no longer listens: its buttons keep the language they had.
    handle->Close();
    ui.StepFrames(2);
    // Takes the English texts away, so a dialog that still listened would show a different label
    // after the event.
    Nls::Reset();
    changed->Raise();
    EXPECT_EQ(text("Buttons/Refresh/Gem/Label"), "Refresh (Gems 20)");
}

TEST_F(SelectRewardDialogTest, WithoutAHookTheRewardPreviewConfirms) {
    Vrel::Game::RewardOffer offer{
        {*GD::GoodsConverter::TryParse("I:1050001"), *GD::GoodsConverter::TryParse("V:1010101:2")}, 0};
    event.RewardContextMap.emplace();
    event.RewardContextMap->Set(0, Vrel::Game::RewardOffer::Encode(offer));
    event.RestoreAfterDeserialization();
    // Health 20 under a maximum of 50 leaves room for the whole 10 of the item, hence "20 -> 30"
    // in the preview.
    run.Values.Set(1010105, {20});
    run.Values.Set(1010106, {50});
    Open(2020001);
    // Looked up anew at each use, because the preview does not exist until a card is chosen.
    const auto preview = [this] { return Root().Find("RewardConfirm"); };
    term.Press(U'1');
    ui.StepSeconds(0.5);
    ASSERT_NE(preview(), nullptr);
    ASSERT_TRUE(preview()->ActiveSelf());
    EXPECT_NE(term.ScreenText().find("체력 : 20 -> 30"), std::string::npos) << term.ScreenText();
    // Cancelled: the offer stays; confirmed: the item is taken and both dialogs close.
    term.Press(U'n');
    ui.StepSeconds(0.5);
    // After a cancel the node is still there but inactive, so the preview can be shown a second
    // time.
    EXPECT_FALSE(preview()->ActiveSelf());
    EXPECT_TRUE(handle->IsValid());
    EXPECT_FALSE(taken.has_value());
    term.Press(U'1');
    ui.StepSeconds(0.5);
    term.Press(U'y');
    ui.StepFrames(3);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->Goods.Id, 1050001);
    EXPECT_FALSE(handle->IsValid());
}

TEST_F(SelectRewardDialogTest, TheOfferOnTheTerminal) {
    // A stored offer fixes the goods and their order; a random pick would give a different screen
    // from run to run.
    Vrel::Game::RewardOffer offer{
        {*GD::GoodsConverter::TryParse("V:1010101:2"), *GD::GoodsConverter::TryParse("I:1050001"),
         *GD::GoodsConverter::TryParse("V:1010106:10")},
        0};
    event.RewardContextMap.emplace();
    event.RewardContextMap->Set(0, Vrel::Game::RewardOffer::Encode(offer));
    event.RestoreAfterDeserialization();
    run.Act = 4;
    Open(2020001);
    ExpectRewardGolden(term.ScreenText(), "select_reward_80x24");
    // The open dialog is laid out again for the wider terminal and compared with a golden of its
    // own.
    term.Resize(120, 24);
    ExpectRewardGolden(term.ScreenText(), "select_reward_120x24");
}

// Constant answers for the state an event script may ask about. GetFlags returns a reference to a
// member, so the object must outlive the player that reads it.
struct NoState final : GD::StageEventConditional::IStateParameters {
    int32_t GetPlayCount() const override { return 0; }
    int32_t GetAct() const override { return 1; }
    int32_t GetProgress() const override { return 1; }
    int32_t GetHp() const override { return 0; }
    int32_t GetGold() const override { return 0; }
    int32_t GetCharacter() const override { return 0; }
    const OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag>& GetFlags() const override { return flags; }
    OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag> flags;
};

TEST_F(SelectRewardDialogTest, ARewardStepOfThreePicksGrantsTheCardTakenInTheDialog) {
    using namespace Vrel::Game::Data::StageEventSystem;
    run.GainGoods(GD::Goods::MakeValue(GD::Value::TableId::MaxHp, 100));
    ScriptServices script;
    // Turns the dialog and its services into the function the script player calls for a reward
    // step.
    script.SelectReward = SelectRewardDialog::Selector(services);
    ScriptPlayer& player = ScriptPlayer::Build(*Root().Parent(), script);
    const StageEventScript events =
        StageEventScriptReader::Read(R"({"Contents": [{"Do": {"Reward": "Reward:2020002:작은 보상"}}]})");
    NoState state;
    AsyncGroupHandle loads = player.Reload(GD::StageEventType::Main, events.Contents, state, event);
    // The task cannot finish until a card is taken, so it is not awaited; the test steps the loop
    // by hand and presses the key meanwhile.
    platform::Task<void> playing = player.Play();
    ASSERT_TRUE(ui.StepUntil(
        [this] { return Root().Find("SelectRewardDialog") && Root().Find("SelectRewardDialog")->ActiveSelf(); }));
    ui.StepFrames(30);
    // Read before the key is pressed, to know which goods the second card holds.
    const auto offer = Vrel::Game::RewardOffer::Decode(event.RewardContextMap->At(0));
    term.Press(U'2');
    ASSERT_TRUE(ui.StepUntil([&] { return player.NextButton().ActiveSelf(); }));
    const int32_t taken = offer->GoodsList[1].Id;
    // The order of the two goods is random, but both add 2 to a value the run did not have, so the
    // one taken must now be 2.
    EXPECT_EQ(taken == GD::Value::TableId::Attack ? run.GetAttack() : run.GetDefense(), 2);
    EXPECT_EQ(ui.ReadFullText(player.Stage().Find("Do/Result")->Path()),
              std::string("\u3000+ ") + (taken == GD::Value::TableId::Attack ? "공격력" : "방어력") + "\n");
}

}  // namespace
}  // namespace qel
