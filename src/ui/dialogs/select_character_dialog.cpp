/*
 * Runs the character choice: a fixed set of cards is built with the dialog, and each Init gives
 * them the characters of the table, marked by whether the account owns them. The first choice
 * moves the cards from the grid into a side list and opens the details; later choices only change
 * the selected card and its texts. An owned character can be started, which reports its id through
 * OnStart, and another can be bought, after which RefreshState reads ownership again. Init must
 * run before the cards are used, as it supplies the account and resets the layout.
 */
#include "ui/dialogs/select_character_dialog.h"

#include <algorithm>
#include <string>

#include "core/clock.h"
#include "core/nls.h"
#include "data/game_rule.h"
#include "data/pellan_support/shop_product.h"
#include "platform/task/task_owner.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/localization.h"
#include "ui/message_box.h"
#include "ui/ui_extensions.h"
#include "ui/ui_services.h"

namespace qel {

namespace ui = platform::ui;
using GameCommon::Data::Character;
using Vrel::PellanSupport::GameCommon::Data::DiscountedProduct;
using Vrel::PellanSupport::GameCommon::Data::ShopProduct;
using Vrel::PellanSupport::GameCommon::Data::ShopProductType;

// --- card ---

void SelectCharacterCard::SetCharacter(std::shared_ptr<GameCommon::Data::Character> character) {
    Character = std::move(character);
    Redraw();
}

// Expects ShopProductId to be set already, because the promotion is looked up by it and kept until
// the next call. Turning the flag off removes the grey material from the whole card and drops the
// promotion, so no discount lingers on an owned character.
void SelectCharacterCard::SetIsShopProduct(bool value) {
    _isShopProduct = value;
    if (value) {
        TransformExtensions::ChangeMaterialHierarchy(GetNode(), _imageGrayScaleMaterial);
        Promotion = DiscountedProduct::FindCurrentPromotion(ShopProductId, Clock::DateLineNow());
    } else {
        TransformExtensions::ChangeMaterialHierarchy(GetNode(), nullptr);
        Promotion.reset();
    }
    Redraw();
}

void SelectCharacterCard::Select() {
    _selected = true;
    Redraw();
}

void SelectCharacterCard::Unselect() {
    _selected = false;
    Redraw();
}

void SelectCharacterCard::Redraw() {
    std::string name = Character ? Character->Name : std::string("?");
    if (_selected) name = "<b>" + name + "</b>";
    // Not owned: dim, as the grey picture is.
    if (_isShopProduct) name = "<color=#909090FF>" + name + "</color>";
    if (auto* text = _label.Get()) text->SetText(name);
    // Both the optional and the promotion record inside it may be missing; either case gives an
    // empty text, and the label is then hidden.
    std::string promotional = Promotion && Promotion->Promotion ? Promotion->Promotion->Name : std::string();
    if (auto* text = _promotionalText.Get()) {
        text->SetText(promotional);
        text->GetNode().SetActive(!promotional.empty());
    }
}

// --- dialog ---

namespace {

// A size of 0 or less leaves the size tag out. The colour is written as eight hex digits, so
// 0xADD8E6FF becomes ADD8E6FF, with the alpha in the last two.
std::string ToRichText(const std::string& text, int size, uint32_t color) {
    std::string rich = text;
    if (size > 0) rich = Format("<size={0}>", size) + rich + "</size>";
    return Format("<color=#{0:X08}>", color) + rich + "</color>";
}

}  // namespace

void SelectCharacterDialog::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<SelectCharacterDialog>();
        box.AsPanel().Hidden();
        box.AddTitle("Caption", "캐릭터 선택").GetNode().AddComponent<Localization>();
        dialog.BuildTopBar(box);

        ui::TemplateBuilder body = box.AddColumns("Body", 40);
        ui::TemplateBuilder grid = body.AddColumn("CharacterGrid");
        dialog._characterGrid = &grid.GetNode();
        dialog._grid = &grid.GetNode();
        ui::TemplateBuilder listColumn = body.AddColumn("CharacterList");
        dialog._characterList = &listColumn.GetNode();
        ui::TemplateBuilder list = listColumn.AddList("Cards");
        dialog._list = &list.GetNode();
        dialog._scrollRect = list.GetNode().GetComponentInParent<ui::ScrollRect>();

