#pragma once

// What the dialogs and widgets need from the application's services, as small hooks the
// application fills when it builds its managers: the UI layer reaches no service hub.
// Unset hooks do nothing (a sound is not played, the stored language reads as unknown,
// fonts stay as designed). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

class GameEvent;

class UiServices {
  public:
    using SfxPlayer = std::function<void(std::string_view sfx)>;
    using SettingsLanguage = std::function<std::optional<int>()>;
    using FontLookup = std::function<std::optional<std::string>(std::string_view referenceFont)>;

    // Plays a sound-effect request (a dialog shown, a button pressed).
    static void SetSfxPlayer(SfxPlayer player) { Hooks().sfx = std::move(player); }
    static void PlaySfx(std::string_view sfx);

    // The language of the stored application settings, none while they are not available.
    static void SetSettingsLanguage(SettingsLanguage language) { Hooks().language = std::move(language); }
    static std::optional<int> StoredLanguage();

    // The font the localisation config gives for a design font in the current language.
    static void SetFontLookup(FontLookup lookup) { Hooks().font = std::move(lookup); }
    static std::optional<std::string> FontFor(std::string_view referenceFont);

    // The channel raised when the language changes; self-translating texts listen to it.
    static void SetLanguageChanged(std::shared_ptr<GameEvent> channel) { Hooks().languageChanged = std::move(channel); }
    static const std::shared_ptr<GameEvent>& LanguageChanged() { return Hooks().languageChanged; }

    // Back to no hooks (tests).
    static void Reset() { Hooks() = {}; }

  private:
    struct Set {
        SfxPlayer sfx;
        SettingsLanguage language;
        FontLookup font;
        std::shared_ptr<GameEvent> languageChanged;
    };
    static Set& Hooks();
};

}  // namespace qel
