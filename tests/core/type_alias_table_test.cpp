/*
 * Checks how a two-way table between types and positive numbers is built from modules, and which
 * inputs make the build fail. A module lists type descriptions; a marked type enters the table
 * under its explicit number or, if the mark has none, under one computed from its full name or
 * supplied by a resolver. The empty structs exist to give distinct type identities. Most failures
 * are provoked in the constructor, and the last test adds entries one at a time instead.
 */
#include "core/type_alias_table.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"

namespace qel {
namespace {

struct Hello {};
struct Login {};
struct Logout {};
struct Unmarked {};
struct Explicit {};
struct FromExplicit : Explicit {};
struct Automatic {};
struct FromAutomatic : Automatic {};

// Catches E alone. An exception of another type leaves the helper and fails the test through
// gtest, while a call that does not throw yields "no error", which matches none of the expected
// messages.
template <class E>
std::string ErrorText(auto&& call) {
    try {
        call();
    } catch (const E& error) {
        return error.what();
    }
    return "no error";
}

TEST(TypeAliasTableTest, AutomaticAliasRule) {
    // A hash up to 255 is multiplied by 131, with 0 first raised to 1. So 5 becomes 655 and 0
    // becomes 131, while 256 is the first value left alone.
    struct Case {
        const char* name;
        int32_t alias;
    };
    // The names were chosen for the value of their masked DJB2 hash (shown after the name).
    const Case cases[] = {
        {"a", 177670},    // 177670, above 255: kept
        {"glidpp", 655},  // 5: times 131
        {"glidxc", 256},  // 256: kept
        {"glidpk", 131},  // 0 becomes 1
        {"", 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TypeAliasTable::CalculateAlias(c.name), c.alias);
    }
    EXPECT_EQ(TypeAliasTable::CalculateDjb2Hash(""), 0u);
    // DJB2 starts from 5381 and multiplies by 33 for each character: 5381 * 33 + 97 = 177670.
    EXPECT_EQ(TypeAliasTable::CalculateDjb2Hash("a"), 177670u);
}

TEST(TypeAliasTableTest, BuildsBothWaysFromMarkedTypesOnly) {
    TypeModule module("Messages");
    module.Add(TypeInfo::Of<Hello>("Game.Message.Hello", TypeAliasAttribute{1}))
        .Add(TypeInfo::Of<Login>("Game.Message.Login", TypeAliasAttribute{}))
        .Add(TypeInfo::Of<Unmarked>("Game.Message.Unmarked"));
    const TypeAliasTable table({&module});

    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.GetAlias<Hello>(), 1);
    EXPECT_EQ(table.GetAlias<Login>(), TypeAliasTable::CalculateAlias("Game.Message.Login"));
    // 0 is the answer for a type without an alias, which is why 0 cannot be registered as one.
    EXPECT_EQ(table.GetAlias<Unmarked>(), 0);

    const TypeInfo* hello = table.GetType(1);
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->Index(), std::type_index(typeid(Hello)));
    EXPECT_EQ(hello->FullName(), "Game.Message.Hello");
    EXPECT_EQ(hello->Namespace(), "Game.Message");
    EXPECT_EQ(hello->Name(), "Hello");
    // A number nobody registered names no type.
    EXPECT_EQ(table.GetType(2), nullptr);
    EXPECT_EQ(table.GetType(-1), nullptr);
}

TEST(TypeAliasTableTest, FilterAndResolverApply) {
    TypeModule module("Messages");
    module.Add(TypeInfo::Of<Hello>("Game.Message.Hello", TypeAliasAttribute{7}))
        .Add(TypeInfo::Of<Login>("Game.Message.Login", TypeAliasAttribute{}))
        .Add(TypeInfo::Of<Logout>("Game.Other.Logout", TypeAliasAttribute{}));
    // Counts the resolver's calls, to show that it is asked for the one type that passes the
    // filter and has a mark without a number.
    int resolved = 0;
    const TypeAliasTable table(
        {&module}, [](const TypeInfo& type) { return type.Namespace() == "Game.Message"; },
        [&resolved](const TypeInfo& type) {
            ++resolved;
            return static_cast<int32_t>(type.FullName().size()) * 1000;
        });

    EXPECT_EQ(table.GetAlias<Hello>(), 7);  // explicit marks never reach the resolver
    // "Game.Message.Login" has 18 characters, and the resolver returns the length times 1000.
    EXPECT_EQ(table.GetAlias<Login>(), 18000);
    EXPECT_EQ(table.GetAlias<Logout>(), 0);  // filtered out
    EXPECT_EQ(resolved, 1);
}