        for (int i = 0; i < kCardCount; ++i) {
            ui::TemplateBuilder cardNode = grid.AddRow("Card" + std::to_string(i + 1), 2);
            auto& card = cardNode.Add<SelectCharacterCard>();
            card._imageGrayScaleMaterial = dialog._imageGrayScaleMaterial;
            ui::Button& button = cardNode.AddButton("Button", "");
            card._button = &button;
            card._label = ui::ButtonLabel(button);
            card._promotionalText = &cardNode.AddText("Promotion");
            // The listener holds weak references, so a click that arrives after the dialog is gone
            // does nothing instead of reaching a dead object.
            ui::WeakRef<SelectCharacterDialog> self(&dialog);
            ui::WeakRef<SelectCharacterCard> cardRef(&card);
            button.AddPersistentClickListener([self, cardRef] {
                if (auto* d = self.Get()) d->SelectCharacter(cardRef.Get());
            });
            dialog._cards.emplace_back(&card);
        }

        ui::TemplateBuilder info = body.AddColumn("CharacterInfo");
        dialog._characterInfo = &info.GetNode();
        dialog._illust = &info.AddImage("Illust");
        dialog._name = &info.AddText("Name");
        dialog._desc = &info.AddText("Desc");
        dialog._ability = &info.AddText("Ability");
        ui::TemplateBuilder actions = info.AddRow("Actions", 2);
        dialog._startButton = &dialogs_detail::LocalisedButton(actions, "Start", "시작", {ui::Button::kEnterKey});
        ui::Button& buy = dialogs_detail::LocalisedButton(actions, "Buy", "구매", U"b");
        dialog._buyButton = &buy;
        dialog._originalPrice = &actions.AddText("OriginalPrice");
        dialog._price = &actions.AddText("Price");
        dialog.BuildCurtain(box);

        ui::BindClick(*dialog._startButton, dialog, &SelectCharacterDialog::StartAdventure);
        ui::BindClick(buy, dialog, &SelectCharacterDialog::BuyCharacter);
    });
}

int32_t SelectCharacterDialog::CharacterProductId(int32_t characterId) {
    // The first character product whose leading goods is this character wins; further goods of the
    // same product are not looked at. The empty check has to precede front(), which needs at least
    // one element. A result of 0 means no such product.
    for (const auto& product : ShopProduct::Table()->Values()) {
        if (!product || product->Type != ShopProductType::Character || product->Goods.empty()) continue;
        if (product->Goods.front().Value == characterId) return product->Id;
    }
    return 0;
}

std::string SelectCharacterDialog::DiscountLine(int32_t price, const SelectCharacterCard::PromotionInfo& promotion,
                                                DateTime dateLineNow) {
    // The saving is a whole percentage cut toward zero: 900 down to 599 is 301 * 100 / 900 = 33.
    // Widening to 64 bits keeps the multiplication from overflowing, and a price of 0 is caught
    // before the division.
    const int64_t percent =
        price == 0 ? 0 : (static_cast<int64_t>(price) - promotion.Price) * 100 / static_cast<int64_t>(price);
    const TimeSpan remaining = promotion.Promotion ? promotion.Promotion->End - dateLineNow : TimeSpan::Zero;
    // Hours are used only once less than a whole day remains, so 2 days and 5 hours reads as 2
    // days.
    if (remaining.Days() > 0) return Nls::TryFormat("\n{0}% 할인 중! (남은 시간 {1}일)", percent, remaining.Days());
    return Nls::TryFormat("\n{0}% 할인 중! (남은 시간 {1}시간)", percent, remaining.Hours());
}

void SelectCharacterDialog::Init(const Vrel::IUserContextKeeper& keeper) {
    // Only the address is kept, so the keeper must live as long as the dialog uses it.
    _ucKeeper = &keeper;
    UpdateFateLevelText();
    UpdateGemText();
    // Cleared so that the first click on the card chosen last time is not dropped as a repeat.
    _selectedCard = nullptr;
    ShowCurtain(false);
    ResetUi();
}

bool SelectCharacterDialog::Owns(int32_t characterId) const {
    // No account, or one without a character list, counts as owning nothing, so the characters are
    // then treated as shop products.
    auto uc = Account();
    return uc && uc->Characters() && uc->Characters()->ContainsKey(characterId);
}

