/*
 * Runs the start-up as one coroutine, from the first frame to the touch that loads the next
 * screen. ProcessStart goes in a fixed order: language, server connection, global objects, ready
 * sequence, login, touch. Its helper coroutines report through callbacks that write into its
 * locals, and its questions wait on the title's single message box. Input meets the coroutine in
 * one flag, which ProcessStart sets and a touch clears. The registration at the end ties the
 * screens to the loader and keeps one current root for them, destroyed when a screen is unloaded.
 */
#include "app/title/title_scene.h"

#include <exception>

#include "app/achievement_manager.h"
#include "app/application_component.h"
#include "app/communicator_component.h"
#include "app/g.h"
#include "app/game_component.h"
#include "app/global_objects.h"
#include "app/services/asset_category_type.h"
#include "app/services/asset_policy.h"
#include "app/services/audio_manager.h"
#include "app/services/build_settings.h"
#include "app/services/device_config.h"
#include "app/services/localization_manager.h"
#include "app/services/preferences.h"
#include "app/services/resource_manager.h"
#include "adventure/main_scene/main_scene.h"
#include "app/store/store_managers.h"
#include "base/format.h"
#include "core/clock.h"
#include "core/language_code_helper.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "core/table_data_encryptor.h"
#include "data/data_loader.h"
#include "data/game_rule.h"
#include "data/localization_info.h"
#include "data/pellan_support/discounted_product.h"
#include "data/table_type.h"
#include "platform/assets/asset_loader.h"
#include "platform/config.h"
#include "platform/device/device.h"
#include "platform/http/http_client.h"
#include "platform/log.h"
#include "platform/services/game_services.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"
#include "platform/ui/blocker.h"
#include "platform/ui/button.h"
#include "platform/ui/node.h"
#include "platform/ui/panel.h"
#include "platform/ui/scene.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "protocol/communicator.h"
#include "protocol/http_connection.h"
#include "protocol/login/login_process.h"
#include "protocol/server_end_point_data.h"
#include "protocol/version.h"
#include "ui/message_box.h"
#include "ui/poor_message_box.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_context_keeper.h"

namespace qel {

namespace ui = platform::ui;

namespace {

constexpr int32_t kAppVersion = Version::Internal::AppVersion;

// The language table alone, before every other table.
class LocalizationDataLoader final : public DataLoader {
  public:
    LocalizationDataLoader()
        : DataLoader({&TableType::Of<GameCommon::Data::LocalizationInfo>()}, {}, nullptr, {}, nullptr) {}
};

// The box takes no back key of its own; the title answers it (with Yes).
class TitleBoxBackKey final : public ui::Component, public ui::BackReceiver {
  public:
    explicit TitleBoxBackKey(TitleScene& title) : _title(&title) {}
    // The reference is weak, so once the title is gone the key goes unanswered here instead of
    // reaching a dead object.
    bool OnBack() override { return _title.Get() != nullptr && _title->OnBack(); }

