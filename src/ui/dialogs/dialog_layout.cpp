/*
 * Builds buttons whose label carries a Localization component, and picks the sprite string for a
 * picture, for the dialogs to share.
 */
#include "ui/dialogs/dialog_layout.h"

#include "ui/localization.h"

namespace qel::dialogs_detail {

platform::ui::Button& LocalisedButton(const platform::ui::TemplateBuilder& parent, std::string name,
                                      std::string label, std::u32string keys) {
    platform::ui::Button& button = parent.AddButton(std::move(name), std::move(label), std::move(keys));
    if (platform::ui::Text* text = platform::ui::ButtonLabel(button)) text->GetNode().AddComponent<Localization>();
    return button;
}

std::string SpriteOr(const SpriteContainer& container, const std::string& name) {
    // A missing entry and an empty sprite are treated alike: both fall through to the name.
    if (std::optional<Sprite> sprite = container.Item(name); sprite && !sprite->empty()) return *sprite;
    return name;
}

}  // namespace qel::dialogs_detail
