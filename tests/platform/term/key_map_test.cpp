/*
 * Checks the key table in both directions, from a button's position to its key and back, and the
 * mapping of key presses to commands, including presses that mean nothing.
 */
#include "platform/term/key_map.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace qel::platform::term {
namespace {

TEST(KeyMapTest, ButtonsGetDigitsThenLettersWithoutTheQuitKey) {
    std::u32string keys;
    for (size_t i = 0; i < ButtonKeyCount(); ++i) keys += *ButtonKey(i);
    EXPECT_EQ(keys.substr(0, 12), U"123456789abc");
    EXPECT_EQ(keys.find(U'q'), std::u32string::npos);
    EXPECT_EQ(keys.find(U'Q'), std::u32string::npos);
    EXPECT_EQ(keys.find(U'0'), std::u32string::npos);
    // No key may serve two buttons. A set drops duplicates, so equal sizes mean there were none.
    EXPECT_EQ(std::set<char32_t>(keys.begin(), keys.end()).size(), keys.size());
    // The nine digits take 0 to 8, so a is 9 and p is 9 + 15 = 24. With q left out, r follows
    // directly at 25.
    EXPECT_EQ(*ButtonKey(24), U'p');
    EXPECT_EQ(*ButtonKey(25), U'r');
    EXPECT_FALSE(ButtonKey(ButtonKeyCount()).has_value());

    // ButtonIndex must undo ButtonKey over the whole range, or a press would reach another button
    // than the one showing that key.
    for (size_t i = 0; i < ButtonKeyCount(); ++i) EXPECT_EQ(ButtonIndex(*ButtonKey(i)), i);
    EXPECT_FALSE(ButtonIndex(U'q').has_value());
    EXPECT_FALSE(ButtonIndex(U'한').has_value());
}

TEST(KeyMapTest, MapsKeysToCommands) {
    struct Case {
        Key key;
        Action action;
    };
    for (const auto& [key, action] : {
             // Escape and Enter are tested both as key codes and as control characters, and the
             // two forms must give the same command. Unmapped keys, 0 among them, give a default
             // Action.
             Case{Key{KeyCode::Escape}, {Command::Back}},
             Case{Key::Char(U'\x1b'), {Command::Back}},
             Case{Key::Char(U' '), {Command::Tap}},
             Case{Key{KeyCode::Enter}, {Command::Tap}},
             Case{Key::Char(U'\r'), {Command::Tap}},
             Case{Key{KeyCode::Up}, {Command::ScrollUp}},
             Case{Key{KeyCode::Down}, {Command::ScrollDown}},
             Case{Key{KeyCode::PageUp}, {Command::PageUp}},
             Case{Key{KeyCode::PageDown}, {Command::PageDown}},
             Case{Key{KeyCode::Resize}, {Command::Resize}},
             Case{Key::Char(U'?'), {Command::Help}},
             Case{Key::Char(U'q'), {Command::Quit}},
             Case{Key::Char(U'Q'), {Command::Quit}},
             Case{Key::Char(U'1'), {Command::Button, 0}},
             Case{Key::Char(U'9'), {Command::Button, 8}},
             Case{Key::Char(U'a'), {Command::Button, 9}},
             Case{Key::Char(U'r'), {Command::Button, 25}},
             Case{Key::Char(U'0'), {}},
             Case{Key::Char(U'#'), {}},
             Case{Key{KeyCode::Other}, {}},
         }) {
        EXPECT_EQ(MapKey(key), action) << "key " << static_cast<int>(key.code) << " " << static_cast<uint32_t>(key.ch);
    }
}

}  // namespace
}  // namespace qel::platform::term
