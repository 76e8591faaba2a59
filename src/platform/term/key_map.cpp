/*
 * Turns a key into a command in a fixed order: named key codes first, then characters with a
 * meaning of their own, and last the table of button keys. The same table serves both directions,
 * so ButtonKey and ButtonIndex stay inverse only while no character stands in it twice.
 */
#include "platform/term/key_map.h"

#include <string_view>

namespace qel::platform::term {
namespace {

// Nine digits and 25 letters of each case make 59 keys, indices 0 to 58. With q left out, p is
// index 24 and r follows at 25.
constexpr std::u32string_view kButtonKeys = U"123456789abcdefghijklmnoprstuvwxyzABCDEFGHIJKLMNOPRSTUVWXYZ";

}  // namespace

size_t ButtonKeyCount() {
    return kButtonKeys.size();
}

std::optional<char32_t> ButtonKey(size_t index) {
    if (index >= kButtonKeys.size()) return std::nullopt;
    return kButtonKeys[index];
}

std::optional<size_t> ButtonIndex(char32_t key) {
    size_t index = kButtonKeys.find(key);
    if (index == std::u32string_view::npos) return std::nullopt;
    return index;
}

Action MapKey(const Key& key) {
    switch (key.code) {
        case KeyCode::Escape:
            return {Command::Back};
        case KeyCode::Enter:
            return {Command::Tap};
        case KeyCode::Up:
            return {Command::ScrollUp};
        case KeyCode::Down:
            return {Command::ScrollDown};
        case KeyCode::PageUp:
            return {Command::PageUp};
        case KeyCode::PageDown:
            return {Command::PageDown};
        case KeyCode::Resize:
            return {Command::Resize};
        case KeyCode::Other:
            return {};
        case KeyCode::Char:
            break;
    }
    switch (key.ch) {
        case U' ':
        case U'\n':
        case U'\r':
            return {Command::Tap};
        case U'\x1b':
            return {Command::Back};
        case U'?':
            return {Command::Help};
        case U'q':
        case U'Q':
            return {Command::Quit};
        default:
            break;
    }
    if (auto index = ButtonIndex(key.ch)) return {Command::Button, *index};
    return {};
}

}  // namespace qel::platform::term
