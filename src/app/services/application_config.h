#pragma once

// The player's settings: music, sound effects, the game pace, battle state effects and the
// language. Setters mark the record dirty only when the value changes, so a save after a
// no-op change writes nothing.

#include "core/language_code.h"
#include "core/record_declaration.h"

namespace qel {

class IAudioConfig {
  public:
    virtual ~IAudioConfig() = default;
    virtual bool BGM() const = 0;
    virtual bool SFX() const = 0;
};

class IApplicationConfig : public IAudioConfig {};

class ApplicationConfig final : public IApplicationConfig {
  public:
    bool IsDirty() const { return _dirty; }
    void SetDirty(bool dirty) { _dirty = dirty; }

    bool BGM() const override { return _bgm; }
    void SetBGM(bool value) { Change(_bgm, value); }
    bool SFX() const override { return _sfx; }
    void SetSFX(bool value) { Change(_sfx, value); }
    // On: the normal pace (typewriter speed 2, the combat turn duration, pictures fade in).
    // Off: the fast pace.
    bool TEXTFX() const { return _text; }
    void SetTEXTFX(bool value) { Change(_text, value); }
    bool STATEFX() const { return _stateFX; }
    void SetSTATEFX(bool value) { Change(_stateFX, value); }
    LanguageCode GetLanguageCode() const { return _languageCode; }
    void SetLanguageCode(LanguageCode value) { Change(_languageCode, value); }

    // A stored text names every member; one that lacks a member reads it as off (None for the
    // language), except the state effects, which read as on.
    static auto Members() {
        return DeclareRecord<ApplicationConfig>(
            "ApplicationConfig", Member("_bgm", &ApplicationConfig::_bgm).Default(false),
            Member("_sfx", &ApplicationConfig::_sfx).Default(false),
            Member("_text", &ApplicationConfig::_text).Default(false),
            Member("_stateFX", &ApplicationConfig::_stateFX).Default(true),
            Member("_languageCode", &ApplicationConfig::_languageCode).Default(LanguageCode::None));
    }

  private:
    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        _dirty = true;
    }

    bool _dirty = false;
    bool _bgm = true;
    bool _sfx = true;
    bool _text = true;
    bool _stateFX = true;
    LanguageCode _languageCode = LanguageCode::None;
};

}  // namespace qel
