#pragma once

// Small pieces the dialogs' templates share.

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/template_builder.h"
#include "ui/asset_containers.h"

namespace qel::dialogs_detail {

// A button whose label is a source text that follows the language.
platform::ui::Button& LocalisedButton(const platform::ui::TemplateBuilder& parent, std::string name,
                                      std::string label, std::u32string keys = {});

// The container's sprite of name; without one the name itself, which the terminal shows as
// the picture's key.
std::string SpriteOr(const SpriteContainer& container, const std::string& name);

}  // namespace qel::dialogs_detail