TEST(TypeAliasTableTest, DerivedTypesInheritTheMark) {
    // The base descriptions are named locals because the derived ones are given their address.
    const TypeInfo explicitBase = TypeInfo::Of<Explicit>("Game.Explicit", TypeAliasAttribute{40});
    const TypeInfo automaticBase = TypeInfo::Of<Automatic>("Game.Automatic", TypeAliasAttribute{});

    TypeModule automatic("Automatic");
    automatic.Add(automaticBase).Add(TypeInfo::Of<FromAutomatic>("Game.FromAutomatic", std::nullopt, &automaticBase));
    const TypeAliasTable table({&automatic});
    // An inherited mark without a number is worked out from the derived type's own full name, so
    // base and derived type can share a table.
    EXPECT_EQ(table.GetAlias<FromAutomatic>(), TypeAliasTable::CalculateAlias("Game.FromAutomatic"));

    TypeModule explicitOnes("Explicit");
    explicitOnes.Add(explicitBase).Add(TypeInfo::Of<FromExplicit>("Game.FromExplicit", std::nullopt, &explicitBase));
    // An inherited explicit number is taken over as it is. Both types then claim 40, so listing
    // them together fails the build.
    EXPECT_EQ(ErrorText<InvalidOperationError>([&] { TypeAliasTable{&explicitOnes}; }),
              "Alias conflict. Game.FromExplicit and Game.Explicit have same alias 40.");
}

TEST(TypeAliasTableTest, EveryBuildFailureIsRaisedAndLeavesNoTable) {
    TypeModule clash("Clash");
    clash.Add(TypeInfo::Of<Hello>("Game.Hello", TypeAliasAttribute{5}))
        .Add(TypeInfo::Of<Login>("Game.Login", TypeAliasAttribute{5}));
    // The message names the type being added first and the one already holding the number second,
    // so the order of the Add calls decides the text.
    EXPECT_EQ(ErrorText<InvalidOperationError>([&] { TypeAliasTable{&clash}; }),
              "Alias conflict. Game.Login and Game.Hello have same alias 5.");

    // The same type listed through two modules, or one module passed twice.
    TypeModule one("One");
    one.Add(TypeInfo::Of<Hello>("Game.Hello", TypeAliasAttribute{}));
    TypeModule other("Other");
    other.Add(TypeInfo::Of<Hello>("Game.Hello", TypeAliasAttribute{}));
    // The same full name gives the same computed alias, so a repeated type is reported as a
    // conflict with itself and not silently skipped.
    const std::string sameTwice = "Alias conflict. Game.Hello and Game.Hello have same alias " +
                                  std::to_string(TypeAliasTable::CalculateAlias("Game.Hello")) + ".";
    EXPECT_EQ(ErrorText<InvalidOperationError>([&] {
                  TypeAliasTable(std::initializer_list<const TypeModule*>{&one, &other});
              }),
              sameTwice);
    EXPECT_EQ(ErrorText<InvalidOperationError>([&] {
                  TypeAliasTable(std::initializer_list<const TypeModule*>{&one, &one});
              }),
              sameTwice);

    for (const int32_t bad : {0, -3}) {
        try {
            // The empty filter lets the type through to the resolver, whose result is
            // range-checked like a number passed to AddTypeAlias.
            TypeAliasTable({&one}, {}, [bad](const TypeInfo&) { return bad; });
            ADD_FAILURE() << "resolver result " << bad << " accepted";
        } catch (const ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.ParamName(), "alias");
        }
    }
}

TEST(TypeAliasTableTest, AddTypeAliasChecksItsArguments) {
    TypeAliasTable table;
    const TypeInfo hello = TypeInfo::Of<Hello>("Game.Hello");
    const TypeInfo login = TypeInfo::Of<Login>("Game.Login");

    // Caught by hand because the name of the rejected parameter is checked as well as the error
    // type.
    try {
        table.AddTypeAlias(nullptr, 3);
        ADD_FAILURE() << "null type accepted";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "type");
    }
    EXPECT_THROW(table.AddTypeAlias(&hello, 0), ArgumentOutOfRangeError);

    table.AddTypeAlias(&hello, 3);
    // A type registered twice and a number used twice raise different errors: the first breaks the
    // lookup by type, the second the lookup by number.
    EXPECT_THROW(table.AddTypeAlias(&hello, 4), DuplicateKeyError);
    EXPECT_THROW(table.AddTypeAlias(&login, 3), InvalidOperationError);
    // Succeeds only if the two refused calls left nothing behind: 4 was tried for hello, and login
    // was tried with 3.
    table.AddTypeAlias(&login, 4);

    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.GetType(3)->FullName(), "Game.Hello");
    EXPECT_EQ(table.GetAlias(login), 4);
}

}  // namespace
}  // namespace qel
