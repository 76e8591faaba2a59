/*
 * Shows the cards of one reward offer, lets the player swap the offer for a new one, and hands
 * back the goods chosen. Open attaches the close handler, runs Init and waits for the dialog to
 * hide; Init restores a stored offer or draws one through Pick. Both refresh paths meet in
 * CompleteRefresh, which counts the refresh before Pick stores the new offer, so goods and count
 * are saved together. A choice goes into _selected before Close, because GetResult builds the
 * result from it, and CleanUp resets the state on hiding. _busy blocks selecting and refreshing
 * while a confirmation or an ad is pending.
 */
#include "ui/dialogs/select_reward_dialog.h"

#include <algorithm>

#include "adventure/reward_extensions.h"
#include "adventure/reward_offer.h"
#include "base/format.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "data/game_rule.h"
#include "data/goods_type.h"
#include "data/pellan_support/result_code.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"
#include "platform/ui/object_template.h"
#include "platform/ui/template_builder.h"
#include "protocol/communicator.h"
#include "protocol/message/pq_refresh_reward.h"
#include "protocol/message/pq_refresh_reward_with_ad.h"
#include "ui/dialogs/reward_card.h"
#include "ui/dialogs/reward_confirm_dialog.h"
#include "ui/message_box.h"
#include "ui/ui_services.h"
#include "userdata/user_data_extensions.h"
#include "userdata/vrel_user_extensions.h"

