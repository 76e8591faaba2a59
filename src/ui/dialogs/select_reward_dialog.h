#pragma once

// The reward selection: the player takes one goods out of an offer of up to three cards, refreshes the
// offer for gems (free with a refresh pass) or, from act 4 on, for a watched ad, or gives the reward up.
// Every offer shown is kept in the event's reward-context map, encrypted, so that a resumed run shows the
// same offer with the same refreshes used.
//
//   auto handle =
//   SelectRewardDialog::Prepare(ObjectTemplate<SelectRewardDialog>(SelectRewardDialog::kTemplateAddress));
//   handle->WithDialog([&](SelectRewardDialog* d) { d->Services = services; d->Init(reward, run, eventContext); });
//   handle->Show();
//   co_await handle->WaitForHidden();   // OnClose gets a SelectRewardDialog::Result
//
// Gem checks, the hash sent with a gem refresh and the local spending use a private copy of the account's
// user record taken at Init, never the keeper's record.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "adventure/adventure_context.h"
#include "adventure/script_player/script_services.h"
#include "adventure/stage_event_system/event_context.h"
#include "core/game_event.h"
#include "core/i_game_event_listener.h"
#include "data/goods.h"
#include "data/reward.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "protocol/i_call.h"
#include "ui/dialogs/reward_card.h"
#include "ui/ui_dialog_t.h"
#include "userdata/trackable_user_data.h"

namespace qel {

// What the dialog reaches outside itself; each is wired by the opener (the real services in the game,
// scripted fakes in tests). An empty function is skipped.
struct SelectRewardServices {
    using UserData = Vrel::PellanSupport::GameCommon::Model::TrackableUserData;

    std::function<bool()> IsReachable;
    // The first refresh pass of the list the account owns and may use now; 0 for none.
    std::function<int32_t(std::span<const int32_t> freePass)> FindValidRefreshFreePass;
    // A fresh private copy of the account's user record.
    std::function<std::shared_ptr<UserData>()> CloneUser;
    // The request channel: reserve a place, send a call (its reply set when it ends).
    std::function<void(std::shared_ptr<ICall> call)> ChannelReserve;
    std::function<platform::Task<void>(std::shared_ptr<ICall> call)> ChannelSend;
    // Where the refresh requests run, so that they go on after the dialog closed.
    platform::TaskOwner* RequestOwner = nullptr;
    // Shows a rewarded ad; onSuccess when it was watched, onClosed(adLoaded) when it went away.
    std::function<void(std::function<void()> onSuccess, std::function<void(bool adLoaded)> onClosed)>
        RunFreeRefreshRewardAd;
    std::function<void()> ShowNotEnoughGem;
    std::function<void(const std::string& sfx)> PlaySfx;
    // Analytics: RefreshReward 21 and RefreshRewardWithAd 22 with the act, AdClicked 31, AdRewarded 32.
    std::function<void(int32_t kind, std::optional<float> value)> Analytics;
    // The preview of an item or skill before it is taken; true when the player confirmed it. Empty: the
    // reward confirmation dialog.
    std::function<platform::Task<bool>(const GameCommon::Data::Goods& goods, const Vrel::Game::AdventureContext& run)>
        ConfirmReward;
    // Raised after every new offer was stored: the run's reward-context map is saved.
    std::function<void()> SaveRewardContext;
    // The longest wait on an ad, in real seconds.
    double AdTimeout = 120;
    // The localisation manager's language-changed channel; none: the UI's (UiServices).
    std::shared_ptr<GameEvent> LanguageChanged;
};

class SelectRewardDialog : public UiDialogT<SelectRewardDialog>, public IGameEventListener {
  public:
    using Goods = GameCommon::Data::Goods;
    static constexpr const char* kTemplateAddress = "SelectRewardDialog";
    static constexpr int32_t kGiveUpItemId = 1059939;

    class Result : public UiDialog::IResult {
      public:
        explicit Result(Vrel::Game::RewardGoods reward) : Reward(std::move(reward)) {}
        Vrel::Game::RewardGoods Reward;
    };

