/*
 * Connects the main screen's dialogs and the script player to process-wide services, mostly
 * reached through G. Small adapters in the unnamed namespace fit concrete managers to the
 * interfaces the dialogs ask for, and the public functions hand those adapters out or fill structs
 * of callbacks. Most callbacks look their manager up at the moment of the call and fall back when
 * it is null, so they can be built before that manager exists. Helpers whose address is passed on
 * as a raw pointer are function-local statics, which keeps them alive after the installing
 * function returns.
 */
#include "adventure/main_scene/main_scene_services.h"

#include <optional>
#include <string>
#include <utility>

#include "adventure/main_scene/main_scene.h"
#include "adventure/play_log_component.h"
#include "adventure/script_player/fight_road_runner.h"
#include "adventure/stage_event_system/nls_script.h"
#include "app/achievement_manager.h"
#include "app/application_component.h"
#include "app/g.h"
#include "app/services/advert_manager.h"
#include "app/services/asset_category_type.h"
#include "app/services/audio_manager.h"
#include "app/services/event_type.h"
#include "app/services/i_analytics_event_logger.h"
#include "app/services/localization_manager.h"
#include "app/services/preferences.h"
#include "app/services/resource_manager.h"
#include "app/store/buy_shop_product_process.h"
#include "app/store/message_box_prompts.h"
#include "battle/view/battle_view.h"
#include "core/game_event.h"
#include "core/i_game_event_listener.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "data/game_rule.h"
#include "data/localization_info.h"
#include "data/pellan_support/result_code.h"
#include "platform/device/device.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/character_info_dialog.h"
#include "ui/dialogs/last_chance_dialog.h"
#include "ui/dialogs/play_log_dialog.h"
#include "ui/dialogs/reward_confirm_dialog.h"
#include "ui/dialogs/select_character_dialog.h"
#include "ui/dialogs/select_reward_dialog.h"
#include "ui/dialogs/select_scenario_dialog.h"
#include "ui/dialogs/setting_dialog.h"
#include "ui/dialogs/shop_dialog_handler.h"
#include "ui/message_box.h"
#include "ui/simple_dialog.h"
#include "ui/ui_services.h"
#include "userdata/trackable_user_context_keeper.h"
#include "userdata/user_extensions.h"

namespace qel::Vrel::Game {

namespace {

namespace SES = Data::StageEventSystem;
namespace ui = platform::ui;
using PellanSupport::GameCommon::Model::UserExtensions;

// The address is tested first, so a repeated call leaves the existing template alone, whoever
// registered it.
template <class Dialog>
void RegisterOnce() {
    if (!ui::NodeTemplates::Contains(Dialog::kTemplateAddress)) Dialog::RegisterTemplate();
}

// Lets a dialog own a purchase process although the real one is a component owned by its node. The
// reference is weak because the node can be destroyed while the dialog still holds the adapter.
class BuyShopProductAdapter final : public IBuyShopProductProcess {
  public:
    explicit BuyShopProductAdapter(BuyShopProductProcess& process) : _process(&process) {}

    void Begin(int32_t productId, int32_t promotion,
               std::shared_ptr<PellanSupport::GameCommon::Model::IUserContext> remoteUc,
               std::function<void(bool)> onComplete) override {
        BuyShopProductProcess* process = _process.Get();
        if (process == nullptr) {
            // A component that has gone counts as a failed purchase. The completion still runs, so
            // a caller waiting for it is not left hanging.
            if (onComplete) onComplete(false);
            return;
        }
        // The dialog sets its refresh before Begin; the road calls it after a granted purchase.
        process->OnRefreshState = OnRefreshState;
        // The user context and the completion are moved on here, so nothing after this call may
        // use them.
        process->Begin(productId, promotion, std::move(remoteUc), std::move(onComplete));
    }

