/*
 * Runs the choice between watching an ad for a revival and giving up. Yes starts a task that calls
 * the ad set through SetAd and waits frame by frame until a callback reports the end; a reward
 * stores Revival and closes the dialog. Any other end leaves the dialog open for another try. The
 * answer lives in a shared result that GetResult hands out and OnHide drops.
 */
#include "ui/dialogs/last_chance_dialog.h"

#include "app/services/event_type.h"
#include "app/services/i_analytics_event_logger.h"
#include "core/nls.h"
#include "platform/task/awaitables.h"
#include "platform/ui/template_builder.h"
#include "ui/message_box.h"

namespace qel {

namespace {

// Returns a reference to the one pointer all dialogs share, so SetAd can write through it. The ad
// is not owned and must outlive its use here.
ILastChanceAd*& StoredAd() {
    static ILastChanceAd* ad = nullptr;
    return ad;
}

}  // namespace

void LastChanceDialog::SetAd(ILastChanceAd* ad) {
    StoredAd() = ad;
}

void LastChanceDialog::RegisterTemplate() {
    platform::ui::NodeTemplates::Register(kTemplateAddress, [](platform::ui::Node& root) {
        platform::ui::TemplateBuilder box(root);
        auto& dialog = box.Add<LastChanceDialog>();
        box.AsPanel().Hidden();
        box.AddTitle("Title", "기사회생의 기회");
        box.AddText("Message", "광고를 끝까지 보면 쓰러진 자리에서 다시 일어설 수 있습니다.");
        platform::ui::TemplateBuilder buttons = box.AddRow("Buttons", 2);
        platform::ui::BindClick(buttons.AddButton("Yes", "광고 보기", U"y\r"), dialog, &LastChanceDialog::ClickYes);
        platform::ui::BindClick(buttons.AddButton("No", "포기", U"n"), dialog, &LastChanceDialog::ClickNo);
    });
}

bool LastChanceDialog::IsRevival(const std::shared_ptr<UiDialog::IResult>& result) {
    // A null result or one of another dialog's type casts to null and counts as no revival.
    const auto* value = dynamic_cast<const Result*>(result.get());
    return value != nullptr && value->ResultValue == ResultValue::Revival;
}

void LastChanceDialog::ClickYes() {
    // One attempt at a time: a second press while the ad runs would start a second ad.
    if (_attempting) return;
    if (Analytics != nullptr) Analytics->Event(EventType::AdClicked);
    platform::StartTask(*this, ProcessShowAd());
}

void LastChanceDialog::ClickNo() {
    _result = std::make_shared<Result>(ResultValue::Giveup);
    Close();
}

std::shared_ptr<UiDialog::IResult> LastChanceDialog::GetResult() {
    if (_result) return _result;
    // Without a stored answer the caller still gets a result object, never null.
    return std::make_shared<Result>(ResultValue::None);
}

void LastChanceDialog::OnHide() {
    // Resets the state for the next showing; Analytics has to be set again before it.
    _result.reset();
    Analytics = nullptr;
    _attempting = false;
}

platform::Task<> LastChanceDialog::ProcessShowAd() {
    struct Attempt {
        bool showing = true;
        bool watched = false;
        bool loaded = false;
    };
    // Shared with the ad's callbacks, which may come after this dialog stopped waiting.
    auto attempt = std::make_shared<Attempt>();
    // Set before the first wait, so a second press finds it already true.
    _attempting = true;
    if (ILastChanceAd* ad = StoredAd()) {
        // Copied because OnHide clears the member, while the reward callback may come later.
        IAnalyticsEventLogger* analytics = Analytics;
        ad->RunLastChanceRewardAd(
            [attempt, analytics] {
                if (analytics != nullptr) analytics->Event(EventType::AdRewarded);
                attempt->showing = false;
                attempt->watched = true;
            },
            [attempt](bool shown) {
                attempt->showing = false;
                // Once true it stays true, even if a later call reports false.
                attempt->loaded = attempt->loaded || shown;
            });
    } else {
        // Without an ad the wait ends at once and loaded stays false, which leads to the notice
        // below.
        attempt->showing = false;
    }
    while (attempt->showing) co_await platform::NextFrame();
    _attempting = false;
    // The reward decides, whatever onClosed reported. An ad that was shown but not watched to the
    // end meets neither branch, so no notice appears.
    if (attempt->watched) {
        _result = std::make_shared<Result>(ResultValue::Revival);
        Close();
    } else if (!attempt->loaded) {
        MessageBox::Show(Nls::Str("알림"), Nls::Str("광고가 아직 로드되지 않았습니다. 잠시 후 다시 시도해 주세요."),
                         MessageBox::Type::Ok);
    }
}

}  // namespace qel
