/*
 * Builds the window a message box appears in and fills it in later. The builder makes every part
 * once, all three buttons included, and hands back plain pointers for the caller to bind. SetTexts
 * then chooses which buttons are active, so one built box can serve notices, questions and waits.
 */
#include "ui/message_box_layout.h"

#include "platform/ui/template_builder.h"
#include "ui/localization.h"

namespace qel {

namespace {

platform::ui::Button& LocalisedButton(const platform::ui::TemplateBuilder& row, std::string name, std::string label,
                                      std::u32string keys) {
    platform::ui::Button& button = row.AddButton(std::move(name), std::move(label), std::move(keys));
    if (platform::ui::Text* text = platform::ui::ButtonLabel(button)) text->GetNode().AddComponent<Localization>();
    return button;
}

}  // namespace

BoxParts BuildBoxLayout(platform::ui::Node& root) {
    platform::ui::TemplateBuilder box(root);
    box.AsPanel().Hidden();
    BoxParts parts;
    parts.title = &box.AddTitle("Title");
    parts.message = &box.AddText("Message");
    platform::ui::TemplateBuilder buttons = box.AddRow("Buttons", 4);
    buttons.GetNode().GetComponent<platform::ui::LayoutGroup>()->SetChildAlignment(
        platform::ui::LayoutGroup::Alignment::Center);
    // Yes and Ok both answer to Enter, so the two must not be active together: a YesNo box passes
    // true, true, false to SetTexts, an Ok box false, false, true.
    parts.yes = &LocalisedButton(buttons, "Yes", "예", {U'y', platform::ui::Button::kEnterKey});
    parts.no = &LocalisedButton(buttons, "No", "아니요", U"n");
    parts.ok = &LocalisedButton(buttons, "Ok", "확인", {platform::ui::Button::kEnterKey});
    return parts;
}

void BoxBinding::SetTexts(const std::string& title, const std::string& message, bool yes, bool no, bool ok) {
    // Parts are held weakly; one that is gone is skipped and the others still update.
    if (auto* text = _title.Get()) text->SetText(title);
    if (auto* text = _message.Get()) text->SetText(message);
    if (auto* node = _yesbtn.Get()) node->SetActive(yes);
    if (auto* node = _nobtn.Get()) node->SetActive(no);
    if (auto* node = _okbtn.Get()) node->SetActive(ok);
}

}  // namespace qel
