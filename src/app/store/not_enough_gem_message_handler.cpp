/*
 * Asks whether to go to the shop when gems run short, and opens it from the box's close callback.
 */
#include "app/store/not_enough_gem_message_handler.h"

#include "app/g.h"
#include "app/game_component.h"
#include "base/format.h"
#include "core/nls.h"
#include "ui/dialogs/shop_dialog_handler.h"
#include "ui/message_box.h"

namespace qel {

NotEnoughGemMessageHandler& NotEnoughGemMessageHandler::Shared() {
    static NotEnoughGemMessageHandler handler;
    return handler;
}

void NotEnoughGemMessageHandler::Show() {
    const std::string message = Format("{0}\n{1}\n{2}", Nls::Str("현재 보유한 보석이 부족합니다."),
                                       Nls::Str("(상점에서 무료로 얻거나 구매할 수 있습니다.)"),
                                       Nls::Str("상점으로 이동하시겠습니까?"));
    auto box = MessageBox::Show(Nls::Str("보석 부족"), message, MessageBox::Type::YesNo);
    ShopDialogHandler* opener = _shopDialogHandler != nullptr ? _shopDialogHandler : &ShopDialogHandler::Shared();
    // Captures the opener, not this object, so the opener must outlive the box.
    box->OnClose = [opener](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
        // A missing result or one of another type gives null and counts as no.
        const auto* answer = dynamic_cast<const MessageBox::Result*>(result.get());
        if (answer == nullptr || answer->ResultValue != MessageBox::ResultValue::Yes) return;
        // Looked up on closing; without a game component nothing opens.
        if (GameComponent* runner = G::GameComponent()) opener->OpenShop(*runner);
    };
}

// The function keeps a pointer to this object, which must outlive it, as the static one from
// Shared does.
std::function<void()> NotEnoughGemMessageHandler::AsHandler() {
    return [this] { Show(); };
}

}  // namespace qel
