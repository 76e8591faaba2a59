/*
 * Tests aliases, texts made of a type name, an id and an identifier that point to a row of a
 * loaded table. The fixture resets the test tables around each test, and LoadBeasts fills the
 * beast table for the tests that need something to resolve against. An alias is tried first on its
 * own and then as the Keeper field of a Lair, where a value that resolves to no row leaves the
 * field empty and, unless it is an empty text or null, is noted in UnresolvedAliasLog.
 */
#include "data/i_aliasable_data.h"

#include <gtest/gtest.h>

#include <string>

#include "core/json_helper.h"
#include "data/table_type.h"
#include "data/test_records.h"
#include "data/unresolved_alias_log.h"

namespace qel {
namespace {

using testing::Beast;
using testing::Lair;

class AliasTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::ResetTestTables(); }
    void TearDown() override { testing::ResetTestTables(); }

    static void LoadBeasts() {
        const TableType& type = TableType::Of<Beast>();
        auto table = type.NewTable();
        type.LoadTableFromData(
            *table, std::string(R"([{"Id": 1010001, "Name": "Goblin"}, {"Id": 1010002, "Name": "Orc"}])"), false);
        // Beast::Table() reads the stored table, so the rows can be found only after this call.
        type.StoreTable(table);
    }
};

TEST_F(AliasTest, ResolvesOnlyAnExactAliasOfALoadedRow) {
    LoadBeasts();
    const auto goblin = Beast::Table()->Item(1010001);
    EXPECT_EQ(goblin->Identifier, "Goblin");
    ASSERT_TRUE(Beast::Alias::TryParse("Beast:1010001:Goblin"));
    EXPECT_EQ(Beast::Alias::TryParse("Beast:1010001:Goblin")->Value, goblin);
    // All three parts must match one row, case included, with nothing after them.
    // "Beast:1010002:Goblin" fails although both parts exist, because row 1010002 is Orc.
    for (const char* text : {"Beast:1010001:goblin", "Beast:1010001", "Beast:1010001:Goblin:x", "Beast:1010002:Goblin",
                             "Monster:1010001:Goblin", "Beast:x:Goblin", "Beast:1010009:Goblin", "", "::"}) {
        EXPECT_FALSE(Beast::Alias::TryParse(text)) << text;
    }
}

TEST_F(AliasTest, NothingResolvesBeforeTheTableLoads) {
    EXPECT_FALSE(Beast::Alias::TryParse("Beast:1010001:Goblin"));
    // The alias is resolved while the field is read, and a miss does not throw. A table with alias
    // fields therefore needs the table it points to loaded first.
    const auto lair = JsonHelper::DeserializeObject<Lair>(R"({"Id": 1, "Keeper": "Beast:1010001:Goblin"})");
    EXPECT_FALSE(lair.Keeper);
}

TEST_F(AliasTest, KeepsTheIdentifierOfLoadTimeAfterARename) {
    LoadBeasts();
    const auto goblin = Beast::Table()->Item(1010001);
    // Identifier was set at load time and does not follow Name, so aliases written before the
    // rename still resolve.
    goblin->Name = "고블린";
    const auto alias = goblin->MakeAlias();
    EXPECT_EQ(alias.ToString(), "Beast:1010001:Goblin");
    EXPECT_TRUE(Beast::Alias::TryParse("Beast:1010001:Goblin"));
    EXPECT_EQ(Beast::Alias().ToString(), "");
}

TEST_F(AliasTest, AliasFieldsReadAndWriteAsTexts) {
    LoadBeasts();
    // The log must be opened before the rows are read, since misses are noted during the read.
    UnresolvedAliasLog::Scope log;
    const auto rows = JsonHelper::DeserializeObject<std::vector<Lair>>(
        R"([{"Id": 1, "Keeper": "Beast:1010002:Orc"}, {"Id": 2, "Keeper": "Beast:1010002:orc"}, {"Id": 3, "Keeper": 7},
            {"Id": 4, "Keeper": ""}, {"Id": 5, "Keeper": null}, {"Id": 6}])");
    ASSERT_TRUE(rows[0].Keeper);
    EXPECT_EQ(rows[0].Keeper->Value, Beast::Table()->Item(1010002));
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(rows[i].Keeper) << i;
    EXPECT_EQ(JsonHelper::SerializeObject(rows[0]), R"({"Id":1,"Keeper":"Beast:1010002:Orc"})");

    // The two entries come from the misspelt "orc" and the number 7. The path counts rows from 0,
    // so [1] is the row with Id 2.
    ASSERT_EQ(log.Entries().size(), 2u) << "an empty text or null is no alias, not a broken one";
    EXPECT_EQ(log.Entries()[0].TypeName, "Beast");
    EXPECT_EQ(log.Entries()[0].Text, "Beast:1010002:orc");
    EXPECT_EQ(log.Entries()[0].Path, "[1].Keeper");
    EXPECT_EQ(log.Entries()[1].Text, "7");
}

TEST_F(AliasTest, AliasableRowsWriteMemberByMemberWithoutIdentifier) {
    LoadBeasts();
    const auto goblin = Beast::Table()->Item(1010001);
    EXPECT_EQ(JsonHelper::SerializeObject(*goblin), R"({"Id":1010001,"Name":"Goblin"})");
    JsonSerializer serializer(JsonHelper::SerializerSettings());
    try {
        // SerializeObject could write the row above because it goes member by member; the
        // converter's own WriteJson throws.
        AliasableDataJsonConverter<Beast>::Instance()->WriteJson(JsonTypeOf<Beast>(), goblin.get(), serializer);
        FAIL();
    } catch (const NotImplementedError& e) {
        EXPECT_NE(std::string(e.what()).find("AliasableDataJsonConverter"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace qel
