#pragma once

// The second step of a new run: the character cards (owned ones plain, others with their
// running discount). Selecting a card moves the cards into a list beside an information panel
// with the start button for an owned character, or the buy button with its gem price and
// discount. Starting asks first when today's fate-experience runs are used up.
//
//   auto handle = SelectCharacterDialog::PrepareModal(SelectCharacterDialog::Template());
//   handle->WithDialog([&](SelectCharacterDialog* d) {
//       d->BuyShopProductProcess = &buyer;
//       d->Init(G::RemoteKeeper());
//       d->OnStart = [](const SelectCharacterDialog::Result& r) { … };
//   });
//   handle->Show();
//
// Keys: the cards are numbered, Enter starts, b buys, g buys gems, f explains the fate level.
// At 80 columns the list and the panel stack; wider terminals show them side by side.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/character.h"
#include "data/pellan_support/discounted_product.h"
#include "platform/task/task.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/object_template.h"
#include "platform/ui/scroll_rect.h"
#include "ui/asset_containers.h"
#include "ui/dialogs/account_selection_dialog.h"

namespace qel {

// One character card.
class SelectCharacterCard : public platform::ui::Component {
  public:
    using PromotionInfo = Vrel::PellanSupport::GameCommon::Data::DiscountedProduct::PromotionInfo;

    std::shared_ptr<GameCommon::Data::Character> Character;
    // The shop product selling the card's character.
    int32_t ShopProductId = 0;
    std::optional<PromotionInfo> Promotion;

    bool IsShopProduct() const noexcept { return _isShopProduct; }
    // Not owned: grey, with the running discount of its product; owned: plain, no promotion.
    void SetIsShopProduct(bool value);
    void SetCharacter(std::shared_ptr<GameCommon::Data::Character> character);
    void Select();
    void Unselect();
    bool IsSelected() const noexcept { return _selected; }

    platform::ui::WeakRef<platform::ui::Button> _button;
    platform::ui::WeakRef<platform::ui::Text> _label;
    platform::ui::WeakRef<platform::ui::Text> _promotionalText;
    std::shared_ptr<platform::ui::Material> _imageGrayScaleMaterial;

  private:
    void Redraw();

    bool _isShopProduct = false;
    bool _selected = false;
};

class SelectCharacterDialog : public AccountSelectionDialog<SelectCharacterDialog> {
  public:
    static constexpr const char* kTemplateAddress = "SelectCharacter";
    // One card per class.
    static constexpr int kCardCount = 12;

    class Result : public UiDialog::IResult {
      public:
        explicit Result(int32_t tableId) : TableId(tableId) {}
        // 0 when no card was selected.
        int32_t TableId;
    };

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<SelectCharacterDialog> Template() {
        return platform::ui::ObjectTemplate<SelectCharacterDialog>(kTemplateAddress);
    }
    // The gem-price product whose goods is the character; 0 when the shop sells none.
    static int32_t CharacterProductId(int32_t characterId);
    // The discount line of a promotion against the list price: "\n{0}% 할인 중! (남은 시간 …)".
    static std::string DiscountLine(int32_t price, const SelectCharacterCard::PromotionInfo& promotion,
                                    DateTime dateLineNow);

    std::function<void(const Result&)> OnStart;

    void Init(const Vrel::IUserContextKeeper& keeper);

    void SelectCharacter(SelectCharacterCard* card) { SelectCharacter(card, /*force=*/false); }
    void SelectCharacter(SelectCharacterCard* card, bool force);
    void StartAdventure();
    void BuyCharacter();
    void RefreshState();
    void OnHide() override;

    SelectCharacterCard* SelectedCard() const { return _selectedCard.Get(); }
    bool IsListView() const { return !_initialSelection; }
    const std::vector<platform::ui::WeakRef<SelectCharacterCard>>& Cards() const { return _cards; }
    SpriteContainer& Illust() { return _illustContainer; }

    // Bound by the template.
    platform::ui::WeakRef<platform::ui::Text> _name;
    platform::ui::WeakRef<platform::ui::Text> _desc;
    platform::ui::WeakRef<platform::ui::Text> _ability;
    platform::ui::WeakRef<platform::ui::Text> _price;
    platform::ui::WeakRef<platform::ui::Text> _originalPrice;
    platform::ui::WeakRef<platform::ui::Image> _illust;
    platform::ui::WeakRef<platform::ui::Node> _characterInfo;
    platform::ui::WeakRef<platform::ui::Node> _characterGrid;
    platform::ui::WeakRef<platform::ui::Node> _characterList;
    platform::ui::WeakRef<platform::ui::Node> _grid;
    platform::ui::WeakRef<platform::ui::Node> _list;
    platform::ui::WeakRef<platform::ui::ScrollRect> _scrollRect;
    platform::ui::WeakRef<platform::ui::Button> _buyButton;
    platform::ui::WeakRef<platform::ui::Button> _startButton;

  private:
    void ResetUi();
    bool Owns(int32_t characterId) const;
    platform::Task<void> Start();

    std::vector<platform::ui::WeakRef<SelectCharacterCard>> _cards;
    platform::ui::WeakRef<SelectCharacterCard> _selectedCard;
    bool _initialSelection = true;
    SpriteContainer _illustContainer;
    std::shared_ptr<platform::ui::Material> _imageGrayScaleMaterial =
        std::make_shared<platform::ui::Material>("GrayScale");
};

}  // namespace qel