namespace qel {

namespace {

using platform::ui::Node;
using platform::ui::TemplateBuilder;
namespace GD = GameCommon::Data;
namespace Msg = Vrel::PellanSupport::GameCommon::Message;
using Vrel::PellanSupport::GameCommon::Data::ResultCode;
using Vrel::PellanSupport::GameCommon::Model::UserDataExtensions;

// Bounds both the cards built and the indices Select accepts: an offer of five goods still leaves
// only 0 to 2 selectable.
constexpr size_t kCardCount = 3;
constexpr int32_t kAnalyticsRefreshReward = 21;
constexpr int32_t kAnalyticsRefreshRewardWithAd = 22;
constexpr int32_t kAnalyticsAdClicked = 31;
constexpr int32_t kAnalyticsAdRewarded = 32;

const std::shared_ptr<ILog>& Logger() {
    static const auto logger = LogManager::GetLogger("SelectRewardDialog");
    return logger;
}

// Null when the button is gone, so callers test the node before switching it.
Node* ButtonNode(const platform::ui::WeakRef<platform::ui::Button>& button) {
    return button ? &button->GetNode() : nullptr;
}

}  // namespace

void SelectRewardDialog::RegisterTemplate() {
    platform::ui::NodeTemplates::Register(kTemplateAddress, [](Node& root) {
        TemplateBuilder box(root);
        auto& dialog = box.Add<SelectRewardDialog>();
        box.AsPanel().Hidden();
        dialog._DialogTitle = &box.AddTitle("Title");
        TemplateBuilder cards = box.AddColumns("Cards", 30);
        for (size_t i = 0; i < kCardCount; ++i) {
            TemplateBuilder card = cards.AddColumn("Card" + std::to_string(i));
            // The key is one-based and the index handed to Select zero-based: card 0 gets '1',
            // card 2 gets '3'.
            RewardCard& view = RewardCard::Build(card, std::u32string(1, static_cast<char32_t>(U'1' + i)));
            const auto index = static_cast<int32_t>(i);
            // The listener looks the dialog up at each click through a weak reference, so a click
            // after the dialog is gone does nothing.
            platform::ui::WeakRef<SelectRewardDialog> self(&dialog);
            view._pick->AddPersistentClickListener([self, index] {
                if (auto* d = self.Get()) d->Select(index);
            });
            dialog._cards.emplace_back(&card.GetNode());
            dialog._uiRewardCard.emplace_back(&view);
        }
        TemplateBuilder buttons = box.AddRow("Buttons", 3);
        TemplateBuilder refresh = buttons.AddGroup("Refresh");
        // Hiding this group removes both refresh buttons at once. The give-up button stays outside
        // it because it is shown exactly when the group is hidden.
        dialog._refreshButtons = &refresh.GetNode();
        auto& gem = refresh.AddButton("Gem", Nls::Str("새로고침"), U"g");
        auto& ad = refresh.AddButton("Ad", Nls::Str("광고 보고 새로고침"), U"a");
        auto& giveUp = buttons.AddButton("GiveUp", Nls::Str("포기"), U"x");
        dialog._refreshbutton = &gem;
        dialog._freeRefreshbutton = &ad;
        dialog._giveupbutton = &giveUp;
        platform::ui::WeakRef<SelectRewardDialog> self(&dialog);
        gem.AddPersistentClickListener([self] {
            if (auto* d = self.Get()) d->RefreshClicked(0);
        });
        ad.AddPersistentClickListener([self] {
            if (auto* d = self.Get()) d->RefreshClicked(1);
        });
        platform::ui::BindClick(giveUp, dialog, &SelectRewardDialog::GiveUpClicked);
    });
    // The preview an item or a skill opens.
    RewardConfirmDialog::RegisterTemplate();
}

// Init keeps the two contexts as raw pointers, so the caller must keep both alive until this task
// ends.
platform::Task<std::optional<Vrel::Game::RewardGoods>> SelectRewardDialog::Open(
    std::shared_ptr<const GD::Reward> reward, Vrel::Game::AdventureContext& context,
    Vrel::Game::Data::StageEventSystem::EventContext& eventContext, SelectRewardServices services) {
    auto handle = Prepare(platform::ui::ObjectTemplate<SelectRewardDialog>(kTemplateAddress));
    // Shared with the close handler, so the value stays valid whichever of the handler and this
    // coroutine lives longer.
    auto taken = std::make_shared<std::optional<Vrel::Game::RewardGoods>>();
    handle->OnClose = [taken](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
        const auto* chosen = dynamic_cast<const Result*>(result.get());
        // GetResult falls back to a default Goods when nothing was chosen. A result without a
        // goods type leaves the value empty, and Open returns none.
        if (chosen != nullptr && chosen->Reward.Goods.Type != nullptr) *taken = chosen->Reward;
    };
    handle->WithDialog([&](SelectRewardDialog* dialog) {
        if (dialog == nullptr) return;
        // Must come before Init, which already reads the services to clone the user, save the
        // offer, price the refresh and find the language channel.
        dialog->Services = std::move(services);
        dialog->Init(std::move(reward), context, eventContext);
    });
    handle->Show();
    co_await handle->WaitForHidden();
    co_return *taken;
}

Vrel::Game::Data::StageEventSystem::ScriptServices::RewardSelector SelectRewardDialog::Selector(
    SelectRewardServices services) {
    // The services are captured by copy and copied again for each call, so one selector can open
    // the dialog for many rewards.
    return [services](std::shared_ptr<const GD::Reward> reward, Vrel::Game::AdventureContext& context,
                      Vrel::Game::Data::StageEventSystem::EventContext& eventContext) {
        return Open(std::move(reward), context, eventContext, services);
    };
}

void SelectRewardDialog::Init(std::shared_ptr<const GD::Reward> reward, Vrel::Game::AdventureContext& context,
                              Vrel::Game::Data::StageEventSystem::EventContext& eventContext) {
    _reward = std::move(reward);
    _context = &context;
    _eventContext = &eventContext;
    UpdateGemUser();
    // Has to run before InitRefreshButton, because a restored offer brings its refresh count
    // along: one stored with the maximum count opens with the refresh group already hidden.
    InitRewards();
    InitRefreshButton();
    ListenToLanguage(true);
}

void SelectRewardDialog::UpdateGemUser() {
    // Without a copy of the user, a gem refresh ends in the not-enough-gem notice, even at price
    // 0.
    _gemUser = Services.CloneUser ? Services.CloneUser() : nullptr;
}

std::shared_ptr<UiDialog::IResult> SelectRewardDialog::GetResult() {
    return std::make_shared<Result>(Vrel::Game::RewardGoods{_reward && _reward->IsFate(), _selected.value_or(Goods())});
}

void SelectRewardDialog::InitRewards() {
    if (auto* title = _DialogTitle.Get()) title->SetText(_reward ? _reward->Title : std::string());
    auto [index, text] = _eventContext->DequeueRewardContext();
    // Kept even when there is no stored text, since Pick writes the new offer under this index.
    _rewardContextIndex = index;
    if (text && !text->empty()) {
        Logger()->TraceFormat("Preserved Rewards: {0}", *text);
        // Text that does not decode is no error for the player: control falls through to Pick and
        // a new offer is drawn. A decoded offer returns early, so it is neither redrawn nor stored
        // again.
        if (std::optional<Vrel::Game::RewardOffer> offer = Vrel::Game::RewardOffer::Decode(*text)) {
            _picked = std::move(offer->GoodsList);
            // A stored count is outside input: never below 0.
            _usedcount = std::max(0, offer->RefreshCount);
            SetAccessors();
            return;
        }
    }
    Pick();
}

void SelectRewardDialog::Pick() {
    if (!_reward || _context == nullptr) return;
    // A copy, because the next statement passes the goods on show to the draw and also overwrites
    // _picked. On the first draw it is empty.
    const std::vector<Goods> shown = _picked;
    _picked = Vrel::Game::RewardExtensions::Pick(*_reward, &shown, *_context);
    SetAccessors();
    Vrel::Game::RewardOffer offer;
    offer.GoodsList = _picked;
    // The count is stored as it stands now, so a refresh must raise _usedcount before calling
    // Pick.
    offer.RefreshCount = _usedcount;
    _eventContext->SetRewardContext(_rewardContextIndex, Vrel::Game::RewardOffer::Encode(offer));
    Logger()->TraceFormat("RewardContextMap.Index=[{0}] => Count=[{1}]", _rewardContextIndex,
                          static_cast<int32_t>(_eventContext->RewardContextMap->Count()));
    // Comes after SetRewardContext, so that the saved map already holds the new offer.
    if (Services.SaveRewardContext) Services.SaveRewardContext();
}

// Also the way to empty the cards: with _picked cleared, every card gets no goods. With two goods,
// cards 0 and 1 are filled and card 2 is cleared.
void SelectRewardDialog::SetAccessors() {
    // Goods past the last card are not shown; a card without goods hides.
    for (size_t i = 0; i < _uiRewardCard.size(); ++i) {
        RewardCard* card = _uiRewardCard[i].Get();
        if (card == nullptr) continue;
        if (i < _picked.size()) {
            card->SetGoodsContext(_picked[i], _context);
        } else {
            card->SetGoodsContext(std::nullopt, nullptr);
        }
    }
}

std::pair<int32_t, int32_t> SelectRewardDialog::Price(int32_t act) const {
    const auto rule = GD::GameRule::Data();
    const int32_t freePass =
        Services.FindValidRefreshFreePass ? Services.FindValidRefreshFreePass(rule->Reward.FreePass) : 0;
    // A valid pass wins before the act is looked at, so refreshing is free even in an act that has
    // no price.
    if (freePass != 0) return {0, freePass};
    const auto& prices = rule->Reward.RefreshPrice;
    // Acts count from 1 and acts past the table use its last price. With three prices, act 1 gives
    // index 0 and act 5 gives min(5, 3) - 1 = 2. Act 0 or an empty table gives -1, which the
    // signed type can hold and the next line turns into "impossible".
    const int64_t i = std::min<int64_t>(act, static_cast<int64_t>(prices.size())) - 1;
    if (i < 0) return {-1, 0};
    // A negative price in the rules makes refreshing unusable rather than paying the player.
    return {std::max(-1, prices[static_cast<size_t>(i)]), 0};
}

// With a maximum of 2, the buttons go once the second refresh is counted. RefreshClicked asks
// again, so the limit does not depend on the buttons being hidden.
bool SelectRewardDialog::HideRefreshButton() const {
    return !_reward || !_reward->Again || _usedcount >= GD::GameRule::Data()->Reward.MaxRefreshCount;
}

void SelectRewardDialog::InitRefreshButton() {
    const int32_t act = _context != nullptr ? _context->Act : 0;
    const auto [price, freePass] = Price(act);
    if (auto* gem = _refreshbutton.Get()) {
        std::string priceText;
        // Below zero means unusable and disables the button; exactly zero means free and keeps it
        // clickable.
        if (price < 0) {
            priceText = Nls::Str("사용 불가");
        } else if (price == 0) {
            priceText = Nls::Str("무료");
        } else {
            priceText = Format("{0} {1}", Nls::Str("보석"), price);
        }
        gem->SetInteractable(price >= 0);
        if (auto* label = platform::ui::ButtonLabel(*gem)) {
            label->SetText(Format("{0} ({1})", Nls::Str("새로고침"), priceText));
        }
    }
    // Giving up is offered only once no refresh is left. This method never switches the group back
    // on; CleanUp does that for the next opening.
    if (HideRefreshButton()) {
        if (auto* group = _refreshButtons.Get()) group->SetActive(false);
        if (Node* giveUp = ButtonNode(_giveupbutton)) giveUp->SetActive(true);
        return;
    }
    // Act 3 shows the gem button alone, act 4 adds the ad button.
    if (Node* ad = ButtonNode(_freeRefreshbutton)) ad->SetActive(act > 3);
    if (Node* giveUp = ButtonNode(_giveupbutton)) giveUp->SetActive(false);
}

void SelectRewardDialog::Select(int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= std::min(_picked.size(), kCardCount) || _busy) {
        Logger()->WarnFormat("Select: no card {0}.", i);
        return;
    }
    const Goods goods = _picked[static_cast<size_t>(i)];
    // Types are compared by address, as each goods type is a single static object. Items and
    // skills go through a preview first; other goods are taken at once.
    if (goods.Type == &GD::GoodsType::Item || goods.Type == &GD::GoodsType::Skill) {
        platform::StartTask(*this, ConfirmThenTake(goods));
        return;
    }
    _selected = goods;
    Close();
}

