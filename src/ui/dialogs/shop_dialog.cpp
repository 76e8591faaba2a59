/*
 * Builds the shop's node template and runs its three sale areas: the free-gem ad, the gem cards
 * and the package slot. Init stores the account keeper and the managers, starts listening for
 * account changes and fills the slots; clicks then start WatchAd or RunPurchase as tasks. Both
 * tasks raise _running, which refuses a second start, and both hide the curtain through a local
 * guard when their coroutine frame ends. Experience changes that arrive during a purchase collect
 * in _gainedExp and _levelText, which ShowBuyResult reports and clears. OnHide and the destructor
 * end the listening.
 */
#include "ui/dialogs/shop_dialog.h"

#include <algorithm>

#include "app/g.h"
#include "app/game_component.h"
#include "app/services/advert_manager.h"
#include "app/services/audio_manager.h"
#include "app/services/event_type.h"
#include "app/services/i_analytics_event_logger.h"
#include "app/store/in_app_purchase_manager.h"
#include "base/format.h"
#include "core/clock.h"
#include "core/game_event.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "core/parameterized_game_event.h"
#include "data/pellan_support/result_code.h"
#include "platform/task/awaitables.h"
#include "platform/ui/template_builder.h"
#include "protocol/bypass_handler.h"
#include "protocol/communicator.h"
#include "protocol/message/pq_prepare_watching_ad.h"
#include "protocol/message/pq_receive_ad_reward.h"
#include "protocol/message/pr_receive_ad_reward.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/localization.h"
#include "ui/message_box.h"
#include "ui/ui_extensions.h"
#include "userdata/statistics_change_event_parameter.h"
#include "userdata/user_change_event_parameter.h"
#include "userdata/user_extensions.h"
#include "userdata/vrel_user_extensions.h"

namespace qel {

namespace ui = platform::ui;
namespace Data = Vrel::PellanSupport::GameCommon::Data;
namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Data::ResultCode;
using Data::ShopProductType;
using Rules = Vrel::PellanSupport::GameCommon::Model::UserExtensions;

namespace {

const std::shared_ptr<ILog>& Logger() {
    static const auto logger = LogManager::GetLogger("ShopDialog");
    return logger;
}

// The products of a type in sort order; equal keys keep table order.
std::vector<std::shared_ptr<const Data::ShopProduct>> ProductsOf(ShopProductType type) {
    std::vector<std::shared_ptr<const Data::ShopProduct>> products;
    for (const auto& row : Data::ShopProduct::Table()->Values())
        if (row && row->Type == type) products.push_back(row);
    // The sort must be stable: with plain std::sort, rows that share a SortOrder could swap
    // places, and a card's number key with them.
    std::stable_sort(products.begin(), products.end(),
                     [](const auto& a, const auto& b) { return a->SortOrder < b->SortOrder; });
    return products;
}

// Keeps the clickable state and the look in step: an enabled button gets a null material over its
// whole node tree, a disabled one the grey material.
void SetGrey(ui::Button& button, bool interactable, const std::shared_ptr<ui::Material>& grey) {
    button.SetInteractable(interactable);
    TransformExtensions::ChangeMaterialHierarchy(button.GetNode(), interactable ? nullptr : grey);
}

// A call that ended without a reply counts as ClientSendFail, so callers compare one code and need
// no separate null test.
int32_t CodeOf(const ICall& call) {
    return call.Reply() ? call.Reply()->Code : static_cast<int32_t>(ResultCode::ClientSendFail);
}

}  // namespace

void ShopDialog::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<ShopDialog>();
        box.AsPanel().Hidden();
        box.AddTitle("Caption", "상점").GetNode().AddComponent<Localization>();

        ui::TemplateBuilder free = box.AddRow("FreeGem", 2);
        dialog._adSlot = &dialogs_detail::LocalisedButton(free, "AdSlot", "무료 보석", U"a");
        dialog._dailyCount = &free.AddText("DailyCount");
        ui::BindClick(*dialog._adSlot, dialog, &ShopDialog::OnAdWatchSlotClicked);

