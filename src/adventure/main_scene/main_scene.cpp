/*
 * Drives the main screen from entry to restart: it resumes or chooses a run, plays its acts slot
 * by slot, has the end recorded on the server and goes back to the title. Control runs down one
 * chain of awaited coroutines, from StartGame through PrepareAndPlay, PlayAdventure and PlayStage
 * to PlayEvent, and a PlayResult travels back up. That chain is the single task _runTask, which a
 * give-up can stop at an await. The chain and the menu handlers share _gameContext, which can be
 * empty between runs, so handlers test it before use.
 */
#include "adventure/main_scene/main_scene.h"

#include <algorithm>
#include <utility>

#include "adventure/act_music.h"
#include "adventure/main_scene/main_scene_services.h"
#include "adventure/number_extensions.h"
#include "adventure/play_log_component.h"
#include "adventure/script_player/fight_road_runner.h"
#include "adventure/stage_event_system/nls_script.h"
#include "adventure/stage_event_system/stage_event_selector.h"
#include "adventure/string_extensions.h"
#include "app/achievement_manager.h"
#include "app/application_component.h"
#include "app/g.h"
#include "app/game_component.h"
#include "app/services/advert_manager.h"
#include "app/services/asset_category_type.h"
#include "app/services/audio_manager.h"
#include "app/services/event_type.h"
#include "app/services/i_analytics_event_logger.h"
#include "app/services/localization_manager.h"
#include "app/services/preferences.h"
#include "app/services/resource_manager.h"
#include "base/format.h"
#include "battle/view/battle_view.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "data/eid_maker.h"
#include "data/game_rule.h"
#include "data/pellan_support/difficulty.h"
#include "data/stage_event.h"
#include "platform/assets/asset_loader.h"
#include "platform/device/device.h"
#include "platform/settings/stored_settings.h"
#include "platform/task/awaitables.h"
#include "platform/ui/button.h"
#include "platform/ui/node.h"
#include "platform/ui/template_builder.h"
#include "protocol/i_communicator.h"
#include "ui/dialogs/character_info_dialog.h"
#include "ui/dialogs/monster_info_dialog.h"
#include "ui/dialogs/play_log_dialog.h"
#include "ui/dialogs/select_character_dialog.h"
#include "ui/dialogs/select_scenario_dialog.h"
#include "ui/dialogs/setting_dialog.h"
#include "ui/message_box.h"
#include "ui/simple_dialog.h"
#include "ui/ui_manager.h"
#include "userdata/trackable_user_statistics.h"
#include "userdata/user_data_extensions.h"
#include "userdata/user_extensions.h"

namespace qel::Vrel::Game {

namespace {

namespace GD = GameCommon::Data;
namespace SES = Data::StageEventSystem;
using PlayResult = SES::PlayResult;
using Results = SES::PlayResultExtensions;
using Kind = GameContext::DifficultyKind;
using PellanSupport::GameCommon::Data::Difficulty;
using GD::EidMaker;
using PellanSupport::GameCommon::Model::UserDataExtensions;
using PellanSupport::GameCommon::Model::UserExtensions;

constexpr Kind kFallbackDifficulty = Kind::Hard;

// The two event types that end a run. PlayStage records them before their script plays and returns
// after it, without moving on to another slot.
bool IsFinal(GD::StageEventType type) {
    return type == GD::StageEventType::GameOver || type == GD::StageEventType::GameClear;
}

// False without an application component, so a screen that runs without one is not taken for a
// quitting game.
bool AppIsExiting() {
    const ApplicationComponent* app = G::ApplicationComponent();
    return app != nullptr && app->IsExiting();
}

// The difficulty row of kind, else the Hard row, else none.
std::shared_ptr<const Difficulty> DifficultyRow(Kind kind) {
    const auto& table = Difficulty::Table();
    if (auto row = table->TryGet(EidMaker::Difficulty(kind))) return row;
    return table->TryGet(EidMaker::Difficulty(kFallbackDifficulty));
}

// The scenario row of id, else the one with the lowest id.
std::shared_ptr<const GD::Scenario> ScenarioRow(int32_t id) {
    const auto& table = GD::Scenario::Table();
    if (auto row = table->TryGet(id)) return row;
    std::shared_ptr<const GD::Scenario> lowest;
    for (const auto& row : table->Values())
        if (!lowest || row->Id < lowest->Id) lowest = row;
    return lowest;
}

// The monster of the first fight of the first choice's first action: what the boss button shows.
std::shared_ptr<const GD::Monster> FirstFightMonster(const SES::StageEventScript& script) {
    // Only the first choice element counts: when it is empty, or its first option holds no fight,
    // the answer is null and later elements are not looked at. Other steps in front of the fight
    // are passed over, so an option with a gain, fight A and fight B gives A. A fight without
    // Against gives null too.
    for (const auto& element : script.Contents) {
        const auto* choice = dynamic_cast<const SES::ChoiceElement*>(element.get());
        if (choice == nullptr) continue;
        if (choice->Choice.empty() || !choice->Choice.front()) return nullptr;
        for (const auto& detail : choice->Choice.front()->Details) {
            const auto* step = dynamic_cast<const SES::DoElement*>(detail.get());
            const auto* fight = step != nullptr ? dynamic_cast<const SES::Fight*>(step->Do.get()) : nullptr;
            if (fight != nullptr) return fight->Against ? fight->Against->Value : nullptr;
        }
        return nullptr;
    }
    return nullptr;
}

}  // namespace

// --- what the scene listens to ---

class MainSceneListeners final : public IGameEventListener, public IParameterizedGameEventListener {
  public:
    explicit MainSceneListeners(MainScene& scene) : _scene(&scene) {}
    ~MainSceneListeners() override { Detach(); }

    // The language channel is held by a shared pointer and so stays alive until Detach. The two
    // account channels are plain pointers owned by the game component, which is why the component
    // itself is kept as a weak reference. A channel that is missing is skipped, and the scene then
    // gets no calls from it.
    void Attach() {
        if (LocalizationManager* manager = G::LocalizationManager(); manager && manager->LanguageChangedEvent()) {
            _language = manager->LanguageChangedEvent();
            _language->RegisterListener(this);
        }
        if (GameComponent* game = G::GameComponent()) {
            _game = game;
            _user = game->UserChangeEvent();
            if (_user) _user->RegisterListener(this);
            _statistics = game->StatisticsChangeEvent();
            if (_statistics) _statistics->RegisterListener(this);
        }
    }
    // May run several times, from OnDestroy, the scene's destructor and this object's own. The
    // pointers are cleared at the end, so a repeated call finds nothing to unregister.
    void Detach() {
        if (_language) _language->UnregisterListener(this);
        _language.reset();
        // The channels belong to the game component and go with it (or with its reload of them).
        GameComponent* game = _game.Get();
        // The stored pointer is compared with the channel the component hands out now and is used
        // only when they are the same. After a reload the old address may no longer be valid, so
        // it must not be called through without this test.
        if (game != nullptr && _user != nullptr && game->UserChangeEvent() == _user) _user->UnregisterListener(this);
        if (game != nullptr && _statistics != nullptr && game->StatisticsChangeEvent() == _statistics)
            _statistics->UnregisterListener(this);
        _user = _statistics = nullptr;
        _game = nullptr;
    }