// The goods are taken by value, so the coroutine keeps its own copy while it is suspended.
platform::Task<void> SelectRewardDialog::ConfirmThenTake(Goods goods) {
    _busy = true;
    // Clears _busy on every way out, including a refusal or an exception; otherwise the cards and
    // refreshes would stay blocked.
    struct Release {
        bool* busy;
        ~Release() { *busy = false; }
    } release{&_busy};
    const bool confirmed = Services.ConfirmReward ? co_await Services.ConfirmReward(goods, *_context)
                                                  : co_await RewardConfirmDialog::Ask(goods, *_context);
    // A refusal leaves the dialog open with the same offer.
    if (!confirmed) co_return;
    _selected = goods;
    Close();
}

void SelectRewardDialog::GiveUpClicked() {
    auto box =
        MessageBox::Show(Nls::Str("보상 포기"), Nls::Str("보상 획득을 포기하시겠습니까?"), MessageBox::Type::YesNo);
    // The message box may be answered after this dialog is gone, so the handler checks a weak
    // reference first.
    platform::ui::WeakRef<SelectRewardDialog> self(this);
    box->OnClose = [self](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
        auto* dialog = self.Get();
        if (dialog == nullptr || !MessageBox::IsPositive(result)) return;
        // Giving up is a choice of its own: this marker item has a goods type, so Open returns it
        // instead of none.
        dialog->_selected = Goods(GD::GoodsType::Item, kGiveUpItemId, 1);
        dialog->Close();
    };
}