  private:
    ui::WeakRef<TitleScene> _title;
};

// The code is shown with its sign turned: -12 with the extra text X becomes "ErrorCode#12.X". It
// is widened first because the lowest 32-bit value has no positive 32-bit counterpart.
std::string ErrorCodeString(int32_t code, const std::string& extra) {
    return Nls::TryFormat("ErrorCode#{0}.{1}", -static_cast<int64_t>(code), extra);
}

}  // namespace

TitleScene::TitleScene(Options options)
    : _options(options), _logger(LogManager::GetLogger("Title")), _languageChangedEvent(std::make_shared<GameEvent>()) {
    // The screen is built before the language is known; its lines follow the language once it is.
    _languageChangedEvent->RegisterListener(this);
}

// The running coroutines use this title through a bare pointer, so they are stopped here, while
// the members still exist.
TitleScene::~TitleScene() {
    _languageChangedEvent->UnregisterListener(this);
    StopAllTasks();
}

// Without a config in the options the process-wide one is used, looked up at each call; Http()
// follows the same rule for the client.
const platform::Config& TitleScene::EndPointConfig() const {
    return _options.config != nullptr ? *_options.config : platform::Config::Current();
}

platform::HttpClient& TitleScene::Http() const {
    return _options.http != nullptr ? *_options.http : platform::HttpClient::Current();
}

std::shared_ptr<ServerEndPointData> TitleScene::MakeEndPoint(bool allowElevation, std::string_view name,
                                                             int32_t timeout) const {
    // This can throw, so both callers wrap it in a try block and treat an empty pointer as no end
    // point.
    return std::make_shared<ServerEndPointData>(allowElevation, name, timeout, EndPointConfig());
}

// --- the screen ---

void TitleScene::BuildUi() {
    ui::TemplateBuilder root(GetNode());
    root.AsPanel();
    ui::TemplateBuilder title = root.AddColumn("Ui");
    _ui = &title.GetNode();
    title.AddTitle("Logo", "Q E L");
    _subtitleText = &title.AddText("Subtitle", Nls::Str("한 판의 모험, 한 권의 이야기"));
    _prepareText = &title.AddText("Prepare", Nls::Str("준비 중입니다")).GetNode();
    _readyText = &title.AddText("Ready", Nls::Str("화면을 누르면 시작합니다")).GetNode();
    ui::Button& touch = title.AddButton("Touch", Nls::Str("시작"), {platform::ui::Button::kEnterKey});
    _touchLabel = ui::ButtonLabel(touch);
    ui::BindClick(touch, *this, &TitleScene::OnScreenTouched);
    _touchButton = &touch.GetNode();
    _versionText = &title.AddText("Version", "v" + std::string(platform::Device::ApplicationVersion())).GetNode();
    _scriptTf = &root.AddGroup("Scripts").GetNode();
    ui::TemplateBuilder loading = root.AddGroup("Loading");
    loading.Hidden();
    _loadingTf = &loading.GetNode();

    // The title's own box, above the screen and hidden until asked.
    ui::Node& boxNode = GetNode().AddChild("Box");
    PoorMessageBox& box = PoorMessageBox::Build(boxNode);
    boxNode.AddComponent<TitleBoxBackKey>(*this);
    // IsBoxShowing goes by the node's active state, so the box has to start inactive or the title
    // would take it for an open question.
    boxNode.SetActive(false);
    _messageBox = &box;
    SetReady(false);
}

// Can run before the screen is built or after parts of it are gone, since each label is looked up
// and tested first.
void TitleScene::ApplyTexts() {
    if (ui::Text* subtitle = _subtitleText.Get()) subtitle->SetText(Nls::Str("한 판의 모험, 한 권의 이야기"));
    if (ui::Node* node = _readyText.Get()) {
        if (auto* ready = node->GetComponent<ui::Text>()) ready->SetText(Nls::Str("화면을 누르면 시작합니다"));
    }
    if (ui::Text* touch = _touchLabel.Get()) touch->SetText(Nls::Str("시작"));
    // The step line keeps its step; only the first one is shown before any language.
    if (_stepText.empty()) {
        if (ui::Node* node = _prepareText.Get()) {
            if (auto* prepare = node->GetComponent<ui::Text>()) prepare->SetText(Nls::Str("준비 중입니다"));
        }
    }
}

// Switches only what is seen: either the step line, or the ready line with its button. Touches
// count only after ProcessStart has also set _waitForTouch.
void TitleScene::SetReady(bool ready) {
    _isReady = ready;
    if (ui::Node* node = _prepareText.Get()) node->SetActive(!ready);
    if (ui::Node* node = _readyText.Get()) node->SetActive(ready);
    if (ui::Node* node = _touchButton.Get()) node->SetActive(ready);
}

// Takes text that is already translated. Once a step is stored, ApplyTexts leaves this line alone,
// so a step keeps the language it was set in.
void TitleScene::SetStep(std::string text) {
    _stepText = std::move(text);
    if (ui::Node* node = _prepareText.Get()) {
        if (auto* label = node->GetComponent<ui::Text>()) label->SetText(_stepText);
    }
}

void TitleScene::OnStart() {
    // The registered screen has built its parts by now; a title added to a node without that call
    // builds them here. Either way the box exists before the coroutine can ask anything.
    if (!_ui.Get()) BuildUi();
    if (PoorMessageBox* box = _messageBox.Get()) PoorMessageBox::SetInstance(box);
    platform::StartTask(*this, ProcessStart());
}

void TitleScene::OnDestroy() {
    // Only this title's own box is withdrawn. If another one has been made the instance since, it
    // stays in place.
    if (PoorMessageBox::Instance() != nullptr && PoorMessageBox::Instance() == _messageBox.Get()) {
        PoorMessageBox::SetInstance(nullptr);
    }
}

// An open box takes the key as Yes, so back on a "try again?" question tries again. With no box
// open it leaves the game. The key counts as handled in both cases.
bool TitleScene::OnBack() {
    if (!HandleBackKey()) ExitGame();
    return true;
}

bool TitleScene::OnTap() {
    // A tap anywhere does the button's work, but only while ProcessStart waits for it. Under an
    // open box it is refused, so a tap meant for the box cannot start the game.
    if (!_waitForTouch || IsBoxShowing()) return false;
    OnScreenTouched();
    return true;
}

bool TitleScene::IsBoxShowing() const {
    const PoorMessageBox* box = _messageBox.Get();
    return box != nullptr && box->GetNode().ActiveInHierarchy();
}

void TitleScene::ClickYes() {
    if (PoorMessageBox* box = _messageBox.Get(); box != nullptr && IsBoxShowing()) box->ClickYes();
}

bool TitleScene::HandleBackKey() {
    if (!IsBoxShowing()) return false;
    ClickYes();
    return true;
}

// Both texts go through Nls::Str here, so callers can hand over source text. Without a box the
// answer is None at once, which the callers' yes/no questions treat as a refusal.
platform::Task<TitleScene::BoxResult> TitleScene::ShowAndWaitMessageBox(std::string title, std::string message,
                                                                         BoxType type, std::function<void()> onClose) {
    PoorMessageBox* box = _messageBox.Get();
    if (box == nullptr) co_return BoxResult::None;
    auto handle = box->Show(Nls::Str(title), Nls::Str(message),
                            type == BoxType::YesNo ? MessageBox::Type::YesNo : MessageBox::Type::Ok);
    // Runs on a close with any answer, so onClose is no sign of a Yes; the result is judged after
    // the wait.
    handle->OnClose = [onClose](UiDialog*, std::shared_ptr<UiDialog::IResult>) {
        if (onClose) onClose();
    };
    // The box may disappear during the wait, so it is looked up again below instead of using the
    // earlier pointer. A box that is gone gives no result and ends as None.
    co_await handle->WaitForHidden();
    // Only a Yes (or the Ok button) counts as a positive answer.
    const PoorMessageBox* answered = _messageBox.Get();
    const auto result = answered != nullptr ? answered->GetResult() : nullptr;
    if (MessageBox::ValueOf(result) != MessageBox::ResultValue::Yes) {
        // A result other than Yes is No, while a close that left no result is None.
        co_return result ? BoxResult::No : BoxResult::None;
    }
    // The Ok button also yields the value Yes, so the type of box decides which name the caller
    // gets.
    co_return type == BoxType::YesNo ? BoxResult::Yes : BoxResult::Ok;
}

void TitleScene::OnScreenTouched() {
    // The flag makes a touch count once: the first clears it, which ends the wait in ProcessStart,
    // and a second one stops here without a sound.
    if (!_waitForTouch) return;
    if (AudioManager* audio = G::AudioManager()) audio->PlaySFX("SFX_TitleTouch");
    if (ui::Node* node = _touchButton.Get()) node->SetActive(false);
    _waitForTouch = false;
}

void TitleScene::ShowUserTag() {
    const std::string unknown = Nls::Str("알 수 없음");
    std::string endPoint = unknown;
    // If the communicator is missing or the name cannot be given, the box still opens, with the
    // unknown text in the second line.
    try {
        if (ICommunicator* comm = G::Comm()) endPoint = comm->EndPointName();
    } catch (const std::exception&) {
    }
    const std::string message = Format("{0}\n{1}\n{2}", G::RemoteKeeper().GetUserTag(), endPoint,
                                       std::string(platform::Device::ApplicationVersion()));
    // The lambda captures nothing and takes its values as parameters, because parameters are kept
    // in the coroutine's frame. Captures would live in the lambda object, which is destroyed at
    // the end of this statement while the box is still open.
    platform::StartTask(*this, [](TitleScene* self, std::string text) -> platform::Task<void> {
        co_await self->ShowAndWaitMessageBox("유저 Tag", std::move(text), BoxType::Ok);
    }(this, message));
}

void TitleScene::ExitGame() {
    // Early in the start-up there may be no application component yet; then the title quits
    // through the device itself.
    if (ApplicationComponent* app = G::ApplicationComponent()) {
        app->Exit(false);
    } else {
        Exit(false);
    }
}

void TitleScene::Exit(bool /*force*/) {
    platform::Device::Current().Quit();
}

void TitleScene::OpenMarketUrl() {
    Vrel::Game::MainScene::OpenMarketUrl();
}

// --- the start-up ---

platform::Task<bool> TitleScene::PlatformAuthFail(Authenticator::AuthType authType) {
    // Only a failed Play Games sign-in is told to the player; other types pass silently. Each path
    // returns true, so the login goes on after the notice.
    if (authType != Authenticator::AuthType::PlayGamesSignIn) co_return true;
    const std::string message = Format("{0}\n{1}\n{2}", Nls::Str("구글 계정연동에 실패하였습니다."),
                                       Nls::Str("진행 중 데이터가 삭제될 시 복구가 불가능합니다."),
                                       Nls::Str("(Play 게임 앱의 버전 문제일 가능성이 있으며,\n계정연동은 다음 로그인할 때 재시도됩니다.)"));
    co_await ShowAndWaitMessageBox("알림", message, BoxType::Ok);
    co_return true;
}

platform::Task<void> TitleScene::ProcessStart() {
    ApplicationComponent* app = G::ApplicationComponent();
    // With no application component, or one that asks for it, the managers are made anew.
    // Otherwise both ProcessInitInstantManagers and TryInitG are skipped and the existing global
    // objects serve on.
    const bool rebuild = app == nullptr || app->Rebuild();
    LocalizationManager* localeInitializer = nullptr;
    if (rebuild) {
        // Writes to a local of this coroutine, which is sound because the call is awaited before
        // that local ends. If the helper leaves early the callback never runs and the pointer
        // stays null.
        std::function<void(LocalizationManager*)> done = [&localeInitializer](LocalizationManager* manager) {
            localeInitializer = manager;
        };
        co_await ProcessInitInstantManagers(done);
    }

    const bool allowElevation = app == nullptr || !app->Enabled();
    std::shared_ptr<ServerEndPointData> endPoint;
    std::string endPointError;
    try {
        endPoint = MakeEndPoint(allowElevation, BuildSettings::Target(), EndPointTimeout);
    } catch (const std::exception& e) {
        _logger->Error("Title: the server end point cannot be made", e);
        // The text is carried out of the handler because co_await is not allowed inside a catch
        // block; the box is shown below.
        endPointError = e.what();
    }
    if (!endPoint) {
        co_await ShowAndWaitMessageBox("점속 오류", endPointError, BoxType::Ok);
        ExitGame();
        co_return;
    }
    // Stays the configured end point unless the QA path replaces it. TryInitG builds the
    // connection from this one.
    std::shared_ptr<ServerEndPointData> finalEndPoint = endPoint;
    SetReady(false);
    SetStep(Nls::Str("서버에 연결하는 중"));
    ConnectionState state = ConnectionState::Retry;
    // Starting from Retry makes the loop run at least once. Maintenance and an outdated app report
    // Retry too, so the server information is loaded again each time until the state is Continue
    // or Exit.
    while (state == ConnectionState::Retry) {
        std::function<void(ConnectionState)> report = [&state](ConnectionState value) { state = value; };
        std::function<void(std::shared_ptr<ServerEndPointData>)> replace =
            [&finalEndPoint](std::shared_ptr<ServerEndPointData> qa) { finalEndPoint = std::move(qa); };
        co_await ProcessConnectToService(endPoint, report, replace);
        co_await platform::NextFrame();
        if (state == ConnectionState::Exit) {
            ExitGame();
            co_return;
        }
    }

    co_await TryInitG(rebuild, finalEndPoint, localeInitializer);
    // TryInitG returns no result, so failed or skipped set-up shows up only here, as a missing
    // game component.
    GameComponent* game = G::GameComponent();
    if (game == nullptr) {
        _logger->Error("Title: the global objects are missing; the game cannot start");
        co_await ShowAndWaitMessageBox("알림", "게임을 시작할 수 없습니다.", BoxType::Ok);
        ExitGame();
        co_return;
    }

    SetStep(Nls::Str("자료를 불러오는 중"));
    while (!game->IsReady()) {
        // A sequence that is already running is waited for, not started a second time. After a
        // failure the state is no longer Running, so a Yes below comes back here and starts it
        // again.
        if (game->State() != GameComponent::ReadyState::Running) game->Ready(endPoint->AssetBundleUrl().value_or(""));
        co_await platform::Until([game] { return game->State() != GameComponent::ReadyState::Running; });
        if (game->IsReady()) break;
        _logger->ErrorFormat("Title: the ready sequence failed: {0}", game->ReadyError());
        const BoxResult answer =
            co_await ShowAndWaitMessageBox("알림", "게임 자료를 불러오지 못했습니다.\n다시 시도하시겠습니까?", BoxType::YesNo);
        // No, a close without a result and a missing box all end the game; only a clear Yes goes
        // round again.
        if (answer != BoxResult::Yes) {
            ExitGame();
            co_return;
        }
    }

    // The ready sequence switched to the player's language.
    if (_languageChangedEvent) _languageChangedEvent->Raise();
    // The title music is named in the game rules, so without that table the title stays silent
    // instead of reading data that is not there.
    if (AudioManager* audio = G::AudioManager(); audio != nullptr && GameCommon::Data::GameRule::IsLoaded()) {
        audio->PlayBGM(GameCommon::Data::GameRule::Data()->BgmList.Title, /*withFade=*/false);
    }

    // A user context already present, as on a return to the title, skips the whole block: the
    // login, the personal discount table and the achievements.
    if (!G::RemoteKeeper().HasUserContext()) {
        SetStep(Nls::Str("로그인하는 중"));
        while (true) {
            // A new object for each attempt, so nothing of a failed login carries over. It lives
            // to the end of the round because the error text reads its code and type.
            LoginProcess login;
            login.Analytics = G::Analytics();
            login.Services = _options.services;
            // The login expects a callback without a result, so this wrapper waits for the notice
            // and drops its bool.
            Authenticator::PlatformAuthFail notice = [this](Authenticator::AuthType authType) -> platform::Task<void> {
                co_await PlatformAuthFail(authType);
            };
            co_await login.ProcessLogin(notice);
            // Success is judged by the user context alone; the result code is read only for the
            // failure text.
            if (G::RemoteKeeper().HasUserContext()) break;
            const std::string message =
                Format("{0}\n{1}", ErrorCodeString(login.ResultCode(), EnumToString(login.GetAuthType())),
                       Nls::Str("계정 정보를 가져오는데 실패했습니다.\n다시 시도하시겠습니까?"));
            const BoxResult answer = co_await ShowAndWaitMessageBox("로그인 실패", message, BoxType::YesNo);
            if (answer != BoxResult::Yes) {
                ExitGame();
                co_return;
            }
        }
        using Vrel::PellanSupport::GameCommon::Data::DiscountedProduct;
        const auto& account = G::RemoteKeeper().TrackableUserContext();
        // Without a user the registration time counts as now, so the personal table can still be
        // loaded.
        const DateTime registered = account && account->User() ? account->User()->RegisterTime() : Clock::UtcNow();
        DiscountedProduct::LoadPersonalTable(Clock::Take(), Clock::Turn(registered));
        _logger->Trace(DiscountedProduct::Debug_Report());
        if (AchievementManager* achievements = G::AchievementManager()) achievements->Init();
    }

    // The line is written again because BuildUi ran before the login and could show only the app
    // version; now the user tag follows it.
    if (ui::Node* version = _versionText.Get()) {
        if (auto* text = version->GetComponent<ui::Text>()) {
            text->SetText("v" + std::string(platform::Device::ApplicationVersion()) + "   " +
                          G::RemoteKeeper().GetUserTag());
        }
    }
    SetReady(true);
    // There is no wait between showing the button and setting this flag, so the button is not seen
    // while touches are still refused.
    _waitForTouch = true;
    co_await platform::Until([this] { return !_waitForTouch; });

    if (ui::Node* loading = _loadingTf.Get()) {
        // The view is made on first use, and the child count keeps a second one from being added.
        if (loading->ChildCount() == 0) ui::TemplateBuilder(*loading).AddText("View", Nls::Str("불러오는 중…"));
        loading->SetActive(true);
    }
    // Gives the loading view one frame on the screen before the load begins.
    co_await platform::NextFrame();
    // Stands last on purpose: the unload hook destroys the current root, and with it this title,
    // so nothing of the title may be used after the load.
    if (_options.loader != nullptr) _options.loader->LoadScreen(std::string(StartingScreenName));
}

// Makes a small set of managers under the title's own node, enough to read the language before the
// global objects exist. On an early return onComplete is not called, and the caller goes on
// without a locale initialiser.
platform::Task<void> TitleScene::ProcessInitInstantManagers(std::function<void(LocalizationManager*)> onComplete) {
    ui::Node* parent = _scriptTf.Get();
    if (parent == nullptr || _options.loader == nullptr) {
        platform::Log::Error("Failed to instantiate InstantManagers");
        co_return;
    }
    ui::Node& managers = parent->AddChild("InstantManagers");
    // The localization manager is given a pointer to this one, so this one is made first.
    auto& resources = managers.AddComponent<ResourceManager>(_options.loader);
    auto& localization = managers.AddComponent<LocalizationManager>(&resources);
    co_await platform::NextFrame();

    // The elementary asset policy.
    std::string policy;
    std::function<void(std::string)> gotPolicy = [&policy](std::string text) { policy = std::move(text); };
    co_await resources.ProcessLoadAssetPolicyTable(std::string(AssetPolicy::ElementaryTable), gotPolicy);
    // An empty text and one that does not decrypt both end in the branch that logs it as missing.
    // Neither stops the start-up.
    if (auto plain = TableDataEncryptor().Decrypt(policy); !policy.empty() && plain) {
        try {
            AssetPolicy::Load(*plain);
        } catch (const std::exception& e) {
            _logger->Error("Title: the elementary asset policy does not read", e);
        }
    } else {
        _logger->Error("Title: the elementary asset policy is missing");
    }

    // The language table; a failure is logged and the game goes on in Korean.
    LocalizationDataLoader languages;
    // The completion is called exactly once on each path, with an empty text when the asset is
    // missing or does not decrypt. A table named Foo is read from "Tables/Foo.json.txt".
    languages.OnLoadAsync = [&resources](std::string dataName, DataLoader::Completion completion) -> platform::Task<void> {
        std::optional<std::string> text;
        ResourceManager::Callback<platform::TextAsset> done = [&text](std::shared_ptr<const platform::TextAsset> asset) {
            if (asset) text = asset->text;
        };
        co_await resources.ProcessLoadAsset<platform::TextAsset>(AssetCategoryType::App,
                                                                 "Tables/" + dataName + ".json.txt", done);
        if (!text) {
            completion({});
            co_return;
        }
        auto plain = TableDataEncryptor().Decrypt(*text);
        if (plain) {
            completion(std::move(*plain));
        } else {
            completion({});
        }
    };
    bool languagesFailed = false;
    // The flag has two effects below: the device's language is neither guessed nor saved, and the
    // localization starts in Korean.
    languages.OnError = [this, &languagesFailed](const std::string& dataName, const std::exception& error) {
        languagesFailed = true;
        _logger->ErrorFormat("Title: the language table {0} did not load: {1}; the game goes on in Korean", dataName,
                             std::string(error.what()));
    };
    co_await languages.LoadAsyncPerFrame(/*delayedLoad=*/false);

    DeviceConfig device = DeviceConfig::Load();
    // The system language is taken only while none is stored, then saved, so later starts keep it
    // even if the system language changes.
    if (device.LanguageCode == LanguageCode::None && !languagesFailed) {
        device.LanguageCode = LanguageCodeHelper::ToLanguageCode(platform::Device::Current().SystemLanguage());
        device.Save();
    }
    // Without the language table no language can be checked: this start goes on in the
    // source language, and the device keeps what it had.
    co_await localization.Init(languagesFailed ? LanguageCode::Korean : device.LanguageCode);
    if (_languageChangedEvent) _languageChangedEvent->Raise();
    // Called last, so the caller never gets a manager whose language is not set yet.
    if (onComplete) onComplete(&localization);
}

// Answers through the state callback, and each way out has called it. The order matters: the
// server information has to be loaded first, QA is tried before the maintenance and age checks,
// and a failed QA attempt falls through to them.
platform::Task<void> TitleScene::ProcessConnectToService(
    std::shared_ptr<ServerEndPointData> endPoint, std::function<void(ConnectionState)> state,
    std::function<void(std::shared_ptr<ServerEndPointData>)> onReplaceEndPoint) {
    while (true) {
        // Empty means the callback never came, which counts as a failure just like a reported
        // false.
        std::optional<bool> loaded;
        ServerEndPointData::CompletedCallback done = [&loaded](bool ok, std::optional<std::string>) { loaded = ok; };
        co_await endPoint->ProcessLoadServiceConfig(done, Http());
        if (loaded.value_or(false)) break;
        // Some end points do not ask the player: a failed load then ends in Exit without a box.
        if (!endPoint->RetryIfConfigFails()) {
            state(ConnectionState::Exit);
            co_return;
        }
        const BoxResult answer = co_await ShowAndWaitMessageBox(
            "점속 오류", "서버 정보를 가져오는데 실패했습니다.\n다시 시도 하시겠습니까?", BoxType::YesNo);
        if (answer != BoxResult::Yes) {
            state(ConnectionState::Exit);
            co_return;
        }
        co_await platform::NextFrame();
    }

    // QA is tried only by an app newer than the server's highest accepted number: with a maximum
    // of 120, app 121 tries it and app 120 does not.
    if (endPoint->IsAbleToElevate() && kAppVersion > endPoint->RequiredAppVersionMax()) {
        _logger->Info("QA 환경 접속을 시도합니다.");
        bool elevated = false;
        std::function<void(bool)> onElevated = [&elevated](bool value) { elevated = value; };
        co_await ProcessConnectToQa(onElevated, state, onReplaceEndPoint);
        if (elevated) co_return;
    }

    if (endPoint->IsMaintenance()) {
        // The waits before and after the box space out the rounds, since Retry makes ProcessStart
        // ask the server again.
        co_await platform::Seconds(MaintenanceWait);
        co_await ShowAndWaitMessageBox("로그인 실패", "시스템 점검 중입니다.\n이용에 불편을 드려 대단히 죄송합니다.",
                                       BoxType::Ok);
        state(ConnectionState::Retry);
        co_await platform::Seconds(MaintenanceWait);
        co_return;
    }

    // A minimum below 1 sets no limit. With a minimum of 5, app 4 is sent to the store and app 5
    // goes on.
    if (endPoint->RequiredAppVersionMin() >= 1 && kAppVersion < endPoint->RequiredAppVersionMin()) {
        std::function<void()> toStore = [] { OpenMarketUrl(); };
        co_await ShowAndWaitMessageBox("알림", "새 버전이 업데이트 되었습니다!\n스토어로 이동합니다.", BoxType::Ok, toStore);
        // Retry keeps the player at this check: whoever returns from the store with the same app
        // gets the box again.
        state(ConnectionState::Retry);
        co_return;
    }
    state(ConnectionState::Continue);
}

platform::Task<void> TitleScene::ProcessConnectToQa(
    std::function<void(bool)> onElevated, std::function<void(ConnectionState)> elevatedState,
    std::function<void(std::shared_ptr<ServerEndPointData>)> onReplaceEndPoint) {
    // Exit is the starting value, so an end point that could not be made reads as a failed
    // attempt.
    ConnectionState qaState = ConnectionState::Exit;
    std::shared_ptr<ServerEndPointData> qa;
    try {
        // Elevation is refused for this end point, because ProcessConnectToService is about to run
        // again on it and should not look for another QA step.
        qa = MakeEndPoint(/*allowElevation=*/false, BuildSettings::QaTarget, QaTimeout);
    } catch (const std::exception& e) {
        _logger->Error("Title: the QA end point cannot be made", e);
    }
    if (qa) {
        std::function<void(ConnectionState)> report = [&qaState](ConnectionState value) { qaState = value; };
        std::function<void(std::shared_ptr<ServerEndPointData>)> ignore = [](std::shared_ptr<ServerEndPointData>) {};
        co_await ProcessConnectToService(qa, report, ignore);
    }
    // Only Exit gives QA up. A Retry, say from maintenance there, still counts as elevated and is
    // passed on, so ProcessStart's loop begins a new round with the first end point.
    if (qaState == ConnectionState::Exit) {
        _logger->Info("QA 환경 접속에 실패하여 " + BuildSettings::Target() + " 버전으로 동작합니다.");
        onElevated(false);
        co_return;
    }
    _logger->Info("QA 버전으로 동작합니다.");
    BuildSettings::SetTarget(std::string(BuildSettings::QaTarget));
    onElevated(true);
    onReplaceEndPoint(qa);
    elevatedState(qaState);
}

platform::Task<void> TitleScene::TryInitG(bool rebuild, std::shared_ptr<ServerEndPointData> endPoint,
                                          const ILocaleInitializer* localeInitializer) {
    // Each early return is silent; ProcessStart notices through the missing game component.
    if (!rebuild) co_return;
    if (_options.loader == nullptr) co_return;
    // The lookups through G come after this wait, because the global objects may not exist before
    // it. ProcessStart's own application pointer was taken earlier and can be null.
    co_await GlobalObjects::WithAssets(*_options.loader);
    ApplicationComponent* app = G::ApplicationComponent();
    ICommunicator* comm = G::Comm();
    if (app == nullptr || comm == nullptr) co_return;
    // Uses the end point chosen by the connection step, so after a switch to QA the packets go
    // there.
    comm->SetPacketSender(std::make_shared<HttpConnection>(endPoint, *app, Http(), platform::Device::Current().PlatformName(),
                                                           std::string(platform::Device::ApplicationVersion())));
    if (Preferences* preferences = G::Preferences()) {
        preferences->SetEndPointName(comm->EndPointName());
        preferences->LoadApplicationConfig();
        preferences->LoadAnalyticsCounter();
        preferences->LoadPlayConfig();
        preferences->LoadAuxConfig();
        if (AudioManager* audio = G::AudioManager()) {
            // Needs LoadApplicationConfig above: the audio manager is given the shared settings
            // first and applies them after.
            audio->SetAudioConfig(preferences->SharedApplicationConfig());
            audio->ApplyAudioConfig();
        }
    }
    // The initialiser is the title's own localization manager, or null when that set-up left
    // early.
    if (LocalizationManager* localization = G::LocalizationManager()) co_await localization->Init(localeInitializer);
    _logger->TraceFormat("{0}, {1}", std::string(platform::Device::ApplicationVersion()), comm->EndPointName());
}

// --- screens ---

namespace {

// Shared by all the screen builders and the unload hook. The reference is weak, so a root
// destroyed elsewhere reads as empty and is not destroyed twice.
struct ScreenRoots {
    ui::WeakRef<ui::Node> current;
};

}  // namespace

void RegisterTitleScreens(platform::AssetLoader& loader, TitleScene::Options options) {
    // Set on the local copy before the builders capture it by value, so each title made later has
    // the loader, whatever the caller passed.
    options.loader = &loader;
    auto roots = std::make_shared<ScreenRoots>();
    // A template registered beforehand stays as it is; the achievement and store managers are then
    // not added from here.
    if (!loader.Templates().Contains(GlobalObjects::TemplateAddress)) {
        platform::services::GameServices* services = options.services;
        GlobalObjects::RegisterTemplate(loader.Templates(), [services](ui::Node& root) {
            ui::Node* managers = root.Find(GlobalObjects::ManagersName);
            if (managers == nullptr) return;
            managers->AddComponent<AchievementManager>(services);
            AddStoreManagers(*managers);
        });
    }
    // Takes down whichever root the last builder left. A builder therefore has to store its root
    // in current, or its screen would stay beneath the next one.
    loader.SetScreenUnloadHook([roots](const std::string&) {
        if (ui::Node* root = roots->current.Get()) root->Destroy();
        roots->current = nullptr;
    });
    loader.RegisterScreen("entry", [roots, &loader] {
        ui::Node& root = ui::Node::CreateRoot("Entry", ui::Scene::Current());
        roots->current = &root;
        // The root is stored before this call, so the unload hook can find the entry node when the
        // title replaces it.
        loader.LoadScreen(std::string(TitleScene::ScreenName));
    });
    loader.RegisterScreen(std::string(TitleScene::ScreenName), [roots, options] {
        ui::Node& root = ui::Node::CreateRoot("Title", ui::Scene::Current());
        roots->current = &root;
        // The screen is built at once instead of waiting for OnStart, which then finds it there
        // and does not build it again.
        root.AddComponent<TitleScene>(options).BuildUi();
    });
    loader.RegisterScreen(std::string(TitleScene::StartingScreenName), [roots, &loader] {
        ui::Node& root = ui::Node::CreateRoot("Starting", ui::Scene::Current());
        roots->current = &root;
        Vrel::Game::MainScene::Options main;
        main.loader = &loader;
        // The title's picture stays over the main screen until the run's first dialog takes its place.
        auto titleNode = std::make_shared<ui::WeakRef<ui::Node>>();
        // The scene gets this callback before the picture exists, so both sides share a weak
        // reference that is filled further down. A call before that, or after the node is gone,
        // does nothing.
        main.titleUi = [titleNode](bool shown) {
            if (ui::Node* node = titleNode->Get()) node->SetActive(shown);
        };
        auto& scene = root.AddComponent<Vrel::Game::MainScene>(std::move(main));
        scene.BuildUi();
        // Made as a child of the same root, so the unload hook removes the picture together with
        // the main screen.
        ui::TemplateBuilder titleUi(ui::Node::Create("TitleUi", &root));
        *titleNode = &titleUi.GetNode();
        titleUi.AsPanel();
        ui::TemplateBuilder column = titleUi.AddColumn("Column");
        column.AddTitle("Logo", "Q E L");
        column.AddText("Subtitle", Nls::Str("한 판의 모험, 한 권의 이야기"));
        column.AddText("Prepare", Nls::Str("준비 중입니다"));
    });
}

}  // namespace qel
