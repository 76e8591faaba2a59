/*
 * Shows the purchase prompts as message boxes and keeps open loading boxes in a map, so callers
 * hold a plain number instead of a dialog handle.
 */
#include "app/store/message_box_prompts.h"

#include "ui/message_box.h"

namespace qel {

void MessageBoxPrompts::ShowOk(const std::string& caption, const std::string& text) {
    MessageBox::Show(caption, text, MessageBox::Type::Ok);
}

platform::Task<bool> MessageBoxPrompts::AskYesNo(const std::string& caption, const std::string& text) {
    auto handle = MessageBox::Show(caption, text, MessageBox::Type::YesNo);
    // A box that could not be shown answers no.
    co_await handle->WaitForHidden();
    co_return MessageBox::ValueOf(handle->Result()) == MessageBox::ResultValue::Yes;
}

int64_t MessageBoxPrompts::ShowLoading(const std::string& caption, const std::string& text) {
    auto handle = MessageBox::Show(caption, text, MessageBox::Type::NoButton);
    if (!handle || !handle->IsValid()) return 0;
    // Incremented before use, so the first box gets 1 and 0 stays free to mean that none was
    // shown.
    _loading[++_next] = std::move(handle);
    return _next;
}

// An unknown or already closed id is ignored. The entry is erased even if the box has gone by
// itself.
void MessageBoxPrompts::CloseLoading(int64_t id) {
    const auto found = _loading.find(id);
    if (found == _loading.end()) return;
    if (found->second->IsValid()) found->second->Close();
    _loading.erase(found);
}

}  // namespace qel
