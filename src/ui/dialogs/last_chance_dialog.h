#pragma once

// Offers a fallen player one revival for a rewarded ad watched to its end. Yes runs the ad (again after a
// failure), no gives up, the back key closes with None (read as giving up).
//
//   auto handle = LastChanceDialog::PrepareModal(LastChanceDialog::Template());
//   handle->WithDialog([&](LastChanceDialog* d) { if (d) d->Analytics = analytics; });
//   handle->OnClose = [](UiDialog*, auto result) { revive = LastChanceDialog::IsRevival(result); };
//   handle->Show();

#include <functional>
#include <memory>

#include "platform/task/task.h"
#include "platform/ui/object_template.h"
#include "ui/ui_dialog_t.h"

namespace qel {

class IAnalyticsEventLogger;

// The rewarded ad of the last chance: onSuccess when the reward is earned; onClosed(true) when the ad was
// shown and closed, onClosed(false) when none was shown. The ad manager provides it.
class ILastChanceAd {
  public:
    virtual ~ILastChanceAd() = default;
    virtual void RunLastChanceRewardAd(std::function<void()> onSuccess, std::function<void(bool shown)> onClosed) = 0;
};

class LastChanceDialog : public UiDialogT<LastChanceDialog> {
  public:
    static constexpr const char* kTemplateAddress = "LastChance";

    enum class ResultValue { Giveup = -1, None = 0, Revival = 1 };
    class Result : public UiDialog::IResult {
      public:
        explicit Result(LastChanceDialog::ResultValue value) : ResultValue(value) {}
        LastChanceDialog::ResultValue ResultValue;
    };

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<LastChanceDialog> Template() {
        return platform::ui::ObjectTemplate<LastChanceDialog>(kTemplateAddress);
    }
    // The ad every last-chance dialog runs; without one every attempt counts as not loaded.
    static void SetAd(ILastChanceAd* ad);
    static bool IsRevival(const std::shared_ptr<UiDialog::IResult>& result);

    IAnalyticsEventLogger* Analytics = nullptr;

    ~LastChanceDialog() override { StopAllTasks(); }

    void ClickYes();
    void ClickNo();
    std::shared_ptr<UiDialog::IResult> GetResult() override;
    void OnHide() override;

  private:
    platform::Task<> ProcessShowAd();

    std::shared_ptr<Result> _result;
    bool _attempting = false;
};

}  // namespace qel
