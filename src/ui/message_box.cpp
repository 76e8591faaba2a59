/*
 * Shows one box with different button sets and turns a click into a result. Show prepares a dialog
 * from the stored template and Init sets it up; ClickYes and ClickNo store an answer and close,
 * and GetResult gives it out. IsPositive and ValueOf read such a result back.
 */
#include "ui/message_box.h"

#include "core/log_manager.h"
#include "platform/ui/template_builder.h"
#include "ui/localization.h"
#include "ui/message_box_layout.h"

namespace qel {

using platform::ui::Node;
using platform::ui::ObjectTemplate;

namespace {

ObjectTemplate<MessageBox>& StoredTemplate() {
    static ObjectTemplate<MessageBox> stored;
    return stored;
}

}  // namespace

void MessageBox::SetTemplate(ObjectTemplate<MessageBox> boxTemplate) {
    StoredTemplate() = std::move(boxTemplate);
}

const ObjectTemplate<MessageBox>& MessageBox::Template() {
    return StoredTemplate();
}

void MessageBox::RegisterTemplate() {
    platform::ui::NodeTemplates::Register(kTemplateAddress, [](Node& root) { AddBoundBox<MessageBox>(root); });
}

std::shared_ptr<UiDialog::Handle> MessageBox::Show(const std::string& title, const std::string& message, Type type) {
    if (!Template().IsRegistered()) {
        static const auto log = LogManager::GetLogger("MessageBox");
        log->WarnFormat("MessageBox: shown before its template was set; the box '{0}' is not shown", title);
        // The caller gets a handle here too, already closed with None.
        return UiDialog::Handle::Closed(std::make_shared<Result>(ResultValue::None));
    }
    auto handle = PrepareModal(Template());
    handle->WithDialog([&](MessageBox* box) {
        if (box == nullptr) return;
        box->RejectImplicitClose = type == Type::NoButton;
        // YesNo asks for the first two buttons, Ok for the last, NoButton for none.
        box->Init(title, message, type == Type::YesNo, type == Type::YesNo, type == Type::Ok);
    });
    handle->Show();
    return handle;
}

bool MessageBox::IsPositive(const std::shared_ptr<UiDialog::IResult>& result) {
    return ValueOf(result) == ResultValue::Yes;
}

MessageBox::ResultValue MessageBox::ValueOf(const std::shared_ptr<UiDialog::IResult>& result) {
    // A null result or one of another type fails the cast and reads as None.
    auto* box = dynamic_cast<const Result*>(result.get());
    return box != nullptr ? box->ResultValue : ResultValue::None;
}

void MessageBox::Init(const std::string& title, const std::string& message, bool yes, bool no, bool ok) {
    // An answer left from an earlier use would otherwise come out of GetResult.
    _result.reset();
    SetTexts(title, message, yes, no, ok);
}

void MessageBox::ClickYes() {
    // Stored before Close, so the answer is in place when closing starts.
    _result = std::make_shared<Result>(ResultValue::Yes);
    Close();
}

void MessageBox::ClickNo() {
    _result = std::make_shared<Result>(ResultValue::No);
    Close();
}

std::shared_ptr<UiDialog::IResult> MessageBox::GetResult() {
    if (_result) return _result;
    return std::make_shared<Result>(ResultValue::None);
}

}  // namespace qel
