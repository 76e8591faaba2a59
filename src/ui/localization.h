#pragma once

// A self-translating text: the text's design-time content is its key (a Korean source
// text), shown through Nls::Str whenever the component is enabled and whenever the
// language changes. With FontOnly only the font follows the language.

#include <memory>
#include <string>

#include "core/game_event.h"
#include "core/i_game_event_listener.h"
#include "platform/ui/component.h"
#include "platform/ui/object.h"
#include "platform/ui/text.h"

namespace qel {

class Localization : public platform::ui::Component, public IGameEventListener {
  public:
    Localization() = default;
    ~Localization() override;

    bool FontOnly() const noexcept { return _fontOnly; }
    void FontOnly(bool fontOnly) noexcept { _fontOnly = fontOnly; }
    void SetChangeToUpperCase(bool upper) noexcept { _changeToUpperCase = upper; }
    // The design font whose language-specific font the localisation config gives.
    void SetReferenceFont(std::string fontId) { _referenceFont = std::move(fontId); }
    // The language-changed channel; without one the UiServices channel is used.
    void SetLanguageChanged(std::shared_ptr<GameEvent> channel) { _onLanguageChanged = std::move(channel); }
    const std::string& Key() const noexcept { return _key; }

    void OnEventRaised() override;
    // Before the design tools store the component: carriage returns leave the text.
    void BeforeStore();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Apply();

    platform::ui::WeakRef<platform::ui::Text> _text;
    std::string _key;
    bool _fontOnly = false;
    bool _changeToUpperCase = false;
    std::string _referenceFont;
    std::shared_ptr<GameEvent> _onLanguageChanged;
    std::shared_ptr<GameEvent> _registeredWith;
};

}  // namespace qel