  private:
    ui::WeakRef<BuyShopProductProcess> _process;
};

// Gives the dialogs an object to call where PlayLogComponent offers only static functions. It
// holds no state, so separate instances behave alike.
class PlayLogRules final : public IPlayLogRules {
  public:
    int32_t CalculateEventIDbyAct(int32_t act) const override { return PlayLogComponent::CalculateEventIDbyAct(act); }
    int32_t CalculateLogPoint(int32_t eventId, const IDifficultySpec* difficulty) const override {
        return PlayLogComponent::CalculateLogPoint(eventId, difficulty);
    }
    bool CheckIfValidPlayLog(const PellanSupport::GameCommon::Model::IUserContext& logUc,
                             const GameCommon::Data::Scenario* scenario, int32_t characterTableId) const override {
        return PlayLogComponent::CheckIfValidPlayLog(logUc, scenario, characterTableId);
    }
    LogPointGrade CalculateGradeByPoint(int32_t point) const override {
        return PlayLogComponent::CalculateGradeByPoint(point);
    }
    std::optional<std::pair<int32_t, LogPointGrade>> CalculateNextGradeByPoint(int32_t point) const override {
        const auto next = PlayLogComponent::CalculateNextGradeByPoint(point);
        // A first value of -1 is how the component reports an empty grade table, and it becomes
        // nullopt here. Above the top grade the component still answers with the highest entry, so
        // a value does not prove that a higher grade is left to reach.
        if (next.first < 0) return std::nullopt;
        return next;
    }
};

// Looks the ad manager up on each run rather than keeping a pointer, so the static instance stays
// usable if the manager appears later.
class AdvertAdapter final : public INewAdventureAd {
  public:
    void RunNewAdventureInterstitialAd(std::function<void(bool shown)> onClosed) override {
        if (AdvertManager* ads = G::AdvertManager()) {
            ads->RunNewAdventureInterstitialAd(std::move(onClosed));
        } else if (onClosed) {
            // Without an ad manager the close callback runs at once with false, so the flow that
            // waits for the ad carries on.
            onClosed(false);
        }
    }
};

// Same fallback as the interstitial adapter, with one more rule: without an ad manager onSuccess
// is never called, so the reward is not granted.
class LastChanceAdAdapter final : public ILastChanceAd {
  public:
    void RunLastChanceRewardAd(std::function<void()> onSuccess, std::function<void(bool shown)> onClosed) override {
        if (AdvertManager* ads = G::AdvertManager()) {
            ads->RunLastChanceRewardAd(std::move(onSuccess), std::move(onClosed));
        } else if (onClosed) {
            onClosed(false);
        }
    }
};

// Stores and applies the toggles of the settings dialog; hands its give-up to the main screen.
class SettingChannels final {
  public:
    // Registers the addresses of the listener members, which are already constructed when this
    // body runs. The destructor must remove the same four pairs, because a dialog can share
    // ownership of the events and keep them longer than this object lives.
    SettingChannels() {
        bgm->RegisterListener(&_audio);
        sfx->RegisterListener(&_audio);
        changed->RegisterListener(&_store);
        restart->RegisterListener(&_restart);
    }
    ~SettingChannels() {
        bgm->UnregisterListener(&_audio);
        sfx->UnregisterListener(&_audio);
        changed->UnregisterListener(&_store);
        restart->UnregisterListener(&_restart);
    }
    std::shared_ptr<GameEvent> bgm = std::make_shared<GameEvent>();
    std::shared_ptr<GameEvent> sfx = std::make_shared<GameEvent>();
    std::shared_ptr<GameEvent> changed = std::make_shared<GameEvent>();
    std::shared_ptr<GameEvent> restart = std::make_shared<GameEvent>();
    // Weak because this object outlives single scenes; a give-up raised after the scene has gone
    // does nothing.
    ui::WeakRef<MainScene> scene;