        ui::TemplateBuilder gems = box.AddColumn("Gems");
        const auto gemProducts = ProductsOf(ShopProductType::Gem);
        // The cap keeps the shortcut keys to single digits: i = 0 gives '1' and i = 8 gives '9',
        // while a tenth card would get ':'. Gem products past the cap get no card.
        for (size_t i = 0; i < gemProducts.size() && i < kMaxGemCards; ++i) {
            ui::TemplateBuilder row = gems.AddRow("Card" + std::to_string(i), 2);
            auto& card = row.Add<ShopProductCard>();
            card.ProductId = gemProducts[i]->Id;
            auto& buy = row.AddButton("Buy", gemProducts[i]->Name, std::u32string(1, static_cast<char32_t>(U'1' + i)));
            card._button = &buy;
            card._price = &row.AddText("Price");
            // The listener holds a weak reference and the card's index by value, so a click that
            // comes after the dialog is gone does nothing. The index matches the position in
            // _shopProductCardList because each pass of the loop appends exactly one card.
            ui::WeakRef<ShopDialog> self(&dialog);
            buy.AddPersistentClickListener([self, i] {
                if (auto* d = self.Get()) d->OnPurchaseClick(i);
            });
            dialog._shopProductCardList.emplace_back(&card);
        }

        ui::TemplateBuilder package = box.AddGroup("SpecialPackage");
        ui::TemplateBuilder head = package.AddRow("Head", 2);
        dialog._illust = &head.AddImage("Illust");
        dialog._specialPackageTitle = &head.AddText("Title");
        dialog._specialPackageDesc = &package.AddText("Desc");
        ui::TemplateBuilder actions = package.AddRow("Actions", 2);
        dialog._specialPackageSlot = &dialogs_detail::LocalisedButton(actions, "Buy", "구매", U"b");
        dialog._specialPackagePrice = &actions.AddText("Price");
        dialog._prev = &dialogs_detail::LocalisedButton(actions, "Prev", "이전", U"<,");
        dialog._next = &dialogs_detail::LocalisedButton(actions, "Next", "다음", U">.");
        ui::BindClick(*dialog._specialPackageSlot, dialog, &ShopDialog::OnSpecialPackageClick);
        ui::BindClick(*dialog._prev, dialog, &ShopDialog::OnPrevClick);
        ui::BindClick(*dialog._next, dialog, &ShopDialog::OnNextClick);

        ui::TemplateBuilder bottom = box.AddRow("Bottom");
        // The cast gives BindClick an object of the same class as the member pointer, which
        // belongs to UiDialog.
        ui::BindClick(dialogs_detail::LocalisedButton(bottom, "Close", "닫기", U"x"), static_cast<UiDialog&>(dialog),
                      &UiDialog::Close);

        ui::TemplateBuilder curtain = box.AddPanel("Curtain");
        curtain.Hidden();
        curtain.AddText("Wait", "…");
        dialog._curtain = &curtain.GetNode();
    });
}

ShopDialog::ShopDialog() = default;

// Order matters here. The channels must drop the listener before the object goes, and the tasks
// are stopped while the members still exist, because the guards inside WatchAd and RunPurchase
// write to the dialog when their frames are destroyed.
ShopDialog::~ShopDialog() {
    *_alive = false;
    Listen(false);
    StopAllTasks();
}

// Asks the keeper on each call instead of caching the context, so callers see the account as it is
// now. The result is null before Init or when the keeper has no context, and callers must test for
// it.
std::shared_ptr<ShopDialog::IUserContext> ShopDialog::Account() const {
    return _ucKeeper != nullptr ? _ucKeeper->Uc() : nullptr;
}

// One counter covers both the ad task and the purchase task, so either one blocks the other.
bool ShopDialog::IsBusy() const {
    return _running > 0;
}

