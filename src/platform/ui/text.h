#pragma once

// A text graphic: UTF-8, rich text by default (see rich_text.h), a font id and size, and a
// count of visible characters the typewriter lowers.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace qel::platform::ui {

class Text : public Graphic {
  public:
    Text() = default;
    explicit Text(std::string text) : _text(std::move(text)) {}

    // The source, tags included.
    const std::string& GetText() const noexcept { return _text; }
    // Invalid UTF-8 is kept as given and reads as U+FFFD.
    void SetText(std::string text);

    bool IsRichText() const noexcept { return _richText; }
    void SetRichText(bool richText);

    const std::string& FontId() const noexcept { return _fontId; }
    void SetFontId(std::string fontId) { _fontId = std::move(fontId); }
    float FontSize() const noexcept { return _fontSize; }
    void SetFontSize(float size) noexcept { _fontSize = size; }

    // How many characters show; none: all of them.
    std::optional<size_t> MaxVisibleCharacters() const noexcept { return _maxVisible; }
    void SetMaxVisibleCharacters(std::optional<size_t> count) noexcept { _maxVisible = count; }

    // The parsed source (cached until the text changes).
    const ParsedText& Parsed() const;
    size_t CharacterCount() const { return Parsed().characterCount; }
    size_t VisibleCharacterCount() const;
    // Without tags: all of it, and what shows now.
    const std::string& PlainText() const { return Parsed().plain; }
    std::string VisibleText() const;
    // The styled runs that show now.
    std::vector<TextRun> VisibleRuns() const;
    // The link at a visible character, or nullptr.
    const TextLink* LinkAt(size_t character) const;

    void Describe(std::string& out) const override;

  private:
    std::string _text;
    std::string _fontId;
    float _fontSize = 0;
    bool _richText = true;
    std::optional<size_t> _maxVisible;
    mutable std::optional<ParsedText> _parsed;
};

}  // namespace qel::platform::ui