  private:
    static void Store() {
        if (Preferences* preferences = G::Preferences()) preferences->SaveApplicationConfig();
    }
    // One listener serves both music and effects, so either toggle applies the whole audio
    // configuration and then saves it. Saving does not depend on an audio manager being there.
    struct Audio final : IGameEventListener {
        void OnEventRaised() override {
            if (AudioManager* audio = G::AudioManager()) audio->ApplyAudioConfig();
            Store();
        }
    } _audio;
    // For changes that need no immediate effect on the audio: the configuration is only saved.
    struct StoreOnly final : IGameEventListener {
        void OnEventRaised() override { Store(); }
    } _store;
    // Reads the scene through its owner when the event is raised, so it follows the latest bound
    // scene. The reference cannot dangle, since this object is a member of that owner.
    struct Restart final : IGameEventListener {
        explicit Restart(SettingChannels& owner) : owner(owner) {}
        void OnEventRaised() override {
            if (MainScene* s = owner.scene.Get()) s->OnRequestRestart_ByUser();
        }
        SettingChannels& owner;
    } _restart{*this};
};

// One set of channels, built on first use and shared by the settings dialogs bound later.
SettingChannels& Channels() {
    static SettingChannels channels;
    return channels;
}

IAnalyticsEventLogger* Analytics() {
    return G::Analytics();
}

}  // namespace

void RegisterMainSceneTemplates() {
    RegisterOnce<SelectScenarioDialog>();
    RegisterOnce<SelectCharacterDialog>();
    RegisterOnce<SettingDialog>();
    RegisterOnce<PlayLogDialog>();
    RegisterOnce<SelectRewardDialog>();
    RegisterOnce<BattleView>();
    RegisterOnce<LastChanceDialog>();
    RegisterOnce<RewardConfirmDialog>();
    // An opener that is already set is kept, so a replacement can be installed before this
    // function runs.
    if (!MainSceneDialogs::Current().OpenShop)
        MainSceneDialogs::Current().OpenShop = [](platform::TaskOwner& runner) {
            ShopDialogHandler::Shared().OpenShop(runner);
        };
    // The character info dialog's address stands as the marker for the whole call: if it is
    // registered, the function is skipped entirely.
    if (!ui::NodeTemplates::Contains(CharacterInfoDialog::kTemplateAddress)) RegisterInfoDialogTemplates();
    static LastChanceAdAdapter lastChanceAd;
    // The dialog receives a raw pointer, so the adapter has to be static. Repeated calls pass the
    // same address again.
    LastChanceDialog::SetAd(&lastChanceAd);
    RegisterOnce<MessageBox>();
    // The tutorial has no dialog class of its own; its template is put together here from a
    // SimpleDialog, a title, a text and one button.
    if (!ui::NodeTemplates::Contains(kTutorialTemplate)) {
        ui::NodeTemplates::Register(kTutorialTemplate, [](ui::Node& root) {
            ui::TemplateBuilder box(root);
            // The dialog component has to be added before the GetComponent call below, which
            // fetches it for the close button.
            box.Add<SimpleDialog>();
            box.AsPanel().Hidden();
            box.AddTitle("Title", Nls::Str("도움말"));
            box.AddText("Body",
                        Nls::Str("시나리오와 캐릭터를 고르면 모험이 시작됩니다.\n"
                                 "사건마다 선택지를 골라 이야기를 진행하고, 전투에서는 기술을 골라 싸웁니다.\n"
                                 "체력이 0이 되면 모험이 끝납니다. 마지막 막을 넘기면 클리어입니다."));
            ui::TemplateBuilder buttons = box.AddRow("Buttons");
            auto* dialog = root.GetComponent<SimpleDialog>();
            // The click listener stays with the button, so it captures a weak reference and does
            // nothing once the dialog has gone.
            ui::WeakRef<SimpleDialog> self(dialog);
            buttons.AddButton("Close", Nls::Str("닫기"), U"\r").AddPersistentClickListener([self] {
                if (SimpleDialog* d = self.Get()) d->Close();
            });
        });
    }
}

// Reuses a purchase component already on the node and adds one only if there is none. Two calls
// for the same node therefore give two adapters over one process, which share its refresh
// callback.
std::unique_ptr<IBuyShopProductProcess> MakeBuyShopProductProcess(platform::ui::Node& node) {
    BuyShopProductProcess* process = node.GetComponent<BuyShopProductProcess>();
    if (process == nullptr) process = &node.AddComponent<BuyShopProductProcess>();
    // Without prompts the road reads every question as "no" and shows nothing.
    static MessageBoxPrompts messageBoxes;
    // Set on reused components too; the prompts are static because only their address is passed.
    process->SetPrompts(&messageBoxes);
    return std::make_unique<BuyShopProductAdapter>(*process);
}

std::unique_ptr<IPlayLogRules> MakePlayLogRules() {
    return std::make_unique<PlayLogRules>();
}

// The notifier is process-wide, and a new call replaces it. The achievement manager is looked up
// when a grade is reported, so this may be installed before the manager exists.
void InstallGradeAchievement() {
    PlayLogComponent::SetGradeNotifier([](PlayLogComponent::LogPointTier tier) {
        if (AchievementManager* achievements = G::AchievementManager())
            achievements->Notify(AchievementManager::NotiInfo_GetGrade(tier));
    });
}

// The result is the address of the static adapter, with or without an ad manager. A missing
// manager shows only when the ad is run, as a close with shown false.
INewAdventureAd* NewAdventureAd() {
    static AdvertAdapter adapter;
    return &adapter;
}

OpenShopAction DialogShopOpener() {
    return [](UiDialog& runner) {
        // Read at the time of the call, so an opener set after this action was created is still
        // used.
        const auto& open = MainSceneDialogs::Current().OpenShop;
        if (open) {
            open(runner);
        } else {
            LogManager::GetLogger("MainScene")->Warn("there is no shop to open");
        }
    };
}

void InstallScriptTexts() {
    // A coroutine without captures that takes the name by value, so its frame owns what it needs
    // across the suspension. A missing resource manager or asset gives nullopt rather than an
    // empty text.
    SES::NlsScript::SetTextLoader([](std::string name) -> platform::Task<std::optional<std::string>> {
        std::optional<std::string> text;
        ResourceManager* resources = G::ResourceManager();
        if (resources == nullptr) co_return text;
        const auto keep = [&text](std::shared_ptr<const platform::TextAsset> asset) {
            if (asset) text = asset->text;
        };
        // The callback writes into the local text by reference. That holds because the load is
        // awaited here, while the coroutine frame still exists.
        co_await resources->ProcessLoadAsset<platform::TextAsset>(AssetCategoryType::Localization, std::move(name), keep);
        co_return text;
    });
    if (LocalizationManager* manager = G::LocalizationManager()) {
        // One language-changed channel for the manager and every widget, dialog and actor that listens.
        std::shared_ptr<GameEvent> channel = manager->LanguageChangedEvent();
        // The manager's own channel wins, then the one the UI already has, and a new one is made
        // only if both are missing. With none on the manager and one in the UI, the UI's channel
        // goes to the manager and the UI setter below is skipped.
        if (!channel) channel = UiServices::LanguageChanged();
        if (!channel) channel = std::make_shared<GameEvent>();
        manager->SetLanguageChangedEvent(channel);
        if (UiServices::LanguageChanged() != channel) UiServices::SetLanguageChanged(channel);
        // Passes a language switch in the manager on to the script texts, and their result back to
        // the manager.
        manager->SetScriptLanguageHook([](LanguageCode language, bool force) {
            return SES::NlsScript::SetLanguage(language, force);
        });
    }
}

// The dialog gets the shared events, while the scene is stored once for all of them. Binding again
// with another scene sends later give-ups to that one, even from a dialog bound before.
void BindSettingChannels(SettingDialog& dialog, MainScene& scene) {
    SettingChannels& channels = Channels();
    channels.scene = &scene;
    dialog.SettingsBgmChangedEvent = channels.bgm;
    dialog.SettingsSfxChangedEvent = channels.sfx;
    dialog.SettingsChangedEvent = channels.changed;
    dialog.RequestRestartEvent = channels.restart;
}

SES::ScriptServices MakeGameScriptServices() {
    SES::ScriptServices services;
    services.NormalPace = [] {
        Preferences* preferences = G::Preferences();
        // Without preferences the text runs at normal pace, the same as with the text effect
        // switched on.
        return preferences == nullptr || preferences->ApplicationConfig().TEXTFX();
    };
    // The terminal shows a picture as its key; every key is shown.
    services.HasIllust = [](const std::string&, const std::string&) { return true; };
    services.PlaySfx = [](const std::string& sfx) {
        if (AudioManager* audio = G::AudioManager()) audio->PlaySFX(sfx);
    };
    services.CurrentBgm = [] {
        AudioManager* audio = G::AudioManager();
        // Without an audio manager there is no current music, reported as an empty name.
        return audio != nullptr ? audio->CurrentBGM() : std::string();
    };
    services.PlayBgm = [](const std::string& bgm) {
        if (AudioManager* audio = G::AudioManager()) audio->PlayBGM(bgm, /*withFade=*/true);
    };
    services.Analytics = [](SES::ScriptAnalyticsEvent event, int32_t value) {
        // The script event's number is reused as the EventType, so the values of the two enums
        // must stay in step. Renumbering one alone would log the wrong events.
        if (IAnalyticsEventLogger* analytics = Analytics())
            analytics->Event(static_cast<EventType>(static_cast<int32_t>(event)), static_cast<float>(value));
    };
    // Each call builds a notification that carries a single flag with its count.
    services.NotifyFlag = [](int32_t flagId, int32_t count) {
        AchievementManager* achievements = G::AchievementManager();
        if (achievements == nullptr) return;
        AchievementManager::NotiInfo_GainFlag info;
        info.flags.Add(flagId, count);
        achievements->Notify(info);
    };
    // Analytics is fetched once here, while the services are being built, unlike in the callback
    // above. The fight road keeps to the logger that exists at this moment, so analytics should be
    // set up first.
    services.RunFightRoad =
        SES::MakeFightRoadRunner(ui::ObjectTemplate<BattleView>(BattleView::kTemplateAddress), Analytics());
    return services;
}

SES::ScriptServices::RewardSelector MakeRewardSelector(std::function<void()> saveRewardContext) {
    SelectRewardServices services;
    services.IsReachable = [] { return platform::Device::Current().IsNetworkReachable(); };
    services.FindValidRefreshFreePass = [](std::span<const int32_t> freePass) {
        const auto& account = G::RemoteKeeper().TrackableUserContext();
        // Without a signed-in account the answer is 0, the same type of value as a pass id.
        return account ? UserExtensions::FindValidRefreshFreePass(*account, freePass) : 0;
    };
    services.CloneUser = [] { return G::RemoteKeeper().CloneUser(); };
    services.ChannelReserve = [](std::shared_ptr<ICall> call) { G::ChannelReserve(std::move(call)); };
    services.ChannelSend = [](std::shared_ptr<ICall> call) { return G::ChannelSend(std::move(call), nullptr); };
    // Taken when the selector is made, not per request, so the application component must already
    // be in place.
    services.RequestOwner = G::ApplicationComponent();
    // Without an ad manager only the close callback runs, with false; onSuccess stays uncalled, so
    // no free refresh is granted.
    services.RunFreeRefreshRewardAd = [](std::function<void()> onSuccess, std::function<void(bool)> onClosed) {
        if (AdvertManager* ads = G::AdvertManager()) {
            ads->RunFreeRefreshRewardAd(std::move(onSuccess), std::move(onClosed));
        } else if (onClosed) {
            onClosed(false);
        }
    };
    services.ShowNotEnoughGem = [] {
        MessageBox::Show(Nls::Str("알림"), Nls::Str(PellanSupport::GameCommon::Data::ResultCode::NotEnoughGem),
                         MessageBox::Type::Ok);
    };
    services.PlaySfx = [](const std::string& sfx) {
        if (AudioManager* audio = G::AudioManager()) audio->PlaySFX(sfx);
    };
    // A missing value is logged as -1, which the log cannot tell from a real -1.
    services.Analytics = [](int32_t kind, std::optional<float> value) {
        if (IAnalyticsEventLogger* analytics = Analytics())
            analytics->Event(static_cast<EventType>(kind), value.value_or(-1.0f));
    };
    services.SaveRewardContext = std::move(saveRewardContext);
    // The whole set of callbacks moves into the selector, so anything to be added has to be set
    // before this line.
    return SelectRewardDialog::Selector(std::move(services));
}

}  // namespace qel::Vrel::Game