void ShopDialog::SetUserChangeChannels(ParameterizedGameEvent* user, ParameterizedGameEvent* statistics) {
    // Unregister from the old channels while their pointers are still known. This does not
    // register with the new ones; the next Listen(true), normally from Init, does.
    Listen(false);
    _userChannel = user;
    _statisticsChannel = statistics;
    // Set even when both pointers are null, so passing nulls means no listening at all and not a
    // return to the game component's channels.
    _channelsGiven = true;
}

void ShopDialog::Listen(bool listen) {
    // Makes repeated calls harmless: a second Init does not register twice, and OnHide followed by
    // the destructor unregisters once.
    if (listen == _listening) return;
    if (!listen) {
        if (_userChannel != nullptr) _userChannel->UnregisterListener(this);
        if (_statisticsChannel != nullptr) _statisticsChannel->UnregisterListener(this);
        _listening = false;
        return;
    }
    // The default channels are looked up at each start of listening and kept in the members, so
    // the later unregister reaches the same channels that were registered with.
    if (!_channelsGiven) {
        GameComponent* game = G::GameComponent();
        _userChannel = game != nullptr ? game->UserChangeEvent() : nullptr;
        _statisticsChannel = game != nullptr ? game->StatisticsChangeEvent() : nullptr;
    }
    if (_userChannel != nullptr) _userChannel->RegisterListener(this);
    if (_statisticsChannel != nullptr) _statisticsChannel->RegisterListener(this);
    _listening = true;
}

// Only the address of ucKeeper is kept, so the keeper must outlive the dialog's use of it. Either
// manager may be null: the slots then show their products as not purchasable, or the ad as not
// loaded.
void ShopDialog::Init(const Vrel::IUserContextKeeper& ucKeeper, InAppPurchaseManager* iap, AdvertManager* ad) {
    _ucKeeper = &ucKeeper;
    _iap = iap;
    _ad = ad;
    Listen(true);
    ShowCurtain(false);
    InitAdSlot();
    InitGemSlots();
    InitSpecialPackageSlot();
    // Comes last, when the listener is registered and the slots are filled, so account changes
    // that follow from a resumed purchase find the dialog ready.
    if (_iap != nullptr) _iap->TryResumeUnfinishedPurchases();
}

void ShopDialog::ShowCurtain(bool shown) {
    if (auto* curtain = _curtain.Get()) curtain->SetActive(shown);
}

// --- free-gem slot ---

void ShopDialog::RemainCount(int32_t count, bool mayEnable) {
    if (auto* text = _dailyCount.Get()) text->SetText(Nls::TryFormat("오늘 남은 개수 : {0}", count));
    ui::Button* button = _adSlot.Get();
    if (button == nullptr) return;
    // A count of zero or less disables the button in either mode. A positive count enables it only
    // when mayEnable is set; otherwise the button keeps its present state. With a count of 2,
    // InitAdSlot enables it and RefreshAdSlot changes just the text.
    if (count <= 0) {
        SetGrey(*button, false, _imageGrayScaleMaterial);
    } else if (mayEnable) {
        SetGrey(*button, true, _imageGrayScaleMaterial);
    }
}

void ShopDialog::InitAdSlot() {
    auto uc = Account();
    // Without an account the count is taken as 0, which disables the button.
    RemainCount(uc ? Rules::GetFreeGemRemainCount(*uc) : 0, /*mayEnable=*/true);
}

void ShopDialog::RefreshAdSlot() {
    auto uc = Account();
    RemainCount(uc ? Rules::GetFreeGemRemainCount(*uc) : 0, /*mayEnable=*/false);
}

// Changes only whether the button can be clicked. Unlike SetGrey it leaves the material alone, and
// it does not look at the remaining count.
void ShopDialog::BlockAdButton(bool block) {
    if (auto* button = _adSlot.Get()) button->SetInteractable(!block);
}

void ShopDialog::OnAdWatchSlotClicked() {
    // One watch at a time: the curtain blocks the player, but not a second call from code.
    if (IsBusy()) return;
    if (Analytics != nullptr) Analytics->Event(EventType::AdClicked);
    platform::StartTask(*this, WatchAd());
}

