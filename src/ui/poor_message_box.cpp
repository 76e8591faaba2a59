/*
 * Runs one reusable message box without the dialog manager. Show closes the box on display, makes
 * a fresh handle and then resets the result and texts; a button stores its result and calls Close,
 * which passes it to the handle's callback and hides the node. The instance pointer does not own
 * the box it names.
 */
#include "ui/poor_message_box.h"

#include "platform/task/awaitables.h"
#include "platform/ui/template_builder.h"
#include "ui/message_box_layout.h"

namespace qel {

namespace {
PoorMessageBox* instance = nullptr;
}

platform::Task<void> PoorMessageBox::Handle::WaitForHidden() const {
    // The copy lives in the coroutine's frame, so the loop does not read the handle again after a
    // wait.
    platform::ui::WeakRef<platform::ui::Node> box = Dialog;
    while (box.Get() != nullptr && box->ActiveInHierarchy()) co_await platform::NextFrame();
}

PoorMessageBox::~PoorMessageBox() {
    // Cleared only when it names this box, so a box registered since then stays registered.
    if (instance == this) instance = nullptr;
}

PoorMessageBox* PoorMessageBox::Instance() noexcept {
    return instance;
}

void PoorMessageBox::SetInstance(PoorMessageBox* box) noexcept {
    instance = box;
}

PoorMessageBox& PoorMessageBox::Build(platform::ui::Node& root) {
    return AddBoundBox<PoorMessageBox>(root);
}

std::shared_ptr<PoorMessageBox::Handle> PoorMessageBox::Show(const std::string& title, const std::string& message,
                                                             MessageBox::Type type) {
    // Without a registered box this one stands in.
    (Instance() != nullptr ? Instance() : this)->Close();
    auto handle = std::make_shared<Handle>();
    handle->Dialog = &GetNode();
    Init(title, message, type == MessageBox::Type::YesNo, type == MessageBox::Type::YesNo,
         type == MessageBox::Type::Ok);
    _handle = handle;
    GetNode().SetActive(true);
    GetNode().SetAsLastSibling();
    return handle;
}

void PoorMessageBox::Close() {
    // Taken out before the callback runs, so a second Close finds no handle and the callback runs
    // at most once per Show.
    std::shared_ptr<Handle> handle = std::move(_handle);
    _handle.reset();
    // The registered box's answer, as the title screen reads it.
    PoorMessageBox* registered = Instance() != nullptr ? Instance() : this;
    if (handle && handle->OnClose) handle->OnClose(nullptr, registered->_result);
    GetNode().SetActive(false);
}

void PoorMessageBox::ClickYes() {
    _result = std::make_shared<MessageBox::Result>(MessageBox::ResultValue::Yes);
    Close();
}

void PoorMessageBox::ClickNo() {
    _result = std::make_shared<MessageBox::Result>(MessageBox::ResultValue::No);
    Close();
}

void PoorMessageBox::Init(const std::string& title, const std::string& message, bool yes, bool no, bool ok) {
    _result.reset();
    SetTexts(title, message, yes, no, ok);
}

}  // namespace qel