void SelectRewardDialog::RefreshClicked(int32_t type) {
    if (Services.PlaySfx) Services.PlaySfx("SFX_Refresh");
    // Tested before anything is spent or counted, so an unreachable server costs the player
    // nothing.
    if (Services.IsReachable && !Services.IsReachable()) {
        MessageBox::Show(Nls::Str("알림"), Nls::Str(ResultCode::ClientSendFail), MessageBox::Type::Ok);
        return;
    }
    if (HideRefreshButton() || _busy) return;
    if (type == 1) {
        platform::StartTask(*this, RefreshClickedWithAd());
    } else if (type == 0) {
        RefreshClickedWithGem();
    }
}

void SelectRewardDialog::RefreshClickedWithGem() {
    const int32_t act = _context->Act;
    // Worked out again at the click, because a pass may have become valid or run out since the
    // label was drawn.
    const auto [price, freePass] = Price(act);
    if (price < 0) return;
    if (!_gemUser || UserDataExtensions::GetGem(*_gemUser) < price) {
        if (Services.ShowNotEnoughGem) Services.ShowNotEnoughGem();
        return;
    }
    // The hash is taken before SpendGem changes the copy, so it describes the record with the gems
    // still in it.
    const auto digest = Vrel::UserExtensions::ComputeHash(_gemUser.get());
    std::vector<uint8_t> userHash(digest.begin(), digest.end());
    if (Services.RequestOwner != nullptr) {
        // Runs on the request owner, not on this dialog, and gets everything by value, so closing
        // the dialog does not end it.
        platform::StartTask(*Services.RequestOwner,
                            RequestRefreshReward(Services, act, price, freePass, std::move(userHash)));
    }
    // Keeps the copy's balance right for the next refresh: 50 gems at price 30 leave 20, and a
    // second refresh at that price is refused.
    UserDataExtensions::SpendGem(*_gemUser, price);
    SendAnalytics(kAnalyticsRefreshReward, static_cast<float>(act));
    CompleteRefresh();
}