// Runs in three steps: the prepare request, the wait for the ad's callbacks, and the reward
// request if the ad reported a reward. A failure in the first step shows its message and ends the
// task before an ad is started.
platform::Task<void> ShopDialog::WatchAd() {
    ++_running;
    // The guard's destructor runs on every way out, including each co_return and the destruction
    // of a suspended frame. It reads the remaining count again, so a reward that used up the last
    // one greys the button.
    struct Release {
        ShopDialog* dialog;
        ~Release() {
            --dialog->_running;
            dialog->RefreshAdSlot();
            dialog->ShowCurtain(false);
        }
    } release{this};
    ShowCurtain(true);

    auto prepare = std::make_shared<gcm::PqPrepareWatchingAd>();
    auto call = std::make_shared<Communicator::Call>(prepare, std::nullopt, _requestTimeout);
    // The handler is null because only the reply's code matters for this request.
    std::shared_ptr<IMessageHandler> noHandler;
    co_await G::ChannelSend(call, noHandler);
    const int32_t code = CodeOf(*call);
    if (code != static_cast<int32_t>(ResultCode::Ok)) {
        HandleRequestError(code, Nls::Str("알림"));
        co_return;
    }

    struct Watch {
        bool loaded = false;
        bool rewarded = false;
        bool showing = true;
    };
    // Shared with the ad's callbacks, which may come after the dialog stopped waiting.
    auto watch = std::make_shared<Watch>();
    if (_ad != nullptr) {
        IAnalyticsEventLogger* analytics = Analytics;
        std::weak_ptr<bool> alive = _alive;
        _ad->RunFreeGemRewardAd(
            [watch, analytics, alive] {
                // The logger is a raw pointer supplied by the dialog's opener, so it is used only
                // while the dialog still exists. The flags in watch have no such limit, since the
                // callback shares ownership of them.
                if (analytics != nullptr && !alive.expired()) analytics->Event(EventType::AdRewarded);
                watch->rewarded = true;
                watch->showing = false;
            },
            [watch](bool loaded) {
                watch->loaded = loaded;
                watch->showing = false;
            });
    } else {
        // With no ad manager the wait ends at once and loaded stays false, so the player gets the
        // message that the ad is not ready.
        watch->showing = false;
    }
    while (watch->showing) co_await platform::NextFrame();

    // An ad that loaded but brought no reward matches neither branch, and the task then ends
    // without a message.
    if (watch->rewarded) {
        co_await ReceiveAdReward();
    } else if (!watch->loaded) {
        MessageBox::Show(Nls::Str("알림"), Nls::Str("광고가 아직 로드되지 않았습니다. 잠시 후 다시 시도해 주세요."),
                         MessageBox::Type::Ok);
    }
}

platform::Task<void> ShopDialog::ReceiveAdReward() {
    auto request = std::make_shared<gcm::PqReceiveAdReward>();
    auto uc = Account();
    // The request carries a hash computed over the account's list of rewarded ads as the client
    // holds it at this moment. A missing account passes null to ComputeHash.
    const auto digest = Vrel::UserExtensions::ComputeHash(uc ? uc->RewardedAds().get() : nullptr);
    request->Hash = std::vector<uint8_t>(digest.begin(), digest.end());
    auto call = std::make_shared<Communicator::Call>(request, std::nullopt, _requestTimeout);
    auto handler = std::make_shared<BypassHandler<gcm::PrReceiveAdReward>>();
    co_await G::ChannelSend(call, handler);
    int32_t code = CodeOf(*call);
    // CodeOf returns Ok only from an actual reply, so call->Reply() cannot be null here. An Ok
    // code with a message of another type is turned into LogicFail and reported like other errors.
    if (code == static_cast<int32_t>(ResultCode::Ok) &&
        !std::dynamic_pointer_cast<gcm::PrReceiveAdReward>(call->Reply()->Message)) {
        code = static_cast<int32_t>(ResultCode::LogicFail);
    }
    if (code != static_cast<int32_t>(ResultCode::Ok)) {
        HandleRequestError(code, Nls::Str("알림"));
        co_return;
    }
    if (AudioManager* audio = G::AudioManager()) audio->PlaySFX("SFX_GetGem");
    MessageBox::Show(Nls::Str("무료 보석 획득"), Nls::Str("보석 몇 개를 획득했습니다."), MessageBox::Type::Ok);
}