void SelectCharacterDialog::ResetUi() {
    ui::Node* grid = _grid.Get();
    ui::Node* list = _list.Get();
    // Undoes the move made by the first choice, so that a dialog opened again starts with its
    // cards in the grid.
    if (grid != nullptr && list != nullptr) TransformExtensions::TransferChildren(*list, *grid);
    if (auto* node = _characterList.Get()) node->SetActive(false);
    if (auto* node = _characterGrid.Get()) node->SetActive(true);
    if (auto* node = _characterInfo.Get()) node->SetActive(false);
    // A start cut short by a hide (its question still open) left the button disabled.
    if (auto* button = _startButton.Get()) {
        button->GetNode().SetActive(false);
        button->SetInteractable(true);
    }
    if (auto* button = _buyButton.Get()) button->GetNode().SetActive(false);
    if (auto* text = _price.Get()) text->GetNode().SetActive(false);
    _initialSelection = true;

    std::vector<std::shared_ptr<Character>> rows;
    for (const auto& row : Character::Table()->Values())
        if (row) rows.push_back(row);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    // Row i goes to card i. Cards left over are hidden, and characters beyond the number of cards
    // get none, so kCardCount has to cover the table.
    for (size_t i = 0; i < _cards.size(); ++i) {
        SelectCharacterCard* card = _cards[i].Get();
        if (card == nullptr) continue;
        card->Unselect();
        const bool used = i < rows.size();
        card->GetNode().SetActive(used);
        if (!used) continue;
        // The product id goes in before SetIsShopProduct, which uses it to find the promotion.
        card->ShopProductId = CharacterProductId(rows[i]->Id);
        card->SetCharacter(rows[i]);
        card->SetIsShopProduct(!Owns(rows[i]->Id));
    }
}

// A null card is accepted: as a first choice it still opens the list and scrolls to the start,
// then returns with nothing selected. With force the details of the card already selected are
// written again; otherwise choosing it counts as a repeat and is ignored.
void SelectCharacterDialog::SelectCharacter(SelectCharacterCard* card, bool force) {
    if (_initialSelection) {
        _initialSelection = false;
        if (auto* node = _characterGrid.Get()) node->SetActive(false);
        ui::Node* grid = _grid.Get();
        ui::Node* list = _list.Get();
        if (grid != nullptr && list != nullptr) TransformExtensions::TransferChildren(*grid, *list);
        if (auto* node = _characterList.Get()) node->SetActive(true);
        if (auto* node = _characterInfo.Get()) node->SetActive(true);
        if (ui::ScrollRect* scroll = _scrollRect.Get()) {
            if (card != nullptr)
                UIExtensions::ScrollToCeneter(*scroll, card->GetNode());
            else
                scroll->SetHorizontalNormalizedPosition(0);
        }
    }
    if (card == nullptr || !card->Character) return;
    if (card == _selectedCard.Get() && !force) return;
    // The previous card is cleared before the new one is marked; with force they can be the same
    // card, and the reverse order would leave it unselected.
    if (SelectCharacterCard* previous = _selectedCard.Get()) previous->Unselect();
    _selectedCard = card;
    card->Select();

    const Character& character = *card->Character;
    std::string discountLine;
    if (Owns(character.Id)) {
        if (auto* button = _startButton.Get()) button->GetNode().SetActive(true);
        if (auto* button = _buyButton.Get()) button->GetNode().SetActive(false);
        if (auto* text = _price.Get()) text->GetNode().SetActive(false);
        if (auto* text = _originalPrice.Get()) text->GetNode().SetActive(false);
    } else {
        if (auto* button = _startButton.Get()) button->GetNode().SetActive(false);
        if (auto* button = _buyButton.Get()) button->GetNode().SetActive(true);
        if (auto* text = _price.Get()) text->GetNode().SetActive(true);
        if (auto* text = _originalPrice.Get()) text->GetNode().SetActive(card->Promotion.has_value());
        auto product = ShopProduct::Table()->TryGet(card->ShopProductId);
        // A price of -1 stands for a missing product, which shows as not purchasable, as does a
        // negative promotional price.
        const int32_t price = product ? product->Price : -1;
        std::string priceText;
        if (!card->Promotion) {
            priceText = !product || price < 0 ? Nls::Str("구매 불가") : Format("{0}", price);
        } else {
            const auto& promotion = *card->Promotion;
            if (auto* text = _originalPrice.Get()) text->SetText(Format("<s>{0}</s>", price));
            discountLine = DiscountLine(price, promotion, Clock::DateLineNow());
            priceText = promotion.Price < 0 ? Nls::Str("구매 불가") : Format("{0}", promotion.Price);
        }
        if (auto* text = _price.Get()) text->SetText(priceText);
    }
    std::string name = character.Name;
    if (!discountLine.empty()) name += ToRichText(discountLine, 48, 0xADD8E6FF);
    if (auto* text = _name.Get()) text->SetText(name);
    if (auto* text = _desc.Get()) text->SetText(character.GetDescription());
    if (auto* text = _ability.Get()) text->SetText(character.Ability);
    if (auto* image = _illust.Get()) image->SetSprite(dialogs_detail::SpriteOr(_illustContainer, character.GetImage()));
}

