/*
 * Copies a preset's colour onto the node's graphic; with no preset or no graphic it changes
 * nothing, so the component may exist before its preset is set.
 */
#include "ui/ui_color_preset.h"

#include "platform/ui/image.h"
#include "platform/ui/node.h"
#include "platform/ui/text.h"

namespace qel {

void UiColorPreset::SetColorPreset(std::shared_ptr<const ColorPreset> preset) {
    Preset = std::move(preset);
    ApplyPreset();
}

void UiColorPreset::ApplyPreset() {
    if (!Preset) return;
    platform::ui::Graphic* graphic = GetNode().GetComponent<platform::ui::Text>();
    if (graphic == nullptr) graphic = GetNode().GetComponent<platform::ui::Image>();
    if (graphic != nullptr) graphic->SetColor(Preset->Value());
}

}  // namespace qel
