/*
 * Ties a click sound to the button on the same node. OnCreate finds the button, and OnEnable and
 * OnDisable add and remove one listener whose id is kept in _listener.
 */
#include "ui/button_config.h"

#include "platform/ui/canvas.h"
#include "platform/ui/node.h"
#include "ui/ui_services.h"

namespace qel {

void ButtonConfig::OnCreate() {
    _button = GetNode().GetComponent<platform::ui::Button>();
}

void ButtonConfig::OnEnable() {
    platform::ui::Button* button = _button.Get();
    // A held id means the listener is already attached; a second one would request the sound twice
    // per click.
    if (button == nullptr || _listener) return;
    platform::ui::WeakRef<ButtonConfig> self(this);
    _listener = button->AddClickListener([self] {
        if (ButtonConfig* config = self.Get()) config->RequestSfx();
    });
}

void ButtonConfig::OnDisable() {
    if (platform::ui::Button* button = _button.Get(); button != nullptr && _listener)
        button->RemoveClickListener(*_listener);
    // Reset even when the button is gone, or the next OnEnable would return early.
    _listener.reset();
}

void ButtonConfig::RequestSfx() const {
    if (Sfx) UiServices::PlaySfx(*Sfx);
}

std::string ButtonConfig::Hierarchy() const {
    std::string path = GetNode().Name();
    for (const platform::ui::Node* node = GetNode().Parent(); node != nullptr; node = node->Parent()) {
        // The search starts at the parent, so the node's own name is in the path even if it holds
        // a canvas itself.
        if (node->GetComponent<platform::ui::Canvas>() != nullptr) break;
        path = node->Name() + "/" + path;
    }
    return path;
}

}  // namespace qel
