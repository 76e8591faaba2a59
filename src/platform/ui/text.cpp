/*
 * Parses rich text on first use and answers questions about the part that shows. Changing the
 * source or the rich text flag drops the cached parse; changing the visible count does not, since
 * each query applies it anew.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/ui/tree_dump.h"

namespace qel::platform::ui {

void Text::SetText(std::string text) {
    // Setting the same text again keeps the parse.
    if (text == _text) return;
    _text = std::move(text);
    _parsed.reset();
}

void Text::SetRichText(bool richText) {
    if (richText == _richText) return;
    _richText = richText;
    _parsed.reset();
}

const ParsedText& Text::Parsed() const {
    if (!_parsed) _parsed = ParseRichText(_text, _richText);
    // The reference points into the cache, so a change of text or mode ends its life.
    return *_parsed;
}

size_t Text::VisibleCharacterCount() const {
    size_t count = Parsed().characterCount;
    return _maxVisible ? std::min(count, *_maxVisible) : count;
}

std::string Text::VisibleText() const {
    return Parsed().PlainUpTo(VisibleCharacterCount());
}

std::vector<TextRun> Text::VisibleRuns() const {
    return Parsed().RunsUpTo(VisibleCharacterCount());
}

const TextLink* Text::LinkAt(size_t character) const {
    // A link in text that is still hidden cannot be found.
    if (character >= VisibleCharacterCount()) return nullptr;
    return Parsed().LinkAt(character);
}

void Text::Describe(std::string& out) const {
    out += " text=";
    AppendQuoted(out, Parsed().PlainUpTo(VisibleCharacterCount()));
}

}  // namespace qel::platform::ui
