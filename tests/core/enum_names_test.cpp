/*
 * Checks the conversion between enum values and their names. An enum opts in through free
 * functions beside it, which the templates find by argument-dependent lookup: EnumMembers lists
 * the names, while EnumTypeName and IsFlagsEnum are optional. Flag enums are also written and read
 * as comma-separated lists.
 */
#include "core/enum_names.h"

#include <gtest/gtest.h>

#include <string>

namespace qel::enum_names_test {

// Crimson repeats Red's value, so both names parse to the same number but just one can be printed.
// The int8_t base sets the range for numeric texts.
enum class Color : int8_t { Red = 1, Green = 2, Crimson = 1 };
constexpr auto EnumMembers(Color) {
    return std::to_array<EnumMember<Color>>(
        {{Color::Red, "Red"}, {Color::Green, "Green"}, {Color::Crimson, "Crimson"}});
}
constexpr std::string_view EnumTypeName(Color) {
    return "Color";
}

enum class Access : uint32_t { None = 0, Read = 1, Write = 2, ReadWrite = 3, Admin = 8 };
// Admin stands first although its value is the highest, which shows that printed lists follow the
// values and not this order.
constexpr auto EnumMembers(Access) {
    return std::to_array<EnumMember<Access>>({{Access::Admin, "Admin"},
                                              {Access::None, "None"},
                                              {Access::Read, "Read"},
                                              {Access::Write, "Write"},
                                              {Access::ReadWrite, "ReadWrite"}});
}
constexpr bool IsFlagsEnum(Access) {
    return true;
}

// Has no EnumMembers function, so it does not satisfy NamedEnum.
enum class Bare { A, B };

TEST(EnumNamesTest, TextsFollowTheRuntime) {
    // 11 is 8 + 3, so Admin and ReadWrite cover it and are printed from the lowest value up. 17 is
    // 16 + 1; no member has bit 16, so the whole value is printed as a number, not as a partial
    // list.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {EnumToString(Color::Green), "Green"},
        {EnumToString(Color::Crimson), "Red"},  // the first member with the value
        {EnumToString(static_cast<Color>(-4)), "-4"},
        {EnumToString(Access::None), "None"},
        {EnumToString(Access::ReadWrite), "ReadWrite"},  // a combined member wins over its parts
        {EnumToString(static_cast<Access>(11)), "ReadWrite, Admin"},
        {EnumToString(static_cast<Access>(9)), "Read, Admin"},
        {EnumToString(static_cast<Access>(16)), "16"},
        {EnumToString(static_cast<Access>(17)), "17"},  // a bit without a member: the number
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(EnumTypeNameOf<Color>(), "Color");
    // Access has no EnumTypeName function, which gives an empty name instead of a compile error.
    EXPECT_EQ(EnumTypeNameOf<Access>(), "");
    EXPECT_FALSE(NamedEnum<Bare>);
}

TEST(EnumNamesTest, ParsesNamesNumbersAndFlagLists) {
    EXPECT_EQ(TryParseEnum<Color>("Green"), Color::Green);
    // Blanks around the name and the case of its letters do not matter.
    EXPECT_EQ(TryParseEnum<Color>(" green "), Color::Green);
    EXPECT_EQ(TryParseEnum<Color>("2"), Color::Green);
    EXPECT_EQ(TryParseEnum<Color>("-4"), static_cast<Color>(-4));
    EXPECT_EQ(TryParseEnum<Color>("200"), std::nullopt) << "beyond int8";
    EXPECT_EQ(TryParseEnum<Color>("Red, Green"), std::nullopt) << "lists are for flags";
    EXPECT_EQ(TryParseEnum<Color>(""), std::nullopt);
    EXPECT_EQ(TryParseEnum<Color>("Blue"), std::nullopt);
    EXPECT_EQ(TryParseEnum<Access>("Write, Read"), Access::ReadWrite);
    // The parts are joined by OR: 8 | 1 = 9, a value without a member of its own.
    EXPECT_EQ(TryParseEnum<Access>("admin,read"), static_cast<Access>(9));
    // The comma leaves an empty last part, and one bad part refuses the whole list.
    EXPECT_EQ(TryParseEnum<Access>("Read,"), std::nullopt);
    EXPECT_EQ(TryParseEnum<Access>("-1"), std::nullopt) << "unsigned";
}

}  // namespace qel::enum_names_test
