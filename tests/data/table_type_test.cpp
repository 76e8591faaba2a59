/*
 * Checks the runtime descriptions of record types: TableType names, creates, loads and stores the
 * table of a record, and RecordType reaches its text members by name. A table made by NewTable and
 * filled by LoadTableFromData stays private to the caller until StoreTable puts it in the record's
 * static slot. Partial tables are then applied on top of rows that already exist. Since the slots
 * are shared by all tests, the fixture resets them around each one.
 */
#include "data/table_type.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/packed_table_builder.h"
#include "data/table_registry.h"
#include "data/test_records.h"
#include "support/bson_builder.h"

namespace qel {
namespace {

using testing::Beast;
using testing::Nameless;
using testing::Plain;

class TableTypeTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::ResetTestTables(); }
    // Resetting afterwards as well keeps a stored table from leaking into tests that don't use
    // this fixture.
    void TearDown() override { testing::ResetTestTables(); }

    // Returns a filled table without storing it, so Plain's slot stays empty until a test calls
    // StoreTable. Row 2 leaves Hp out.
    static std::shared_ptr<ITemplateTable<int32_t>> LoadedPlain() {
        const TableType& type = TableType::Of<Plain>();
        auto table = type.NewTable();
        type.LoadTableFromData(*table, std::string(R"([{"Id": 1, "Name": "one", "Hp": 3}, {"Id": 2, "Name": "two"}])"),
                               false);
        return table;
    }
};

TEST_F(TableTypeTest, NamesComeFromTheDeclaration) {
    const TableType& type = TableType::Of<Plain>();
    EXPECT_EQ(type.Name(), "Plain");
    EXPECT_EQ(type.Record().FullName(), "Test.Plain");
    EXPECT_EQ(type.DataName(), "PlainTable");
    EXPECT_EQ(type.PartialDataName("En"), "PlainTable_En");
    // These compare addresses: each registry lookup must return the very object that Of gave, not
    // an equal copy.
    EXPECT_EQ(TableRegistry::FindByDataName("PlainTable"), &type);
    EXPECT_EQ(TableRegistry::FindByName("Plain"), &type);
    EXPECT_EQ(TableRegistry::Find(typeid(Plain)), &type);
    EXPECT_EQ(LoadedPlain()->ValueType().Name(), "Plain");
}

TEST_F(TableTypeTest, StoringInstallsTheTableInItsSlot) {
    const TableType& type = TableType::Of<Plain>();
    EXPECT_FALSE(type.IsTableLoaded());
    EXPECT_EQ(type.CurrentTable()->Count(), 0) << "an unloaded table reads as empty";
    const auto table = LoadedPlain();
    type.StoreTable(table);
    EXPECT_TRUE(Plain::IsTableLoaded());
    EXPECT_EQ(Plain::Table()->Item(1)->Hp, 3);
    // The slot shares ownership of the same table, so later changes through either pointer are
    // seen by both.
    EXPECT_EQ(type.CurrentTable(), table);
    // A slot accepts only tables of its own record type.
    EXPECT_THROW(type.StoreTable(TableType::Of<Beast>().NewTable()), InvalidCastError);
}

TEST_F(TableTypeTest, ATypeWithoutASlotRefusesEveryTableOperation) {
    const TableType& type = TableType::Of<Nameless>();
    EXPECT_FALSE(type.HasTableSlot());
    try {
        type.NewTable();
        // FAIL() records a failure and returns from the test without throwing, so the catch below
        // can't swallow it.
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Nameless.Table is not found");
    }
}

TEST_F(TableTypeTest, TextFieldsAreTheDeclaredTextMembers) {
    const RecordType& record = RecordType::Of<Plain>();
    std::vector<std::string> names;
    for (const auto& field : record.TextFields()) names.emplace_back(field.Name);
    // The order is compared too. Hp is left out because it holds a number, and the lookup further
    // down is case-sensitive.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Lines", "Note"}));
    EXPECT_EQ(record.FindTextField("Hp"), nullptr);
    EXPECT_EQ(record.FindTextField("name"), nullptr);
    EXPECT_EQ(RecordType::Of<Beast>().FindTextField("Identifier"), nullptr) << "not a declared member";

    const auto table = LoadedPlain();
    const auto row = table->TryGetValue(1);
    record.FindTextField("Name")->SetText(row.get(), "Blade");
    record.FindTextField("Note")->SetText(row.get(), "a note");
    const TextField* lines = record.FindTextField("Lines");
    ASSERT_EQ(lines->FieldKind, TextField::Kind::TextArray);
    lines->SetTexts(row.get(), {"a", "b"});
    // The row comes back without its concrete type; the cast is valid because the table was made
    // by Plain's own TableType.
    const auto& plain = *static_cast<const Plain*>(row.get());
    EXPECT_EQ(plain.Name, "Blade");
    EXPECT_EQ(plain.Note, "a note");
    EXPECT_EQ(plain.Lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(record.FindTextField("Name")->GetText(row.get()), "Blade");
}

TEST_F(TableTypeTest, PartialTablesReadEveryKindOfDatum) {
    const TableType& type = TableType::Of<Plain>();
    const auto table = LoadedPlain();
    // The same partial row in three forms: JSON text, parsed JSON and packed binary, where the id
    // 2 stands in the index and not in the document.
    const std::vector<std::any> data{
        std::string(R"([{"Id": 2, "Name": "x", "Hp": 40}])"),
        platform::json::Parse(R"([{"Id": 2, "Name": "x", "Hp": 40}])"),
        testing::PackedTable({{2, BsonBuilder().String("Name", "x").Int32("Hp", 40).Bytes()}}),
    };
    for (const auto& datum : data) {
        auto typed = std::dynamic_pointer_cast<Plain::Dictionary>(table);
        // Puts Hp back to 5 so that each form has to write the 40 itself; otherwise the second and
        // third pass would succeed on the first one's result.
        typed->Item(2)->Hp = 5;
        type.UpdatePartialTableFromData(*table, datum, "En", false);
        EXPECT_EQ(typed->Item(2)->Hp, 40);
        EXPECT_EQ(typed->Item(2)->Name, "two") << "Name belongs to the partial table Ko";
    }
    try {
        type.UpdatePartialTableFromData(*table, std::any(3.5), "En", false);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Illegal data type: double");
    }
    // A partial table may only change existing rows. Id 9 isn't in the table, so the update fails
    // instead of adding it.
    EXPECT_THROW(type.UpdatePartialTableFromData(*table, std::string(R"([{"Id": 9}])"), "En", false), KeyNotFoundError);
}

}  // namespace
}  // namespace qel