void SelectRewardDialog::CompleteRefresh() {
    // Counted first, because Pick stores this number with the new offer and HideRefreshButton
    // compares it with the limit.
    ++_usedcount;
    Pick();
    if (HideRefreshButton()) {
        if (auto* group = _refreshButtons.Get()) group->SetActive(false);
        if (Node* giveUp = ButtonNode(_giveupbutton)) giveUp->SetActive(true);
    }
}

platform::Task<void> SelectRewardDialog::RefreshClickedWithAd() {
    _busy = true;
    struct Release {
        bool* busy;
        ~Release() { *busy = false; }
    } release{&_busy};
    SendAnalytics(kAnalyticsAdClicked, std::nullopt);
    struct AdState {
        bool loaded = false;
        bool watched = false;
        bool showing = true;
    };
    // Shared with the ad callbacks, which may still fire after this coroutine has ended.
    auto state = std::make_shared<AdState>();
    platform::ui::WeakRef<SelectRewardDialog> self(this);
    if (Services.RunFreeRefreshRewardAd) {
        Services.RunFreeRefreshRewardAd(
            [state, self] {
                if (auto* dialog = self.Get()) dialog->SendAnalytics(kAnalyticsAdRewarded, std::nullopt);
                state->watched = true;
                state->showing = false;
            },
            [state](bool adLoaded) {
                // Ends the wait without touching watched, so a close that follows a success does
                // not take the refresh away.
                state->loaded = adLoaded;
                state->showing = false;
            });
    } else {
        // With no ad service the wait ends at once and the player is told that no ad is loaded.
        state->showing = false;
    }
    const double deadline = platform::CurrentFrameLoop().RealTime() + Services.AdTimeout;
    const std::function<bool()> waiting = [state, deadline] {
        return !state->showing || platform::CurrentFrameLoop().RealTime() >= deadline;
    };
    co_await platform::Until(waiting);
    // Still showing here means the deadline passed. The coroutine ends, so a success reported
    // later no longer refreshes the offer.
    if (state->showing) {
        Logger()->Warn("The refresh ad did not end in time.");
        state->showing = false;
        co_return;
    }
    // Watched is tested first, because loaded is set only by the close callback and can still be
    // false after a success. An ad that loaded but was closed early matches neither branch, and
    // nothing changes.
    if (state->watched) {
        const int32_t act = _context->Act;
        SendAnalytics(kAnalyticsRefreshRewardWithAd, static_cast<float>(act));
        CompleteRefresh();
        if (Services.RequestOwner != nullptr) {
            platform::StartTask(*Services.RequestOwner, NotifyRefreshRewardWithAd(Services, act));
        }
    } else if (!state->loaded) {
        MessageBox::Show(Nls::Str("알림"), Nls::Str("광고가 아직 로드되지 않았습니다. 잠시 후 다시 시도해 주세요."),
                         MessageBox::Type::Ok);
    }
}

