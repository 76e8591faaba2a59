/*
 * Reveals a Text by raising its visible character limit as real time passes. OnUpdate turns
 * elapsed time into a budget of characters, Reveal spends it one code point at a time and tells
 * the listeners, and Finish lifts the limit and reports the end. Listeners may stop typing or
 * replace the text in mid-reveal, so the loop checks _typing and _generation before each
 * character.
 */
#include "platform/ui/typewriter.h"

#include <cmath>

#include "base/utf16.h"
#include "platform/ui/node.h"
#include "platform/ui/scene.h"
#include "platform/ui/text.h"

namespace qel::platform::ui {

Text* Typewriter::GetText() const {
    return GetNode().GetComponent<Text>();
}

void Typewriter::SetTextHidden(std::string text) {
    Text* target = GetText();
    if (target == nullptr) return;
    target->SetText(std::move(text));
    target->SetMaxVisibleCharacters(0);
    _revealed = 0;
    _budget = 0;
    _typing = false;
    ++_generation;
}

void Typewriter::SetTextShown(std::string text) {
    Text* target = GetText();
    if (target == nullptr) return;
    target->SetText(std::move(text));
    target->SetMaxVisibleCharacters(std::nullopt);
    _revealed = target->CharacterCount();
    _budget = 0;
    _typing = false;
    ++_generation;
}

void Typewriter::Start(double speed) {
    _speed = speed;
    _budget = 0;
    _typing = true;
    // With nothing left to reveal, or no Text on the node, the finished event fires from within
    // this call.
    if (IsFinished()) Finish();
}

bool Typewriter::IsFinished() const {
    Text* text = GetText();
    return text == nullptr || text->VisibleCharacterCount() >= text->CharacterCount();
}

void Typewriter::ShowAll() {
    Text* text = GetText();
    if (text == nullptr) return;
    // Text that is already complete and idle raises no second finished event.
    if (IsFinished() && !_typing) return;
    _revealed = text->CharacterCount();
    text->SetMaxVisibleCharacters(std::nullopt);
    Finish();
}

void Typewriter::OnUpdate() {
    if (!_typing) return;
    // At speed 2, frames of 0.016 s add 0.32 each; the fourth reaches 1.28, reveals one character
    // and carries 0.28 over.
    _budget += GetScene().RealDeltaTime() * _speed * kCharactersPerSpeed;
    // Written as a negation so that a NaN budget also returns here.
    if (!(_budget >= 1)) return;
    double whole = std::floor(_budget);
    _budget -= whole;
    // The cap keeps the conversion to size_t within range.
    Reveal(whole > 1e9 ? static_cast<size_t>(1e9) : static_cast<size_t>(whole));
}

void Typewriter::Reveal(size_t count) {
    Text* text = GetText();
    if (text == nullptr) return;
    const uint64_t generation = _generation;
    Scene& scene = GetScene();
    // _typing alone is not enough: a listener may set a new text and call Start, which turns it on
    // again while _generation has moved on.
    for (size_t i = 0; i < count && _typing && generation == _generation; ++i) {
        const std::string& plain = text->PlainText();
        if (_revealed >= text->CharacterCount()) break;
        // The code point at _revealed: walk from the start of the plain text.
        size_t pos = 0;
        char32_t codePoint = 0;
        for (size_t k = 0; k <= _revealed && pos < plain.size(); ++k) codePoint = NextCodePoint(plain, pos);
        // Counted before the listeners run, so they see a RevealedCount that includes this
        // character.
        ++_revealed;
        text->SetMaxVisibleCharacters(_revealed);
        std::string where = GetNode().Path() + " typewriter listener";
        _onCharacter.Invoke([&] { scene.ReportHookError(where); }, codePoint);
    }
    if (_typing && generation == _generation && _revealed >= text->CharacterCount()) Finish();
}

void Typewriter::Finish() {
    // Cleared before the listeners run, so one of them can set new text and start typing again.
    _typing = false;
    if (Text* text = GetText()) text->SetMaxVisibleCharacters(std::nullopt);
    Scene& scene = GetScene();
    std::string where = GetNode().Path() + " typewriter listener";
    _onFinished.Invoke([&] { scene.ReportHookError(where); });
}

void Typewriter::Describe(std::string& out) const {
    if (_typing) out += " typing";
}

}  // namespace qel::platform::ui
