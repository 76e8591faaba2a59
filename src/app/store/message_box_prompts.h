#pragma once

// The purchase boxes as the game's message boxes: Ok boxes, yes/no questions waited for until
// hidden, and the loading box (NoButton) that the road closes itself.

#include <cstdint>
#include <map>
#include <memory>

#include "app/store/purchase_prompts.h"
#include "ui/ui_dialog.h"

namespace qel {

class MessageBoxPrompts final : public IPurchasePrompts {
  public:
    void ShowOk(const std::string& caption, const std::string& text) override;
    platform::Task<bool> AskYesNo(const std::string& caption, const std::string& text) override;
    int64_t ShowLoading(const std::string& caption, const std::string& text) override;
    void CloseLoading(int64_t handle) override;

  private:
    std::map<int64_t, std::shared_ptr<UiDialog::Handle>> _loading;
    int64_t _next = 0;
};

}  // namespace qel