void SelectCharacterDialog::StartAdventure() {
    platform::StartTask(*this, Start());
}

platform::Task<void> SelectCharacterDialog::Start() {
    // Disabled while the question is open so that a second click cannot begin another start; both
    // answers pass the line that enables it again.
    if (auto* button = _startButton.Get()) button->SetInteractable(false);
    bool start = true;
    auto uc = Account();
    const int32_t limit = GameCommon::Data::GameRule::Data()->PlayLog.DailyExpLimit;
    if (uc && uc->Statistics() && uc->Statistics()->DailyExpEarnCount() >= limit) {
        // A full count leads to the question only when it was earned today. With a limit of 3 and
        // a count of 3, a last gain dated yesterday starts at once, while one dated today asks
        // first.
        const DateTime today = Clock::DateLineNow().Date();
        start = uc->Statistics()->ExpEarnDate() < today;
    }
    if (!start) {
        auto box = MessageBox::Show(Nls::Str("운명 경험치 획득 불가"),
                                    Nls::TryFormat("운명 경험치 획득 제한에 도달하셨습니다.\n(하루에 최대 {0}회까지 얻을 "
                                                   "수 있습니다.)\n그래도 게임을 시작하시겠습니까?",
                                                   limit),
                                    MessageBox::Type::YesNo);
        co_await box->WaitForHidden();
        start = MessageBox::IsPositive(box->Result());
    }
    if (auto* button = _startButton.Get()) button->SetInteractable(true);
    if (!start) co_return;
    UiServices::PlaySfx("SFX_StartScenario");
    SelectCharacterCard* card = _selectedCard.Get();
    const Result result(card != nullptr && card->Character ? card->Character->Id : 0);
    if (OnStart) OnStart(result);
}

void SelectCharacterDialog::BuyCharacter() {
    SelectCharacterCard* card = _selectedCard.Get();
    if (card == nullptr) return;
    const int32_t promotion = card->Promotion && card->Promotion->Promotion ? card->Promotion->Promotion->Id : 0;
    // The callback holds a weak reference, so a purchase that ends after the dialog is gone
    // refreshes nothing. Promotion id 0 is sent when the card has none.
    BuyShopProduct(
        card->ShopProductId, promotion,
        [self = ui::WeakRef<SelectCharacterDialog>(this)] {
            if (auto* dialog = self.Get()) dialog->RefreshState();
        },
        EventType::BuyCharacter);
}

void SelectCharacterDialog::RefreshState() {
    SelectCharacterCard* card = _selectedCard.Get();
    if (card == nullptr || !card->Character) return;
    // Ownership is read again first, because SelectCharacter shows the promotion stored in the
    // card; force is needed as this card is already selected.
    card->SetIsShopProduct(!Owns(card->Character->Id));
    SelectCharacter(card, /*force=*/true);
}

void SelectCharacterDialog::OnHide() {
    // Takes the grey material and the promotions off the cards on hiding; the next Init sets them
    // again from ownership.
    for (const auto& ref : _cards)
        if (SelectCharacterCard* card = ref.Get()) card->SetIsShopProduct(false);
    ShowCurtain(false);
}

}  // namespace qel