// --- gem cards ---

void ShopDialog::InitGemSlots() {
    for (const auto& ref : _shopProductCardList) {
        ShopProductCard* card = ref.Get();
        // A card whose node is gone is skipped, and the remaining cards are still filled.
        if (card == nullptr) continue;
        // The names are table texts of the current language.
        if (auto row = Data::ShopProduct::Table()->TryGet(card->ProductId)) {
            if (auto* button = card->_button.Get()) {
                if (auto* label = ui::ButtonLabel(*button)) label->SetText(row->Name);
            }
        }
        // The price is asked from the store only for a product that is on sale. The test also
        // covers a null _iap, because the second half of the && is then not evaluated.
        const bool onSale = _iap != nullptr && _iap->IsOnSale(card->ProductId);
        card->Price(onSale ? _iap->GetStoreProductPrice(card->ProductId) : Nls::Str("구매 불가"));
    }
}

void ShopDialog::OnPurchaseClick(ShopProductCard& card) {
    // Logged before the purchase is checked, so the event counts attempts, including those refused
    // afterwards.
    if (Analytics != nullptr) Analytics->Event(EventType::PurchaseGemTry, 0, std::to_string(card.ProductId));
    OnPurchaseClickInternal(card.ProductId, nullptr);
}

void ShopDialog::OnPurchaseClick(size_t cardIndex) {
    ShopProductCard* card = cardIndex < _shopProductCardList.size() ? _shopProductCardList[cardIndex].Get() : nullptr;
    if (card == nullptr) {
        Logger()->WarnFormat("OnPurchaseClick: no card {0}.", static_cast<int64_t>(cardIndex));
        return;
    }
    OnPurchaseClick(*card);
}

// --- package slot ---

std::shared_ptr<const ShopDialog::ShopProduct> ShopDialog::SelectedPackage() const {
    return _specialPackageIndex < _specialPackages.size() ? _specialPackages[_specialPackageIndex] : nullptr;
}

// Returns 0 when nothing is selected, and callers pass that on as a product id.
int32_t ShopDialog::SpecialPackageTableId() const {
    auto package = SelectedPackage();
    return package ? package->Id : 0;
}

void ShopDialog::InitSpecialPackageSlot() {
    _specialPackages = ProductsOf(ShopProductType::Package);
    _specialPackageIndex = 0;
    auto uc = Account();
    // Opens on the first package the account does not validly own. If the first is owned and the
    // second is not, the index becomes 1; if all are owned it stays 0. Without an account the
    // first package is shown.
    for (size_t i = 0; i < _specialPackages.size(); ++i) {
        if (!uc || !Rules::IsPurchasedAndValidPackageProduct(*uc, _specialPackages[i]->Id)) {
            _specialPackageIndex = i;
            break;
        }
    }
    SetSpecialPackageUi(SelectedPackage().get());
}

void ShopDialog::SetSpecialPackageUi(const ShopProduct* product) {
    // With no package to show, the texts, the image and the buttons all stay as they are.
    if (product == nullptr) return;
    if (auto* text = _specialPackageTitle.Get()) text->SetText(product->Name);
    if (auto* text = _specialPackageDesc.Get()) text->SetText(product->Description);
    if (auto* image = _illust.Get())
        image->SetSprite(dialogs_detail::SpriteOr(_illustContainer, std::to_string(product->Id)));
    bool smaller = false;
    bool larger = false;
    // The paging buttons follow SortOrder, not the index. With orders 10, 20 and 30, showing 20
    // enables both buttons, while showing 10 enables only the next one.
    for (const auto& other : _specialPackages) {
        smaller = smaller || other->SortOrder < product->SortOrder;
        larger = larger || other->SortOrder > product->SortOrder;
    }
    if (auto* button = _prev.Get()) button->SetInteractable(smaller);
    if (auto* button = _next.Get()) button->SetInteractable(larger);
    RefreshSpecialPackageSlot();
}