platform::Task<void> SelectRewardDialog::RequestRefreshReward(SelectRewardServices services, int32_t act, int32_t price,
                                                              int32_t freePass, std::vector<uint8_t> userHash) {
    if (!services.ChannelSend) co_return;
    // A paid refresh gets three attempts, a free one a single attempt.
    const size_t attempts = price != 0 ? 3 : 1;
    std::vector<std::shared_ptr<Communicator::Call>> calls;
    // Places for all attempts are reserved up front with empty calls, so a retry uses a place
    // taken before the first send. The message is filled in just before each send.
    for (size_t k = 0; k < attempts; ++k) {
        auto call = std::make_shared<Communicator::Call>(nullptr, std::nullopt, 10);
        if (services.ChannelReserve) services.ChannelReserve(call);
        calls.push_back(std::move(call));
    }
    for (size_t k = 0; k < attempts; ++k) {
        auto message = std::make_shared<Msg::PqRefreshReward>();
        message->Act = act;
        message->Price = price;
        message->FreePass = freePass;
        message->UserHash = userHash;
        calls[k]->ResetMessage(message);
        co_await services.ChannelSend(calls[k]);
        // A call that ends without a reply counts as a send failure and is retried like other
        // failing codes.
        const int32_t code =
            calls[k]->Reply() ? calls[k]->Reply()->Code : static_cast<int32_t>(ResultCode::ClientSendFail);
        if (code == static_cast<int32_t>(ResultCode::Ok) || code == static_cast<int32_t>(ResultCode::IntegrityFail)) {
            // The rest only give their places in the queue back; nothing goes to the server.
            for (size_t rest = k + 1; rest < attempts; ++rest) co_await services.ChannelSend(calls[rest]);
            co_return;
        }
        Logger()->WarnFormat("RequestRefreshReward: attempt {0} ended with {1}.", static_cast<int32_t>(k + 1), code);
        co_await platform::RealSeconds(5.0 * static_cast<double>(k + 1));
    }
}

// Sent once, without a reserved place, and the reply is not looked at.
platform::Task<void> SelectRewardDialog::NotifyRefreshRewardWithAd(SelectRewardServices services, int32_t act) {
    if (!services.ChannelSend) co_return;
    auto message = std::make_shared<Msg::PqRefreshRewardWithAd>();
    message->Act = act;
    auto call = std::make_shared<Communicator::Call>(message, std::nullopt, 10);
    co_await services.ChannelSend(call);
}

void SelectRewardDialog::SendAnalytics(int32_t kind, std::optional<float> value) const {
    if (Services.Analytics) Services.Analytics(kind, value);
}

void SelectRewardDialog::CleanUp() {
    ListenToLanguage(false);
    // The goods must be cleared before SetAccessors, which then empties every card.
    _picked.clear();
    SetAccessors();
    _selected.reset();
    _reward.reset();
    _gemUser.reset();
    // A reused dialog would otherwise start its next new offer with the refreshes of the last one
    // already used.
    _usedcount = 0;
    // Puts the buttons back to the state InitRefreshButton starts from, with the group visible and
    // giving up hidden.
    if (auto* gem = _refreshbutton.Get()) gem->SetInteractable(true);
    if (auto* group = _refreshButtons.Get()) group->SetActive(true);
    if (Node* giveUp = ButtonNode(_giveupbutton)) giveUp->SetActive(false);
}

void SelectRewardDialog::ListenToLanguage(bool listen) {
    // Leaves the channel that was actually joined, even if Services names another by now. Doing
    // this first also keeps a repeated call from registering twice.
    if (_languageChanged) _languageChanged->UnregisterListener(this);
    _languageChanged.reset();
    if (!listen) return;
    _languageChanged = Services.LanguageChanged ? Services.LanguageChanged : UiServices::LanguageChanged();
    if (_languageChanged) _languageChanged->RegisterListener(this);
}

void SelectRewardDialog::OnDestroy() {
    // Covers a dialog destroyed without being hidden; the channel was given a raw pointer to this
    // object.
    ListenToLanguage(false);
    UiDialogT<SelectRewardDialog>::OnDestroy();
}

void SelectRewardDialog::OnLanguageChanged() {
    // The localisation patches the reward rows in place, so the row's title is already the new one.
    if (auto* title = _DialogTitle.Get()) title->SetText(_reward ? _reward->Title : std::string());
    SetAccessors();
    if (auto* ad = _freeRefreshbutton.Get()) {
        if (auto* label = platform::ui::ButtonLabel(*ad)) label->SetText(Nls::Str("광고 보고 새로고침"));
    }
    if (auto* giveUp = _giveupbutton.Get()) {
        if (auto* label = platform::ui::ButtonLabel(*giveUp)) label->SetText(Nls::Str("포기"));
    }
    // Rebuilds the gem label, whose text combines translated words with the current price.
    InitRefreshButton();
}

}  // namespace qel
