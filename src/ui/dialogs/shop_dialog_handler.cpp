/*
 * Runs the shop opening in two stages: OpenShop makes the checks that need no server, then starts
 * ProcessOpen as a task on the caller's runner, which sends the request, waits for the reply and
 * builds the dialog. The opened flag and the handle of the last shown dialog outlive the task and
 * decide whether the next call may go ahead. Closing the dialog lowers the flag and raises the
 * close event through the handler, so the handler must outlive the dialogs it shows.
 */
#include "ui/dialogs/shop_dialog_handler.h"

#include <memory>

#include "app/g.h"
#include "app/services/event_type.h"
#include "app/services/i_analytics_event_logger.h"
#include "core/game_event.h"
#include "core/nls.h"
#include "data/pellan_support/result_code.h"
#include "platform/device/device.h"
#include "protocol/communicator.h"
#include "protocol/message/pq_enter_shop.h"
#include "ui/message_box.h"
#include "userdata/trackable_user_context_keeper.h"
#include "userdata/vrel_user_extensions.h"

namespace qel {

namespace {

using Vrel::PellanSupport::GameCommon::Data::ResultCode;
namespace gcm = Vrel::PellanSupport::GameCommon::Message;

constexpr int32_t kEnterShopTimeout = 10;

void Notice(const std::string& text) {
    MessageBox::Show(Nls::Str("알림"), text, MessageBox::Type::Ok);
}

}  // namespace

ShopDialogHandler::ShopDialogHandler() : ShopDialogHandler(ShopDialog::Template()) {}

ShopDialogHandler::ShopDialogHandler(platform::ui::ObjectTemplate<ShopDialog> shopTemplate)
    : _shopTemplate(std::move(shopTemplate)) {}

ShopDialogHandler& ShopDialogHandler::Shared() {
    static ShopDialogHandler handler;
    return handler;
}

OpenShopAction ShopDialogHandler::Action() {
    return [this](UiDialog& runner) { OpenShop(runner); };
}

// The optional tells unset from null: after SetAnalytics(nullptr) no event is logged, since
// ProcessOpen checks for null, while a sink never set falls back to G::Analytics.
IAnalyticsEventLogger* ShopDialogHandler::Analytics() const {
    return _analytics ? *_analytics : G::Analytics();
}

void ShopDialogHandler::RaiseClose() const {
    if (_closeShopEvent != nullptr) _closeShopEvent->Raise();
}

void ShopDialogHandler::OpenShop(platform::TaskOwner& runner) {
    // A shop destroyed without closing (its screen replaced) never ran its close callback; it
    // must not keep every later shop shut.
    if (_opened && _shown && !_shown->IsValid()) _opened = false;
    // A flag raised through MarkOpened before any shop was shown has no handle to test, so it
    // keeps the shop shut until it is lowered again.
    if (_opened) {
        Notice(Nls::Str("상점이 이미 열려 있습니다."));
        return;
    }
    if (!platform::Device::Current().IsNetworkReachable()) {
        Notice(Nls::Str(ResultCode::ClientSendFail));
        return;
    }
    platform::StartTask(runner, ProcessOpen());
}

platform::Task<void> ShopDialogHandler::ProcessOpen() {
    if (_openShopEvent != nullptr) _openShopEvent->Raise();
    auto request = std::make_shared<gcm::PqEnterShop>();
    const auto digest = Vrel::UserExtensions::ComputeHash(G::RemoteKeeper().TrackableUserContext().get());
    request->UcHash = std::vector<uint8_t>(digest.begin(), digest.end());
    auto call = std::make_shared<Communicator::Call>(request, std::nullopt, kEnterShopTimeout);
    std::shared_ptr<IMessageHandler> noHandler;
    co_await G::ChannelSend(call, noHandler);
    // No reply counts as ClientSendFail, so a lost request and a refusal take the same way out.
    const int32_t code = call->Reply() ? call->Reply()->Code : static_cast<int32_t>(ResultCode::ClientSendFail);
    if (code != static_cast<int32_t>(ResultCode::Ok)) {
        Notice(Nls::Str(static_cast<ResultCode>(code)));
        // The open event has already gone out, so a failed opening raises the close event to pair
        // with it; the early returns in OpenShop raise neither.
        RaiseClose();
        co_return;
    }
    _opened = true;
    // The standard shop is built in code: registering it stands for its load.
    if (_shopTemplate.Address() == ShopDialog::kTemplateAddress && !_shopTemplate.IsRegistered())
        ShopDialog::RegisterTemplate();
    auto handle = ShopDialog::PrepareModal(_shopTemplate);
    handle->OnClose = [this](UiDialog*, std::shared_ptr<UiDialog::IResult>) {
        _opened = false;
        RaiseClose();
    };
    IAnalyticsEventLogger* analytics = Analytics();
    handle->WithDialog([analytics](ShopDialog* dialog) {
        if (dialog == nullptr) return;
        dialog->Analytics = analytics;
        dialog->Init(G::RemoteKeeper(), G::InAppPurchaseManager(), G::AdvertManager());
    });
    handle->Show();
    _shown = handle;
    if (analytics != nullptr) analytics->Event(EventType::EnterShop);
}

}  // namespace qel