std::string ShopDialog::PurchasedText(const IUserContext* uc, int32_t productId) {
    const auto row = Data::ShopProduct::Table()->TryGet(productId);
    if (!row) return Nls::Str("구매 불가");
    // The conditional produces a temporary, whose life the const reference extends to the end of
    // the method; found points into that map and stays usable just as long.
    const auto& subscriptions = uc != nullptr ? uc->Subscriptions() : nullptr;
    const auto* found = subscriptions ? subscriptions->Find(productId) : nullptr;
    // A product without a duration never runs out, so it reads as purchased. The same text serves
    // when the account has no subscription entry to take an end time from.
    if (row->Duration <= 0 || found == nullptr || !*found) return Nls::Str("구매 완료");
    const TimeSpan remaining = (*found)->ExpiresAt - Clock::ServiceNow();
    // Below one full day the text switches to hours: 5 hours left shows "5시간", while 1 day and 6
    // hours shows "1일" and drops the hours.
    if (remaining.Days() <= 0) return Nls::TryFormat("남은 유효기간 : {0}시간", remaining.Hours());
    return Nls::TryFormat("남은 유효기간 : {0}일", remaining.Days());
}

void ShopDialog::RefreshSpecialPackageSlot() {
    const int32_t id = SpecialPackageTableId();
    auto uc = Account();
    bool interactable = false;
    std::string text;
    // This test comes first, so a package that is owned but no longer on sale shows "구매 불가" and
    // not its remaining validity.
    if (_iap == nullptr || !_iap->IsOnSale(id)) {
        text = Nls::Str("구매 불가");
    } else if (uc && Rules::IsPurchasedAndValidPackageProduct(*uc, id)) {
        text = PurchasedText(uc.get(), id);
    } else {
        interactable = true;
        text = _iap->GetStoreProductPrice(id);
    }
    if (auto* button = _specialPackageSlot.Get()) SetGrey(*button, interactable, _imageGrayScaleMaterial);
    if (auto* price = _specialPackagePrice.Get()) price->SetText(text);
}

void ShopDialog::OnPrevClick() {
    // Paging never leaves the list, whatever the buttons' state says.
    if (_specialPackageIndex == 0 || _specialPackageIndex > _specialPackages.size()) return;
    --_specialPackageIndex;
    SetSpecialPackageUi(SelectedPackage().get());
}

void ShopDialog::OnNextClick() {
    // Adding to the index instead of subtracting from the size keeps an empty list from wrapping
    // round: 0 + 1 >= 0 returns. With three packages, index 2 returns as well, since 3 >= 3.
    if (_specialPackageIndex + 1 >= _specialPackages.size()) return;
    ++_specialPackageIndex;
    SetSpecialPackageUi(SelectedPackage().get());
}

void ShopDialog::OnSpecialPackageClick() {
    if (Analytics != nullptr)
        Analytics->Event(EventType::PurchasePackageTry, 0, std::to_string(SpecialPackageTableId()));
    // The callback runs only after the purchase has finished, so it looks the dialog up through a
    // weak reference.
    ui::WeakRef<ShopDialog> self(this);
    OnPurchaseClickInternal(SpecialPackageTableId(), [self] {
        if (auto* dialog = self.Get()) dialog->RefreshSpecialPackageSlot();
    });
}

// --- purchases ---

void ShopDialog::OnPurchaseClickInternal(int32_t productId, std::function<void()> refresh) {
    if (IsBusy()) return;
    const auto product = Data::ShopProduct::Table()->TryGet(productId);
    auto uc = Account();
    ResultCode code = ResultCode::PaymentInvalidProduct;
    if (product) {
        code = uc ? Rules::CheckBuyProductCondition(*uc, *product, 0) : ResultCode::Fail;
        // A negative price marks a product that is not for sale; the money road would not ask.
        if (code == ResultCode::Ok && product->Price < 0) code = ResultCode::NotOnSale;
    }
    if (code != ResultCode::Ok) {
        MessageBox::Show("", Nls::Str(code), MessageBox::Type::Ok);
        return;
    }
    // Experience gained earlier while the shop was open must not count towards this purchase, so
    // the sums are cleared before the task starts.
    _gainedExp = 0;
    _levelText.clear();
    platform::StartTask(*this, RunPurchase(productId, std::move(refresh)));
}