    static void RegisterTemplate();

    // Prepares the dialog from its template, shows it and waits until it closes: the goods taken, or
    // none when it closed without a choice. What the do actor's reward selection calls.
    static platform::Task<std::optional<Vrel::Game::RewardGoods>> Open(
        std::shared_ptr<const GameCommon::Data::Reward> reward, Vrel::Game::AdventureContext& context,
        Vrel::Game::Data::StageEventSystem::EventContext& eventContext, SelectRewardServices services);
    // Open as the do actor's reward selection.
    static Vrel::Game::Data::StageEventSystem::ScriptServices::RewardSelector Selector(SelectRewardServices services);

    SelectRewardServices Services;

    void Init(std::shared_ptr<const GameCommon::Data::Reward> reward, Vrel::Game::AdventureContext& context,
              Vrel::Game::Data::StageEventSystem::EventContext& eventContext);
    std::shared_ptr<UiDialog::IResult> GetResult() override;
    void OnHide() override { CleanUp(); }

    // Bound by the template.
    void Select(int32_t i);
    void RefreshClicked(int32_t type);
    void GiveUpClicked();
    void OnShopDialogClosed() { InitRefreshButton(); }
    void UpdateGemUser();
    // From Init until the dialog hides: the title, the cards and the buttons in the new language.
    void OnLanguageChanged();
    void OnEventRaised() override { OnLanguageChanged(); }

    // (price, free-pass id) of a gem refresh in the act; price -1 when refreshing for gems is impossible.
    std::pair<int32_t, int32_t> Price(int32_t act) const;
    bool HideRefreshButton() const;

    // The refresh request, retried after 5, 10 and 15 s when it has a price; ends on Ok or IntegrityFail.
    static platform::Task<void> RequestRefreshReward(SelectRewardServices services, int32_t act, int32_t price,
                                                     int32_t freePass, std::vector<uint8_t> userHash);
    static platform::Task<void> NotifyRefreshRewardWithAd(SelectRewardServices services, int32_t act);

    const std::vector<Goods>& Picked() const { return _picked; }
    int32_t UsedCount() const { return _usedcount; }
    int32_t RewardContextIndex() const { return _rewardContextIndex; }
    const std::shared_ptr<SelectRewardServices::UserData>& GemUser() const { return _gemUser; }

    // Bound by the template.
    platform::ui::WeakRef<platform::ui::Text> _DialogTitle;
    std::vector<platform::ui::WeakRef<platform::ui::Node>> _cards;
    std::vector<platform::ui::WeakRef<RewardCard>> _uiRewardCard;
    platform::ui::WeakRef<platform::ui::Button> _refreshbutton;
    platform::ui::WeakRef<platform::ui::Button> _freeRefreshbutton;
    platform::ui::WeakRef<platform::ui::Button> _giveupbutton;
    platform::ui::WeakRef<platform::ui::Node> _refreshButtons;

  protected:
    void OnDestroy() override;

  private:
    void ListenToLanguage(bool listen);
    void InitRewards();
    void InitRefreshButton();
    void Pick();
    void SetAccessors();
    void CompleteRefresh();
    void RefreshClickedWithGem();
    platform::Task<void> RefreshClickedWithAd();
    platform::Task<void> ConfirmThenTake(Goods goods);
    void SendAnalytics(int32_t kind, std::optional<float> value) const;
    void CleanUp();

    std::shared_ptr<const GameCommon::Data::Reward> _reward;
    std::vector<Goods> _picked;
    std::optional<Goods> _selected;
    Vrel::Game::AdventureContext* _context = nullptr;
    Vrel::Game::Data::StageEventSystem::EventContext* _eventContext = nullptr;
    std::shared_ptr<SelectRewardServices::UserData> _gemUser;
    int32_t _usedcount = 0;
    int32_t _rewardContextIndex = 0;
    bool _busy = false;
    std::shared_ptr<GameEvent> _languageChanged;
};

}  // namespace qel
