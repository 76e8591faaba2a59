#pragma once

// What a key press means to the presenter, independent of curses: the terminal turns
// what curses reads into a Key, MapKey turns a Key into a command.
//
// Buttons of the live panel get keys in draw order: 1 to 9, then a to z and A to Z,
// leaving out q and Q (quit). Buttons past the last key get none.

#include <cstddef>
#include <optional>

namespace qel::platform::term {

enum class KeyCode { Char, Escape, Enter, Up, Down, PageUp, PageDown, Resize, Other };

struct Key {
    KeyCode code = KeyCode::Other;
    char32_t ch = 0;  // for KeyCode::Char
    bool operator==(const Key&) const = default;

    static Key Char(char32_t c) { return {KeyCode::Char, c}; }
};

enum class Command { None, Button, Back, Tap, ScrollUp, ScrollDown, PageUp, PageDown, Help, Quit, Resize };

struct Action {
    Command command = Command::None;
    size_t button = 0;  // for Command::Button: the button's index in the live panel
    bool operator==(const Action&) const = default;
};

// The number of buttons that can have a key.
size_t ButtonKeyCount();
// The key of the index-th button, or none past the last key.
std::optional<char32_t> ButtonKey(size_t index);
// The index of the button a key belongs to.
std::optional<size_t> ButtonIndex(char32_t key);

Action MapKey(const Key& key);

}  // namespace qel::platform::term