// Both parameters are taken by value so that they live in the coroutine frame across the waits.
// The task polls a shared flag once per frame until the purchase manager calls one of the three
// end callbacks.
platform::Task<void> ShopDialog::RunPurchase(int32_t productId, std::function<void()> refresh) {
    ++_running;
    struct Release {
        ShopDialog* dialog;
        ~Release() {
            --dialog->_running;
            dialog->ShowCurtain(false);
        }
    } release{this};
    ShowCurtain(true);
    if (_iap == nullptr) {
        HandleRequestError(static_cast<int32_t>(ResultCode::Fail), Nls::Str("에러"));
        co_return;
    }
    // The road runs on the application component and may outlive the dialog: its callbacks
    // reach the dialog only while it lives.
    auto waiting = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = _alive;
    ShopDialog* self = this;
    IAnalyticsEventLogger* analytics = Analytics;
    // The lambda is not a coroutine itself; it only picks one and returns its task. Its captures
    // are therefore not needed once that task exists, and self is touched only after the expiry
    // test.
    InAppPurchaseManager::ShowBuyResult showResult = [self, alive](const ShopProduct& product) -> platform::Task<void> {
        std::shared_ptr<const ShopProduct> row = Data::ShopProduct::Table()->TryGet(product.Id);
        // If the table has no such row, a copy of the given product is used, so the task never
        // depends on how long the caller's reference lasts.
        if (!row) row = std::make_shared<const ShopProduct>(product);
        if (alive.expired()) return ShowBuyResultWithout(row);
        return self->ShowBuyResult(row);
    };
    std::function<void()> purchased = [waiting, analytics, productId] {
        *waiting = false;
        const auto row = Data::ShopProduct::Table()->TryGet(productId);
        if (!row || analytics == nullptr) return;
        if (row->Type == ShopProductType::Gem) {
            analytics->Event(EventType::PurchaseGem, static_cast<float>(productId), std::to_string(productId));
        } else if (row->Type == ShopProductType::Package) {
            analytics->Event(EventType::PurchasePackage, static_cast<float>(productId), std::to_string(productId));
        }
    };
    std::function<void(int32_t)> failed = [waiting](int32_t code) {
        // HandleRequestError is static, so a failure is still reported after the shop has closed.
        HandleRequestError(code, Nls::Str("에러"));
        *waiting = false;
    };
    // Ends the wait without a box or an analytics event.
    std::function<void()> exit = [waiting] { *waiting = false; };
    _iap->Purchase(productId, std::move(showResult), std::move(purchased), std::move(failed), std::move(exit));
    while (*waiting) co_await platform::NextFrame();
    // Runs after success, failure and exit alike, so the slot shows whatever the account holds
    // now.
    if (refresh) refresh();
}

platform::Task<void> ShopDialog::ShowBuyResultWithout(std::shared_ptr<const ShopProduct> product) {
    if (AudioManager* audio = G::AudioManager()) audio->PlaySFX("SFX_GetGem");
    auto box = MessageBox::Show(Nls::Str("구매 성공"), Nls::TryFormat("{0} 구매를 완료했습니다.", product->Name),
                                MessageBox::Type::Ok);
    co_await box->WaitForHidden();
}