    void OnEventRaised() override { _scene->OnLanguageChanged(); }
    // The user and statistics channels both arrive here and the parameter is not looked at, so
    // either one refreshes the gems and the fate values together.
    void OnEventRaised(const IGameEventParameter*) override {
        _scene->UpdateGemInfo();
        _scene->UpdateFateExpMarker();
    }

  private:
    MainScene* _scene;
    std::shared_ptr<GameEvent> _language;
    platform::ui::WeakRef<GameComponent> _game;
    ParameterizedGameEvent* _user = nullptr;
    ParameterizedGameEvent* _statistics = nullptr;
};

// One instance for the whole process, made at the first call; an opener installed in it stays
// there for later main screens.
MainSceneDialogs& MainSceneDialogs::Current() {
    static MainSceneDialogs dialogs;
    return dialogs;
}

// What the dialogs or the saved run settled on, before it is checked. An id of 0 means nothing was
// picked; ResolveChoice replaces ids the account does not hold.
struct MainScene::Choice {
    int32_t scenarioId = 0;
    int32_t characterId = 0;
    Kind difficulty = kFallbackDifficulty;
};

MainScene::MainScene() : MainScene(Options{}) {}

MainScene::MainScene(Options options) : _options(std::move(options)), _logger(LogManager::GetLogger("MainScene")) {}

MainScene::~MainScene() {
    // The run's tasks use the members below; they go first.
    StopAllTasks();
    // The listeners hold a plain pointer to this scene, so they must be off their channels before
    // its memory goes; an event raised later would otherwise call into a dead object.
    if (_listeners) _listeners->Detach();
}

void MainScene::OnCreate() {
    const ApplicationComponent* app = G::ApplicationComponent();
    const GameComponent* game = G::GameComponent();
    // The order of the tests matters: game is checked for null before IsReady, and the keeper is
    // asked for an account only once the game is ready. When one of them fails, the rest of the
    // setup is skipped, so members such as _analytics and _listeners stay unset; OnStart and
    // OnBack test _goToTitle for that reason.
    _goToTitle = app == nullptr || app->Rebuild() || game == nullptr || !game->IsReady() ||
                 !G::RemoteKeeper().HasUserContext();
    if (_goToTitle) {
        _logger->Warn("the main screen was entered without a ready game; back to the title");
        if (platform::AssetLoader* screens = Screens()) screens->LoadScreen(std::string(TitleScreenName));
        return;
    }
    _analytics = G::Analytics();
    _remoteKeeper = &G::RemoteKeeper();
    _achievement = G::AchievementManager();
    RegisterMainSceneTemplates();
    _buyShopProduct = MakeBuyShopProductProcess(GetNode());
    _playLogRules = MakePlayLogRules();
    InstallGradeAchievement();
    InstallScriptTexts();
    _listeners = std::make_shared<MainSceneListeners>(*this);
    _listeners->Attach();
}

// The whole run, from loading the save to the restart, is started as one task owned by this scene.
// Its handle is kept because the give-up must stop exactly this task before it records the end
// itself.
void MainScene::OnStart() {
    if (_goToTitle) return;
    if (auto* ui = _mainUi.Get()) ui->SetActive(true);
    _runTask = platform::StartTask(*this, StartGame());
}

void MainScene::OnDestroy() {
    if (_listeners) _listeners->Detach();
}

platform::AssetLoader* MainScene::Screens() const {
    if (_options.loader != nullptr) return _options.loader;
    return G::ResourceManager() != nullptr ? G::ResourceManager()->Loader() : nullptr;
}

// Asks the keeper anew at each call, so code that calls it after an await sees the account as it
// is then. Null until OnCreate has set _remoteKeeper.
std::shared_ptr<PellanSupport::GameCommon::Model::TrackableUserContext> MainScene::Account() const {
    return _remoteKeeper != nullptr ? _remoteKeeper->TrackableUserContext() : nullptr;
}

void MainScene::ShowTitleUi(bool shown) {
    if (_options.titleUi) _options.titleUi(shown);
}

// --- the screen ---

void MainScene::BuildUi() {
    namespace ui = platform::ui;
using PellanSupport::GameCommon::Model::UserExtensions;
    ui::TemplateBuilder root(GetNode());
    root.AsPanel();
    ui::TemplateBuilder main = root.AddColumn("Main");
    _mainUi = &main.GetNode();
    // Stays hidden until OnStart, which does not show it when the scene is on its way back to the
    // title.
    main.GetNode().SetActive(false);
    _topAccessor = &MainSceneTopAccessor::Build(main);
    _scriptPlayer = &SES::ScriptPlayer::Build(main.GetNode(), MakeScriptServices());
    ui::TemplateBuilder menu = main.AddRow("Menu", 2);
    const auto add = [&](const char* name, const char* label, const char32_t* key, void (MainScene::*handler)()) {
        ui::Button& button = menu.AddButton(name, Nls::Str(label), key);
        // The untranslated key is kept beside a reference to the label, because a text already
        // translated could not be translated again; OnLanguageChanged walks this list.
        _menuLabels.emplace_back(ui::ButtonLabel(button), label);
        // The button holds only a weak reference, so a click that arrives after the scene is gone
        // does nothing.
        ui::WeakRef<MainScene> self(this);
        button.AddPersistentClickListener([self, handler] {
            if (MainScene* scene = self.Get()) (scene->*handler)();
        });
        return &button;
    };
    add("Boss", "보스", U"b", &MainScene::OnBossInfoClick);
    add("Info", "정보", U"i", &MainScene::OnInfoClick);
    _shopButton = add("Shop", "상점", U"s", &MainScene::OnShopClick);
    add("PlayLog", "기록", U"l", &MainScene::OnPlayLogClick);
    add("Settings", "설정", U"o", &MainScene::OnSettingsButtonClick);
    add("Achievement", "업적", U"a", &MainScene::OnAchievementClick);
    add("Tutorial", "도움말", U"t", &MainScene::OnTutorialClick);
}

// --- the start routine ---

platform::Task<void> MainScene::StartGame() {
    UpdateGemInfo();
    co_await platform::EndOfFrame();
    // The stage-event texts of the language the game speaks; later switches come through the hook.
    if (const LocalizationManager* manager = G::LocalizationManager()) {
        platform::Task<void> texts = SES::NlsScript::SetLanguage(manager->CurrentLanguageCode(), /*force=*/false);
        co_await std::move(texts);
    }

    const auto account = Account();
    const auto user = account ? account->User() : nullptr;
    std::string endPoint;
    if (const ICommunicator* comm = G::Comm()) endPoint = comm->EndPointName();
    else if (const Preferences* preferences = G::Preferences()) endPoint = preferences->EndPointName();
    // Made only now because it needs the end point and a key derived from the account's tag. With
    // another tag the key may differ, so the account must be there before a saved run is looked
    // for.
    _saved = std::make_unique<SavedAdventure>(platform::StoredSettings::Current(), endPoint,
                                              SavedAdventure::MakeContextEncryptorKey(user ? user->Tag() : std::nullopt));
    // Keeps references to *_saved and the keeper, so it is made after them, and _saved must not be
    // replaced while this object lives.
    _sync = std::make_unique<EndResultSync>(*this, *_saved, *_remoteKeeper);
    _sync->SetAd(NewAdventureAd());
    _sync->SetShowTitleUi([this] { ShowTitleUi(true); });
    _sync->SetScreenLoader(Screens());

    bool syncEndResult = false;
    bool hasProblem = false;
    co_await ProcessWithSavedAdventure(syncEndResult, hasProblem);
    // A pending end result comes first: that run is already over, so it is sent and not played on.
    // Both early branches leave this method before a choice is made, which means the dialogs open
    // only when there was no saved run to deal with.
    if (syncEndResult) {
        co_await _sync->ResendPendingEndResult(_gameContext);
        co_return;
    }
    if (hasProblem) {
        co_await ProblemRun();
        co_return;
    }

    Choice choice;
    const bool restored = _gameContext != nullptr && _gameContext->IsRestored;
    // A resumed run brings its own choice, so the dialogs are skipped. The ids still pass through
    // ResolveChoice like fresh ones, since the account may have changed since the save.
    if (restored) {
        choice.scenarioId = _gameContext->ScenarioTableId;
        choice.characterId = _gameContext->CharacterTableId;
        choice.difficulty = _gameContext->Difficulty;
    } else {
        co_await SelectScenarioAndCharacter(choice);
    }
    co_await PrepareAndPlay(choice, restored);
}

platform::Task<void> MainScene::ProblemRun() {
    auto box = MessageBox::Show(Nls::Str("알림"), Nls::Str("문제가 발생하여 모험을 이어서 진행할 수 없습니다."),
                                MessageBox::Type::Ok);
    // Waits until the player has closed the notice, because the screen change that follows would
    // take it away. Without a box the cleanup goes ahead at once.
    if (box) co_await box->WaitForHidden();
    // The saved run must go before the title loads; left in place, it would be found at the next
    // start and lead to the same notice.
    _saved->ClearSavedAdventure();
    _gameContext = nullptr;
    co_await LoadScreen(std::string(TitleScreenName));
}

platform::Task<void> MainScene::LoadScreen(std::string name) {
    platform::AssetLoader* screens = Screens();
    if (screens == nullptr) {
        _logger->Error("there is no screen loader; the screen " + name + " cannot be loaded");
        co_return;
    }
    // The flag is shared with the callback, not a plain local, because this task can be stopped
    // while the load is still going on; the late callback then writes to memory that is still
    // alive. Its argument is ignored, so a call of either kind ends the wait.
    auto loaded = std::make_shared<bool>(false);
    screens->LoadScreen(std::move(name), [loaded](bool) { *loaded = true; });
    const auto isLoaded = [loaded] { return *loaded; };
    co_await platform::Until(isLoaded);
}

platform::Task<void> MainScene::ProcessWithSavedAdventure(bool& syncEndResult, bool& hasProblem) {
    syncEndResult = hasProblem = false;
    if (!_saved->SavedGameExists()) co_return;
    auto [context, accepted] = _saved->LoadSavedAdventure(_remoteKeeper);
    // An end result inside the context marks a run that ended but was not yet recorded. Such a run
    // is kept in _gameContext for the resend, while a refused one leaves _gameContext as it was.
    syncEndResult = context != nullptr && context->AdventureContext != nullptr &&
                    context->AdventureContext->EndResult != nullptr;
    hasProblem = !accepted;
    if (syncEndResult || accepted) {
        _gameContext = context;
        // Counts this loading in the run itself, so the number reaches storage only with a later
        // save of the run.
        if (context && context->AdventureContext) context->AdventureContext->IncreaseLoadCount();
    }
    // Reached only when a saved run existed. Without one the title interface stays up until
    // SelectScenarioAndCharacter has put its first dialog over it.
    co_await platform::Seconds(0.3);
    ShowTitleUi(false);
}

platform::Task<void> MainScene::SelectScenarioAndCharacter(Choice& choice) {
    struct Answers {
        bool scenarioDone = false;
        bool characterDone = false;
        std::optional<SelectScenarioDialog::Result> scenario;
        int32_t character = 0;
    };
    const auto prepareScenario = [] { return SelectScenarioDialog::PrepareModal(SelectScenarioDialog::Template()); };
    const auto prepareCharacter = [] { return SelectCharacterDialog::PrepareModal(SelectCharacterDialog::Template()); };
    // The next scenario dialog is prepared ahead of its use, here and again near the end of each
    // round, so going back from the character dialog finds it ready to show.
    std::shared_ptr<SelectScenarioDialog::HandleEx> scenarioHandle = prepareScenario();
    std::shared_ptr<SelectCharacterDialog::HandleEx> characterHandle;

    while (true) {
        // Each round gets its own answers, shared with the callbacks of that round's dialogs. A
        // dialog of an earlier round that closes late therefore sets flags nobody waits for, and
        // cannot end the new round.
        auto answers = std::make_shared<Answers>();
        scenarioHandle->WithDialog([&](SelectScenarioDialog* dialog) {
            if (dialog == nullptr) return;
            dialog->Analytics = _analytics;
            dialog->BuyShopProductProcess = _buyShopProduct.get();
            dialog->ShopDialogHandler = DialogShopOpener();
            dialog->Init(*_remoteKeeper);
            dialog->OnSelect = [answers](const SelectScenarioDialog::Result& result) {
                answers->scenario = result;
                answers->scenarioDone = true;
            };
        });
        // Closing counts as done without a result. The wait ends, but choice keeps what it held:
        // zeros in the first round, the earlier pick in a later one.
        scenarioHandle->OnClose = [answers](UiDialog*, std::shared_ptr<UiDialog::IResult>) {
            answers->scenarioDone = true;
        };
        scenarioHandle->Show();
        ShowTitleUi(false);
        // The old character dialog is closed only after the scenario dialog is up, so going back
        // does not uncover the screen behind them.
        if (characterHandle) characterHandle->Close();
        characterHandle = prepareCharacter();
        const auto scenarioDone = [answers] { return answers->scenarioDone; };
        co_await platform::Until(scenarioDone);
        if (answers->scenario) {
            choice.scenarioId = answers->scenario->TableId;
            choice.difficulty = answers->scenario->Difficulty;
            if (_analytics) _analytics->Event(EventType::SelectScenarioFinish);
        }

        const auto scenarioRow = GD::Scenario::Table()->TryGet(choice.scenarioId);
        const int32_t preselected = scenarioRow ? scenarioRow->CharacterId : 0;
        // A scenario with its own character needs no second dialog. For example, CharacterId 7
        // sets the answer to 7 and characterDone to true, so the wait below ends without input and
        // the prepared character dialog is closed unused.
        if (preselected != 0) {
            answers->character = preselected;
            answers->characterDone = true;
        } else {
            characterHandle->WithDialog([&](SelectCharacterDialog* dialog) {
                if (dialog == nullptr) return;
                dialog->Analytics = _analytics;
                dialog->BuyShopProductProcess = _buyShopProduct.get();
                dialog->ShopDialogHandler = DialogShopOpener();
                dialog->Init(*_remoteKeeper);
                dialog->OnStart = [answers](const SelectCharacterDialog::Result& result) {
                    answers->character = result.TableId;
                    answers->characterDone = true;
                };
            });
            // Closing leaves character at 0, which is how the loop knows that the player wants to
            // go back: the test for a nonzero character fails and the next round shows the
            // scenarios again.
            characterHandle->OnClose = [answers](UiDialog*, std::shared_ptr<UiDialog::IResult>) {
                answers->characterDone = true;
            };
            characterHandle->Show();
        }
        scenarioHandle->Close();
        scenarioHandle = prepareScenario();
        const auto characterDone = [answers] { return answers->characterDone; };
        co_await platform::Until(characterDone);
        if (answers->character != 0) {
            choice.characterId = answers->character;
            if (_analytics) _analytics->Event(EventType::SelectCharacterFinish);
            scenarioHandle->Close();
            characterHandle->Close();
            co_return;
        }
    }
}

MainScene::ResolvedChoice MainScene::ResolveChoice(int32_t scenarioId, int32_t characterId, DifficultyKind difficulty,
                                                   const PellanSupport::GameCommon::Model::IUserContext* account) {
    ResolvedChoice resolved;
    // The scenario is settled before the character, because the character test looks at the
    // resolved scenario. Say character 7 is not owned: it stays 7 when the resolved scenario's
    // CharacterId is 7, and becomes the warrior otherwise. Without an account, the scenario falls
    // back to number 1 in the same way.
    resolved.ScenarioId = scenarioId;
    if (!account || !account->Scenarios() || !account->Scenarios()->ContainsKey(scenarioId))
        resolved.ScenarioId = EidMaker::Scenario(1);
    resolved.Difficulty = difficulty;
    resolved.DifficultyRow = DifficultyRow(difficulty);
    resolved.Scenario = ScenarioRow(resolved.ScenarioId);
    resolved.CharacterId = characterId;
    if (!account || !account->Characters() || !account->Characters()->ContainsKey(characterId)) {
        // A scenario's own character is played without owning it.
        if (!resolved.Scenario || resolved.Scenario->CharacterId != characterId)
            resolved.CharacterId = EidMaker::Character(GD::ClassType::Warrior);
    }
    return resolved;
}

platform::Task<void> MainScene::PrepareAndPlay(Choice choice, bool restored) {
    const auto account = Account();
    const ResolvedChoice resolved = ResolveChoice(choice.scenarioId, choice.characterId, choice.difficulty, account.get());
    // From here on _gameContext is set, whether resumed or new, so the reference taken on the next
    // line is valid.
    PrepareNewEnv(restored);
    GameContext& game = *_gameContext;
    // The resolved ids are written back before anything is played, so the run's saves, achievement
    // notices and record text use them and not the raw choice.
    game.ScenarioTableId = resolved.ScenarioId;
    game.CharacterTableId = resolved.CharacterId;
    game.Difficulty = resolved.Difficulty;
    game.DifficultiySpec = resolved.DifficultyRow;
    _logger->Trace(Format("현재 난이도 {0}", game.DifficultiySpec ? game.DifficultiySpec->Name : std::string()));
    _scenario = resolved.Scenario;
    // Made once before the run, so that the first fight does not wait for it.
    if (auto battle = BattleView::PrepareModal(platform::ui::ObjectTemplate<BattleView>(BattleView::kTemplateAddress)))
        battle->Close();

    PlayResult result = PlayResult::None;
    const auto character = GD::Character::Table()->TryGet(game.CharacterTableId);
    // A missing row ends as Error, which is handled below by deleting the saved run. A save that
    // names a character whose row is gone is thus cleared and does not fail again at every start.
    if (!_scenario || !character) {
        _logger->Error(Format("the run cannot start: scenario {0} or character {1} has no row", game.ScenarioTableId,
                              game.CharacterTableId));
        result = PlayResult::Error;
    } else {
        result = co_await StarteNewAdventure(character);
    }
    co_await platform::EndOfFrame();
    // On a quit the run is dropped without a restart and without touching storage, so what the
    // last save wrote is there for the next start. AppIsExiting also catches a quit that came
    // while a script was playing and returned another result.
    if (result == PlayResult::Exit || AppIsExiting()) {
        _gameContext = nullptr;
        co_return;
    }
    if (result == PlayResult::Error) {
        // No event to play: restarting would only find the same run again.
        co_await ProblemRun();
        co_return;
    }
    // Cleared before the restart, so menu clicks during the last frames find no run and do
    // nothing.
    _gameContext = nullptr;
    co_await _sync->RestartGame();
}

void MainScene::PrepareNewEnv(bool restored) {
    // A resumed context already has its LogUc from loading. A new one gets a clone of the account
    // with a tracker of its own, so what the run records stays apart from the account and can be
    // sent as a change set.
    if (!restored || _gameContext == nullptr) {
        _gameContext = std::make_shared<GameContext>();
        _gameContext->LogUc = _remoteKeeper->CloneUserContext();
        if (_gameContext->LogUc)
            _gameContext->LogUc->SetTracker(std::make_shared<PellanSupport::GameCommon::Model::TrackableUserContextTracker>());
    }
    // Made after the context is settled, because it is built on that object. It has to be made
    // again whenever _gameContext is replaced.
    _stateCondition = std::make_unique<StateCondition>(*_gameContext);
}

platform::Task<PlayResult> MainScene::StarteNewAdventure(std::shared_ptr<const GD::Character> character) {
    GameContext& game = *_gameContext;
    IAnalyticsEventLogger* analytics = _analytics;
    RunAnalytics runAnalytics;
    if (analytics != nullptr)
        runAnalytics = [analytics](RunAnalyticsEvent event, float value) {
            // The event is converted by its number, so RunAnalyticsEvent and EventType must give
            // the same numbers to the events they share; renumbering one alone would report the
            // wrong event.
            analytics->Event(static_cast<EventType>(static_cast<int32_t>(event)), value);
        };
    if (!game.IsRestored || game.AdventureContext == nullptr) {
        auto run = std::make_shared<AdventureContext>();
        // The sink is set before the first GainGoods call, so it is already in place for the
        // starting values and supplies that follow.
        run->SetAnalytics(runAnalytics);
        using Value = GD::Value::TableId;
        // The starting values go in as goods, through the same GainGoods path as what the run
        // gains later, so there is one place that changes them.
        run->GainGoods(GD::Goods::MakeValue(Value::Attack, character->Attack));
        run->GainGoods(GD::Goods::MakeValue(Value::Defense, character->Defense));
        run->GainGoods(GD::Goods::MakeValue(Value::CriticalChance, FloatExtensions::ToPercent(character->CriticalChance)));
        run->GainGoods(GD::Goods::MakeValue(Value::CriticalDamage, FloatExtensions::ToPercent(character->CriticalDamage)));
        run->GainGoods(GD::Goods::MakeValue(Value::MaxHp, character->Hp));
        run->GainGoods(GD::Goods::MakeValue(Value::Hp, character->Hp));
        run->GainGoods(GD::Goods::MakeValue(Value::DodgeChance, FloatExtensions::ToPercent(character->DodgeChance)));
        for (const auto& supply : character->Supplies)
            if (supply) run->GainGoods(*supply);
        game.AdventureContext = run;
        game.IsRestored = false;
        if (game.LogUc && game.LogUc->Statistics()) {
            auto& statistics = *game.LogUc->Statistics();
            // The count goes up in LogUc and not in the account: a count of 4 becomes 5 here and
            // reaches the server with the run's changes. A resumed run skips this branch and is
            // not counted twice.
            statistics.SetPlayCount(statistics.PlayCount() + 1);
            if (analytics) analytics->Event(EventType::NewAdventure, static_cast<float>(statistics.PlayCount()));
        }
        if (_achievement) _achievement->Notify(AchievementManager::NotiInfo_StartGame(character->Class));
        const auto account = Account();
        // Fate level and experience are copied from the account once at the start;
        // UpdateFateExpMarker follows later changes.
        if (account && account->User()) run->FateLevel = account->User()->FateLevel();
        if (account && account->Statistics()) run->FateExp = account->Statistics()->FateExp();
    } else {
        // The sink is not part of the saved run; a resumed run reports its gains as a new one does.
        game.AdventureContext->SetAnalytics(runAnalytics);
    }
    AdventureContext& run = *game.AdventureContext;
    // These fields are set for new and resumed runs alike, from the tables and the account as they
    // are now, so a resumed run takes the current rows and not what it began with.
    run.Class = character->Class;
    run.Display = character;
    run.MaxRetreatCount = _scenario->MaxRetreatCount;
    run.CheckFreePass = [this](std::function<void(bool)> answer) {
        // Answers at once, on the caller's stack; false while there is no _sync to ask.
        if (answer) answer(_sync != nullptr && _sync->CheckFreePass());
    };
    // Emptied first because the list is built up again from the account; anything already in it
    // would otherwise count twice. A scenario the account does not hold gives nothing, and the
    // others give what their hardest cleared difficulty has earned for this character.
    run.BenefitGoods.clear();
    if (const auto account = Account(); account && account->Scenarios()) {
        for (const auto& row : GD::Scenario::Table()->Values()) {
            const auto owned = account->Scenarios()->TryGetValue(row->Id);
            if (!owned || !*owned) continue;
            const auto benefits = row->GetBenefitGoods(game.CharacterTableId, (*owned)->HardestCleared);
            if (benefits) run.BenefitGoods.insert(run.BenefitGoods.end(), benefits->begin(), benefits->end());
        }
    }
    co_return co_await PlayAdventure(run);
}

platform::Task<PlayResult> MainScene::PlayAdventure(AdventureContext& context) {
    DisplayAdventureContext();
    GameContext& game = *_gameContext;
    // A resumed run keeps its stage, and with it the progress and the boss; a new one starts at
    // slot 1 of act 1.
    if (!game.IsRestored || game.StageContext == nullptr) {
        game.StageContext = std::make_shared<StageContext>();
        game.StageContext->Progress = 1;
    }
    game.StageContext->AdventureContext = &context;
    game.StageEventSelector = std::make_unique<SES::StageEventSelector>(*_scenario, context.OccurredEventCounter);
    if (!game.IsRestored) context.Act = 1;
    PlayResult result = PlayResult::None;
    // With MaxAct 3 the loop plays acts 1, 2 and 3 and leaves with Act at 4. That value is what
    // the closing stage after the loop runs under, so Act may be one higher than the scenario's
    // last act.
    while (context.Act <= _scenario->MaxAct) {
        if (const auto bgm = ActBgm(*_scenario, context.Act); bgm && G::AudioManager())
            G::AudioManager()->PlayBGM(*bgm, /*withFade=*/true);
        result = co_await PlayStage(*game.StageContext);
        // Any result that does not let the run go on, such as a game over or an error, leaves here
        // and skips the closing stage.
        if (!Results::IsContinuable(result)) co_return result;
        if (_analytics) _analytics->Event(EventType::ClearAct, static_cast<float>(context.Act));
        ++context.Act;
        const auto rule = GD::GameRule::Data();
        const int32_t maxEmblems = rule ? rule->Reward.MaxEmblemKind : 0;
        // Act has already been counted up, so this holds right after act 2 is cleared. The stored
        // flag counts as 1 when absent and is set to 0 by the first showing; a player who already
        // holds the full number of emblem kinds is not asked.
        if (platform::StoredSettings::Current().GetInt(RateDialogKey, 1) == 1 && context.Act == 3 &&
            static_cast<int32_t>(context.Emblems.Count()) < maxEmblems)
            ShowRatingDialog();
    }
    // The closing stage: the selector hands out the game clear once the acts are passed.
    co_return co_await PlayStage(*game.StageContext);
}

platform::Task<PlayResult> MainScene::PlayStage(StageContext& context) {
    DisplayStageContext();
    GameContext& game = *_gameContext;
    // Only a stage entered anew draws a boss and starts at slot 1. A resumed stage keeps the saved
    // ones, or the player could change the boss by loading again.
    if (!game.IsRestored) {
        context.Progress = 1;
        const auto boss = game.StageEventSelector->Boss(*_stateCondition);
        context.Boss = boss ? std::optional<GD::StageEventAlias>(boss->MakeAlias()) : std::nullopt;
    }
    // Dropped at each stage start, because they belong to the previous act's boss; if the new
    // script fails to load, the boss button shows no monster instead of the old one.
    context.BossScript = nullptr;
    context.BossMonster = nullptr;
    if (StageContext::RowOf(context.Boss)) co_await ProcessSetBossInfo(context);

    PlayResult result = PlayResult::None;
    const int32_t slots = _scenario->ActEventCount;
    while (context.Progress <= slots) {
        std::shared_ptr<const StageEventScript> prepared;
        // The last slot belongs to the boss. With ActEventCount 10, slots 1 to 9 leave the
        // selection open and slot 10 sets Next to the boss and passes on the script loaded at the
        // stage start, so it is not loaded again.
        if (Results::IsContinuable(result) && context.Progress == slots) {
            context.Next = context.Boss;
            prepared = context.BossScript;
        }
        std::shared_ptr<const GD::StageEvent> event;
        if (game.IsRestored) {
            // Cleared at the first event, so the flag covers exactly one event: the saved one is
            // played again and later slots go through the selector. The saved EventContext stays
            // in use, which keeps the state it was loaded with.
            game.IsRestored = false;
            event = game.EventContext && game.EventContext->Current ? game.EventContext->Current->Value : nullptr;
            if (!event) {
                _logger->Error("the saved run holds no event to resume");
                co_return PlayResult::Error;
            }
        } else {
            event = game.StageEventSelector->Next(*_stateCondition);
            // Emptied right after the selection, so the boss set for the last slot cannot carry
            // over into the next act.
            context.Next = std::nullopt;
            if (!event) {
                _logger->Error(Format("the selector has no event for act {0}, slot {1}", game.AdventureContext->Act,
                                      context.Progress));
                co_return PlayResult::Error;
            }
            game.EventContext = std::make_shared<SES::EventContext>();
            game.EventContext->Current = event->MakeAlias();
            game.EventContext->StageContext = &context;
        }
        game.EventContext->DifficultySpec = game.DifficultiySpec;

        const bool final = IsFinal(event->Type);
        if (final) {
            // Taken away before the end is recorded; a give-up from here on would record a second
            // end for the same run.
            _allowRestart = false;
            if (event->Type == GD::StageEventType::GameClear) {
                if (_achievement) {
                    AchievementManager::NotiInfo_GameClear info;
                    info.charClass = game.AdventureContext->Class;
                    info.scenarioID = game.ScenarioTableId;
                    info.difficulty = game.Difficulty;
                    info.flags = game.AdventureContext->Flags;
                    _achievement->Notify(info);
                }
                // Compares this clear with the account, so it has to run before the sync: once the
                // account knows the clear, it would no longer count as a new record.
                SetPreparedRecordTextIfNeeded(game.ScenarioTableId, game.Difficulty);
            }
            const auto account = Account();
            // Read before the sync, which may change the account. The difference to the value
            // afterwards tells whether this run earned its fate experience.
            const int32_t before = account && account->Statistics() ? account->Statistics()->DailyExpEarnCount() : 0;
            const bool changed = PlayLogComponent::LogFinalEvent(event.get(), game);
            // The end is recorded and sent before its script plays, so closing the game during the
            // ending cannot lose the result. The call returns after a quit as well, hence the test
            // for exiting that follows.
            co_await _sync->EnsureEndResultSyncedOrExitGame(_gameContext, nullptr, /*saveWhenExit=*/true, changed);
            if (AppIsExiting()) co_return PlayResult::Exit;
            ShowFateExpInformIfNeeded(before, event->Id);
        } else {
            _allowRestart = true;
            // Saved once the new event is in the context and before it plays. A game closed in the
            // middle of an event therefore resumes at the start of that event, not at the one
            // before or after it.
            co_await _saved->SaveAdventure(game);
        }

        result = co_await PlayEvent(*game.EventContext, prepared);
        // Recorded already: the run ends here whatever the script made of it.
        if (final) co_return event->Type == GD::StageEventType::GameOver ? PlayResult::GameOver : PlayResult::GameClear;
        // Progress moves only on a continuable result. A result that neither continues nor ends
        // the run leaves the slot number as it is, and the loop selects an event for that same
        // slot.
        if (Results::IsContinuable(result)) {
            ++context.Progress;
        } else if (result == PlayResult::GameOver || result == PlayResult::GameClear) {
            co_return result;
        }
    }
    co_return result;
}

platform::Task<std::shared_ptr<const MainScene::StageEventScript>> MainScene::LoadScript(int32_t eventId) {
    ResourceManager* resources = G::ResourceManager();
    if (resources == nullptr) co_return nullptr;
    std::optional<std::string> text;
    // Writes into a local of this coroutine, which stays alive because the load is awaited right
    // here. When no asset arrives text stays empty, and that is told apart from an asset whose
    // text is an empty string.
    const auto keep = [&text](std::shared_ptr<const platform::TextAsset> asset) {
        if (asset) text = asset->text;
    };
    co_await resources->ProcessLoadAsset<platform::TextAsset>(AssetCategoryType::EventScript, std::to_string(eventId),
                                                              keep);
    if (!text) {
        _logger->Error(Format("the event {0} has no script", eventId));
        co_return nullptr;
    }
    auto script = SES::ScriptPlayer::TryReadScript(*text, eventId);
    if (!script) co_return nullptr;
    co_return std::make_shared<const StageEventScript>(std::move(*script));
}

platform::Task<PlayResult> MainScene::PlayEvent(SES::EventContext& context,
                                                std::shared_ptr<const StageEventScript> preparedScript) {
    // A script handed in is used as it is; otherwise it is loaded by the event's id. The top bar
    // is updated only once a script is there, so a failed load leaves the old slot on display.
    const auto event = context.Current ? context.Current->Value : nullptr;
    if (!event) co_return PlayResult::Error;
    std::shared_ptr<const StageEventScript> script = preparedScript;
    if (!script) script = co_await LoadScript(event->Id);
    if (!script) co_return PlayResult::Error;
    UpdateTopAccessor();
    co_return co_await ProcessPlayScript(event->Type, script->Contents, context);
}

platform::Task<PlayResult> MainScene::ProcessPlayScript(GD::StageEventType type, const SES::ScriptElements& elements,
                                                        SES::EventContext& context) {
    SES::ScriptPlayer* player = _scriptPlayer.Get();
    if (player == nullptr) co_return PlayResult::Error;
    // The steps depend on their order: Reload builds the elements and starts their loads, Play
    // must wait until those are done, and the extra frame lets the last changes be seen before
    // Clear removes them. Result is read after Clear, so Clear has to leave it alone.
    AsyncGroupHandle loads = player->Reload(type, elements, *_stateCondition, context);
    co_await loads.Wait();
    co_await player->Play();
    co_await platform::NextFrame();
    player->Clear();
    co_return player->Result;
}

platform::Task<void> MainScene::ProcessSetBossInfo(StageContext& context) {
    const auto boss = StageContext::RowOf(context.Boss);
    if (!boss) co_return;
    auto script = co_await LoadScript(boss->Id);
    // The script is kept even when it holds no fight, since the last slot plays it. If it did not
    // load, both fields stay null and PlayEvent tries the load again when the boss is due.
    context.BossScript = script;
    if (script) context.BossMonster = FirstFightMonster(*script);
}

// --- record text, notices, prompts ---

void MainScene::SetPreparedRecordTextIfNeeded(int32_t scenarioId, DifficultyKind difficulty) {
    if (!_gameContext || !_gameContext->AdventureContext) return;
    AdventureContext& run = *_gameContext->AdventureContext;
    // Emptied before the tests, so each early return below leaves no text of an earlier call
    // behind.
    run.PreparedRecordText.clear();
    const auto account = Account();
    if (!account || !_scenario) return;
    const int32_t kind = static_cast<int32_t>(difficulty);
    if (!UserExtensions::IsNewRecordOfScenario(*account, scenarioId, kind)) return;
    // Stays 0 when the account does not hold the scenario, which then counts as not cleared on any
    // difficulty.
    int32_t hardest = 0;
    if (account->Scenarios())
        if (const auto owned = account->Scenarios()->TryGetValue(scenarioId); owned && *owned) hardest = (*owned)->HardestCleared;
    const std::string names = _scenario->GetGainedBenefitDifficulties(hardest, kind);
    if (names.empty()) return;
    run.PreparedRecordText = StringExtensions::ToRichText(Nls::TryFormat("+ {0} 난이도 클리어 특전 획득", names),
                                                          /*bold=*/false, /*italic=*/false, /*size=*/0, 0x00FF00FFu);
}

void MainScene::ShowFateExpInformIfNeeded(int32_t before, int32_t eventId) {
    const auto account = Account();
    const int32_t now = account && account->Statistics() ? account->Statistics()->DailyExpEarnCount() : 0;
    // A count that went up means the run did earn experience, so there is nothing to tell. With a
    // limit of 5, going from 4 to 5 is silent, while 5 before and 5 after shows the notice,
    // provided the event is one that gives experience.
    if (before < now) return;
    const auto rule = GD::GameRule::Data();
    if (!rule) return;
    const auto& playLog = rule->PlayLog;
    if (now < playLog.DailyExpLimit ||
        !PellanSupport::GameCommon::Data::PlayLogRuleExtensions::Methods::HasExp(playLog, eventId))
        return;
    // The limit comes from the rules, so the notice stays true when they change.
    MessageBox::Show(Nls::Str("운명 경험치 획득 불가"),
                     Nls::TryFormat("운명 경험치 획득 제한에 도달하셨습니다.\n(하루에 최대 {0}회까지 얻을 수 있습니다.)",
                                    playLog.DailyExpLimit),
                     MessageBox::Type::Ok);
}

void MainScene::ShowRatingDialog() {
    platform::StoredSettings& settings = platform::StoredSettings::Current();
    // The flag is written to storage before the question appears, so it is asked once even if the
    // game is closed with the box open. The box is not awaited, and the run goes on behind it.
    settings.SetInt(RateDialogKey, 0);
    settings.Save();
    auto box = MessageBox::Show(Nls::Str("3막 진입 성공!"),
                                Nls::Str("남겨주신 리뷰는 저희에게 큰 힘이 됩니다.\n리뷰를 남겨주시겠습니까?"),
                                MessageBox::Type::YesNo);
    if (box)
        box->OnClose = [](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
            if (MessageBox::IsPositive(result)) OpenMarketUrl();
        };
}

void MainScene::OpenMarketUrl() {
    platform::Device& device = platform::Device::Current();
    const std::string& platformName = device.PlatformName();
    if (platformName == "Android") {
        device.OpenUrl(Format("market://details?id={0}", device.ApplicationIdentifier()));
    } else if (platformName == "IPhonePlayer" || platformName == "OSXEditor") {
        device.OpenUrl(Format("itms-apps://itunes.apple.com/app/{0}", std::string()));
    }
}

void MainScene::onBackBtnPressed() {
    auto box = MessageBox::Show(Nls::Str("게임 종료"), Nls::Str("게임을 종료하시겠습니까?"), MessageBox::Type::YesNo);
    if (!box) return;
    // The box can close after the scene has gone, so the callback holds the scene weakly. Closing
    // it without a positive answer just returns to the game.
    platform::ui::WeakRef<MainScene> self(this);
    box->OnClose = [self](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
        if (MainScene* scene = self.Get(); scene && MessageBox::IsPositive(result)) scene->ExitGame();
    };
}

bool MainScene::OnBack() {
    // On the way back to the title the key is reported as not handled. Otherwise an open dialog
    // gets it first, and the quit question comes up only when none took it; true is returned in
    // both cases so that nothing else reacts to the key.
    if (_goToTitle) return false;
    if (UiManager* manager = G::UiManager(); manager && manager->HandleInput(KeyCode::Escape)) return true;
    onBackBtnPressed();
    return true;
}

void MainScene::ExitGame() {
    if (ApplicationComponent* app = G::ApplicationComponent()) {
        app->Exit(/*force=*/false);
    } else {
        platform::Device::Current().Quit();
    }
}

// --- top bar ---

void MainScene::DisplayAdventureContext() {
    MainSceneTopAccessor* top = _topAccessor.Get();
    if (top == nullptr || !_gameContext || !_gameContext->AdventureContext) return;
    const AdventureContext& run = *_gameContext->AdventureContext;
    const auto account = Account();
    const auto user = account ? account->User() : nullptr;
    std::string name = user && user->Name() ? *user->Name() : std::string();
    // An account without a name, or no account, shows the translated name of the character
    // instead. This is also why a language change has to draw the top bar again.
    if (name.empty() && run.Display) name = Nls::Str(run.Display->GetName());
    top->Name(name);
    top->Character(run.Display.get());
    UpdateHpInfo();
}

void MainScene::DisplayStageContext() {
    MainSceneTopAccessor* top = _topAccessor.Get();
    if (top == nullptr || !_gameContext || !_gameContext->AdventureContext) return;
    top->Act(_gameContext->AdventureContext->Act);
}

void MainScene::UpdateTopAccessor() {
    MainSceneTopAccessor* top = _topAccessor.Get();
    if (top == nullptr || !_gameContext || !_gameContext->StageContext || !_scenario) return;
    top->Progress(_gameContext->StageContext->Progress, _scenario->ActEventCount);
    UpdateHpInfo();
}

void MainScene::UpdateHpInfo() {
    MainSceneTopAccessor* top = _topAccessor.Get();
    if (top == nullptr || !_gameContext || !_gameContext->AdventureContext) return;
    top->HpInfo(_gameContext->AdventureContext->GetHp(), _gameContext->AdventureContext->GetMaxHp());
}

void MainScene::UpdateGemInfo() {
    MainSceneTopAccessor* top = _topAccessor.Get();
    const auto account = Account();
    if (top == nullptr || !account || !account->User()) return;
    top->Gem(UserDataExtensions::GetGem(*account->User()));
}

void MainScene::UpdateFateExpMarker() {
    if (!_gameContext || !_gameContext->AdventureContext) return;
    const auto account = Account();
    if (!account) return;
    AdventureContext& run = *_gameContext->AdventureContext;
    // Brings the run's copies in line with the account when it changes during a run, for example
    // after a sync, and writes a value only when it differs.
    if (account->User() && run.FateLevel != account->User()->FateLevel()) run.FateLevel = account->User()->FateLevel();
    if (account->Statistics() && run.FateExp != account->Statistics()->FateExp())
        run.FateExp = account->Statistics()->FateExp();
}

void MainScene::OnLanguageChanged() {
    if (MainSceneTopAccessor* top = _topAccessor.Get()) top->RefreshLabels();
    // Labels hold text already translated, so each is set again from its key; one whose node is
    // gone is skipped.
    for (auto& [text, key] : _menuLabels)
        if (platform::ui::Text* label = text.Get()) label->SetText(Nls::Str(key));
    UpdateGemInfo();
    if (!_gameContext || !_gameContext->AdventureContext) return;
    DisplayAdventureContext();
    // The record text is stored in the language it was made in and has to be built anew. An empty
    // one means there was no record to show and is left empty.
    if (!_gameContext->AdventureContext->PreparedRecordText.empty())
        SetPreparedRecordTextIfNeeded(_gameContext->ScenarioTableId, _gameContext->Difficulty);
}

// --- menu ---

void MainScene::OnBossInfoClick() {
    const StageContext* stage = _gameContext ? _gameContext->StageContext.get() : nullptr;
    // Without a boss monster the dialog shows "보스 정보 없음" / "정보 없음".
    MonsterInfoDialog::Open(stage != nullptr ? stage->BossMonster : nullptr,
                            _gameContext ? _gameContext->DifficultiySpec.get() : nullptr);
}

void MainScene::OnInfoClick() {
    if (!_gameContext || !_gameContext->AdventureContext) return;
    CharacterInfoDialog::Open(*_gameContext->AdventureContext);
    if (_analytics) _analytics->Event(EventType::OpenCharInfo);
}

void MainScene::OnShopClick() {
    // The opener is installed from outside this class; until that happens the button only logs a
    // warning.
    const auto& open = MainSceneDialogs::Current().OpenShop;
    if (!open) {
        _logger->Warn("OnShopClick: there is no shop");
        return;
    }
    open(*this);
}

void MainScene::BlockShopButton(bool block) {
    if (auto* button = _shopButton.Get()) button->SetInteractable(!block);
}

void MainScene::OnPlayLogClick() {
    if (!_gameContext) return;
    auto handle = PlayLogDialog::PrepareModal(PlayLogDialog::Template());
    if (!handle) return;
    // The dialog gets a plain pointer to rules that this scene owns, so it must not be used after
    // the scene is gone.
    const IPlayLogRules* rules = _playLogRules.get();
    handle->WithDialog([&](PlayLogDialog* dialog) {
        if (dialog == nullptr) return;
        dialog->PlayLogRules = rules;
        dialog->init(*_gameContext);
    });
    handle->Show();
}

void MainScene::OnAchievementClick() {
    // The message appears only when the achievement dialog could not be shown, or when there is no
    // achievement manager at all.
    if (_achievement != nullptr && _achievement->ShowAchievementDialog()) return;
    MessageBox::Show(Nls::Str("업적 확인 불가"), Nls::Str("업적 확인을 위해서는\n 소셜 플랫폼과 연결이 필요합니다."),
                     MessageBox::Type::Ok);
}

void MainScene::OnTutorialClick() {
    auto handle = SimpleDialog::PrepareModal(platform::ui::ObjectTemplate<SimpleDialog>(kTutorialTemplate));
    if (!handle) return;
    handle->Show();
    if (_analytics) _analytics->Event(EventType::OpenTutorial);
}

void MainScene::OnSettingsButtonClick() {
    Preferences* preferences = G::Preferences();
    if (preferences == nullptr) return;
    auto handle = SettingDialog::PrepareModal(SettingDialog::Template());
    if (!handle) return;
    // Act 0 stands for having no run; the first act of a run is 1.
    const int32_t act = _gameContext && _gameContext->AdventureContext ? _gameContext->AdventureContext->Act : 0;
    const auto difficulty = _gameContext ? _gameContext->DifficultiySpec : nullptr;
    // The lambda takes locals by reference and so counts on WithDialog running it before this
    // method returns.
    handle->WithDialog([&](SettingDialog* dialog) {
        if (dialog == nullptr) return;
        dialog->PlayLogRules = _playLogRules.get();
        BindSettingChannels(*dialog, *this);
        // The dialog gets _allowRestart as it is on opening. The run may reach its final event
        // while the dialog is up, so OnRequestRestart_ByUser tests the flag again.
        dialog->Init(preferences->ApplicationConfig(), _allowRestart, act, difficulty);
    });
    handle->Show();
}

void MainScene::OnRequestRestart_ByUser() {
    if (!_allowRestart || !_sync || !_gameContext) {
        _logger->Warn("OnRequestRestart_ByUser: there is no ordinary event to give up");
        return;
    }
    // Set before the give-up starts, so a second request is turned away by the test above.
    // PlayStage sets it again at the next ordinary event of a run.
    _allowRestart = false;
    // Hands over the run's task so that it is stopped before the end is recorded. Only then is the
    // script player cleared; with the run still going, it could put new content on the screen.
    const platform::TaskHandle giveUp = _sync->OnRequestRestart_ByUser(_gameContext, _runTask);
    // Nothing of the stopped run may go on typing or fighting on the screen.
    if (auto* player = _scriptPlayer.Get()) player->Clear();
    if (!giveUp.IsRunning()) _logger->Info("the give-up ended at once");
}

// --- wiring ---

SES::ScriptServices MainScene::MakeScriptServices() {
    SES::ScriptServices services = MakeGameScriptServices();
    // The services live in the script player, so their callbacks hold the scene weakly and look up
    // _saved and the run when called. StartGame creates those, and they may not exist yet when the
    // services are made.
    platform::ui::WeakRef<MainScene> self(this);
    services.HpChanged = [self] {
        if (MainScene* scene = self.Get()) scene->UpdateHpInfo();
    };
    // Stores the offers on their own, without saving the whole run in the middle of an event.
    // Deserialize takes such a map and puts it back into the event context, so a resumed event can
    // show the same offers and does not draw new ones.
    services.SelectReward = MakeRewardSelector([self] {
        MainScene* scene = self.Get();
        if (scene && scene->_saved && scene->_gameContext && scene->_gameContext->EventContext)
            platform::StartTask(*scene, scene->_saved->SaveRewardMap(scene->_gameContext->EventContext->RewardContextMap));
    });
    return services;
}

}  // namespace qel::Vrel::Game
