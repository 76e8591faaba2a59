/*
 * Keeps a text node in the current language. OnCreate saves the written text as the key, and Apply
 * looks that key up on enabling and on each language event that arrives while the component is
 * registered.
 */
#include "ui/localization.h"

#include <algorithm>

#include "core/nls.h"
#include "platform/ui/node.h"
#include "ui/ui_services.h"

namespace qel {

Localization::~Localization() {
    if (_registeredWith) _registeredWith->UnregisterListener(this);
}

void Localization::OnCreate() {
    _text = GetNode().GetComponent<platform::ui::Text>();
    // The key must be taken before the first Apply, which overwrites the text with its
    // translation.
    if (!_fontOnly && _text) _key = _text->GetText();
}

void Localization::OnEnable() {
    std::shared_ptr<GameEvent> channel = _onLanguageChanged ? _onLanguageChanged : UiServices::LanguageChanged();
    if (channel && !_registeredWith) {
        channel->RegisterListener(this);
        // Remembers the channel really used, so that OnDisable and the destructor leave that one
        // even after SetLanguageChanged has put in another.
        _registeredWith = std::move(channel);
    }
    Apply();
}

void Localization::OnDisable() {
    if (_registeredWith) _registeredWith->UnregisterListener(this);
    _registeredWith.reset();
}

void Localization::OnEventRaised() {
    Apply();
}

void Localization::Apply() {
    platform::ui::Text* text = _text.Get();
    if (text == nullptr) return;
    if (!_referenceFont.empty())
        if (std::optional<std::string> font = UiServices::FontFor(_referenceFont)) text->SetFontId(*font);
    if (_fontOnly) return;
    std::string shown = Nls::Str(_key);
    if (_changeToUpperCase)
        std::transform(shown.begin(), shown.end(), shown.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    text->SetText(std::move(shown));
}

void Localization::BeforeStore() {
    platform::ui::Text* text = _text ? _text.Get() : GetNode().GetComponent<platform::ui::Text>();
    if (_fontOnly || text == nullptr) return;
    std::string content = text->GetText();
    std::erase(content, '\r');
    text->SetText(std::move(content));
}

}  // namespace qel