platform::Task<void> ShopDialog::ShowBuyResult(std::shared_ptr<const ShopProduct> product) {
    // Taken before the first wait, because the dialog may be destroyed while the purchase box is
    // open and this member could not be read then.
    std::weak_ptr<bool> alive = _alive;
    co_await ShowBuyResultWithout(product);
    // The expiry test must stand first: _gainedExp may be read only if the dialog still exists.
    if (alive.expired() || _gainedExp <= 0) co_return;
    if (_fateExpChangedEvent != nullptr) _fateExpChangedEvent->Raise();
    std::string levelText = _levelText;
    // No level change was noticed, so the current level appears on both sides: level 7 gives "( 운명
    // 레벨 7 → 7 )".
    if (levelText.empty()) {
        auto uc = Account();
        const int32_t level = uc && uc->User() ? uc->User()->FateLevel() : 0;
        levelText = Nls::TryFormat("( 운명 레벨 {0} → {0} )", level);
    }
    const std::string message =
        Format("{0}\n{1}", Nls::TryFormat("운명 경험치를 {0} 획득했습니다.", _gainedExp), levelText);
    // Cleared before the box is awaited, so the gain is reported once. After that wait no member
    // is touched, and the dialog may go while the box is open.
    _gainedExp = 0;
    _levelText.clear();
    auto box = MessageBox::Show(Nls::Str("운명 경험치 획득"), message, MessageBox::Type::Ok);
    co_await box->WaitForHidden();
}

// For an outdated client or a lost session, the box adds that the product can be bought again in
// the shop. Other codes show only their own text.
void ShopDialog::HandleRequestError(int32_t code, const std::string& title) {
    const std::string text = Nls::Str(static_cast<ResultCode>(code));
    if (code == static_cast<int32_t>(ResultCode::InvalidClientVersion) ||
        code == static_cast<int32_t>(ResultCode::SessionNotFound)) {
        MessageBox::Show(title, Nls::TryFormat("{0}\n구매하시던 상품은 상점에 오셔서 다시 구매하실 수 있습니다.", text),
                         MessageBox::Type::Ok);
        return;
    }
    MessageBox::Show(title, text, MessageBox::Type::Ok);
}

// --- fate experience watch ---

void ShopDialog::OnUserContextChanged(const IGameEventParameter* parameter) {
    auto uc = Account();
    if (!uc || !uc->User() || !uc->Statistics()) return;
    if (const auto* user = dynamic_cast<const Vrel::UserChangeEventParameter*>(parameter)) {
        if (!user->UserTracker) return;
        for (const auto& [property, change] : user->UserTracker->ChangeMap) {
            if (property->Name() != "FateLevel") continue;
            const int32_t* old = change.OldValue.TryGet<int32_t>();
            if (old == nullptr) continue;
            const int32_t current = uc->User()->FateLevel();
            // Replaced on each level change, while _gainedExp adds up over the events. A rise from
            // 4 to 5 gives "( 운명 레벨 4 → 5 )".
            _levelText = Nls::TryFormat("( 운명 레벨 {0} → {1} )", *old, current);
            _gainedExp += Vrel::UserExtensions::ComputeGainedExp(*uc, *old, uc->Statistics()->FateExp());
        }
    } else if (const auto* statistics = dynamic_cast<const Vrel::StatisticsChangeEventParameter*>(parameter)) {
        if (!statistics->StatisticsTracker) return;
        for (const auto& [property, change] : statistics->StatisticsTracker->ChangeMap) {
            if (property->Name() != "FateExp") continue;
            const int32_t* old = change.OldValue.TryGet<int32_t>();
            if (old == nullptr) continue;
            _gainedExp += Vrel::UserExtensions::ComputeGainedExp(*uc, uc->User()->FateLevel(), *old);
        }
    }
}

// Closing the shop yields no result object, so whoever waits for one must accept null.
std::shared_ptr<UiDialog::IResult> ShopDialog::GetResult() {
    return nullptr;
}

// Returns the dialog to the state Init expects. The package list is dropped because
// InitSpecialPackageSlot rebuilds it on the next opening, and Listen(false) lets that Init
// register again.
void ShopDialog::OnHide() {
    _specialPackageIndex = 0;
    _specialPackages.clear();
    _gainedExp = 0;
    _levelText.clear();
    ShowCurtain(false);
    Listen(false);
}

}  // namespace qel
