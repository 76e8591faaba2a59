/*
 * Runs the JSON loader and the JSON patch loader against real TemplateTable instances and checks
 * which rows come out, in what order and with which error text. LoadText builds a full loader from
 * a string, while the patch tests build a patch loader over a reference table. Most behaviour
 * depends on the delayed flag: with false a row is parsed during Load, with true its members are
 * parsed when the row is first read, so the same bad input fails at different moments.
 */
#include "data/template_table_json_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json_helper.h"
#include "data/template_table.h"
#include "data/template_table_json_patch_loader.h"
#include "data/test_records.h"

namespace qel {
namespace {

using testing::Nameless;
using testing::Plain;

using PlainTable = TemplateTable<int32_t, Plain>;

// The loader dies when this returns, so a row loaded with delayed set to true is built later, by
// TryGet or Item, without the loader object. A deferred row must not depend on it.
void LoadText(PlainTable& table, const std::string& text, bool delayed) {
    TemplateTableJsonLoader<int32_t, Plain> loader(text, JsonHelper::DeserializerSettings(), delayed);
    table.Load(loader);
}

std::vector<int32_t> Ids(const PlainTable& table) {
    std::vector<int32_t> ids;
    for (const auto& [id, row] : table) ids.push_back(id);
    return ids;
}

// Turns a std::exception into its message so a test can compare the text in one expression; a
// thrown object of another type passes through.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(TemplateTableJsonLoaderTest, LoadsRowsAtOnceAndDelayedAlike) {
    const std::string text = R"(// the plain rows
[
  {"Id": 3, "Name": "c", "Lines": ["a", "b"]},
  /* a block comment
     between rows */
  {"Id": 1, "Name": "a", "Hp": 9},
  // a line comment
  {"Id": 2, "Name": "b"}
])";
    for (const bool delayed : {false, true}) {
        PlainTable table;
        LoadText(table, text, delayed);
        EXPECT_EQ(Ids(table), (std::vector<int32_t>{3, 1, 2})) << delayed;
        EXPECT_EQ(table.Item(1)->Hp, 9);
        EXPECT_EQ(table.Item(2)->Hp, 5) << "absent members get their declared default";
        EXPECT_EQ(table.Item(3)->Lines, (std::vector<std::string>{"a", "b"}));
    }
    PlainTable empty;
    LoadText(empty, "[]", false);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(TemplateTableJsonLoaderTest, RowsWithoutIdsFailDifferentlyByMode) {
    const std::string text = "[\n  {\"Name\": \"x\"},\n\n  {\"Name\": \"y\"}\n]";
    PlainTable table;
    // Parsed at once, both rows keep the default Id 0, so the second one collides with the first.
    EXPECT_EQ(ErrorOf([&] { LoadText(table, text, false); }), "Duplicate:0");
    EXPECT_EQ(ErrorOf([&] { LoadText(table, text, true); }), "Id not found (Line:2)");
    EXPECT_EQ(ErrorOf([&] { LoadText(table, "[{\"Id\": 1},\n{\"Id\": 2},\n /* c */ {\"id\": 3}]", true); }),
              "Id not found (Line:3)")
        << "the member name is case-sensitive";
}

TEST(TemplateTableJsonLoaderTest, ARecordWithoutIdHasNoGetter) {
    TemplateTable<int32_t, Nameless> table;
    TemplateTableJsonLoader<int32_t, Nameless> loader("[]", JsonHelper::DeserializerSettings(), false);
    EXPECT_EQ(ErrorOf([&] { table.Load(loader); }), "Cannot get getter function.");
}

TEST(TemplateTableJsonLoaderTest, MalformedTextFailsAndKeepsThePreviousRows) {
    PlainTable table;
    LoadText(table, R"([{"Id": 1}])", false);
    // Two of these arrays start with a good row with Id 2 before the broken one. Row 2 must not
    // show up afterwards: a failed load leaves the old set whole.
    for (const char* text :
         {"null", "{}", "[1]", R"([{"Id": 2}, {"Id": "two"}])", R"([{"Id": 2, "Hp": "x"}])", "[{\"Id\": 2}", ""}) {
        EXPECT_THROW(LoadText(table, text, false), JsonSerializationError) << text;
        EXPECT_EQ(Ids(table), (std::vector<int32_t>{1})) << text;
    }
}

TEST(TemplateTableJsonLoaderTest, ADelayedRowFailsOnlyWhenRead) {
    PlainTable table;
    LoadText(table, R"([{"Id": 1, "Hp": "x"}, {"Id": 2}])", true);
    // Load succeeded although Hp is no number, because only the Id was needed so far.
    EXPECT_TRUE(table.ContainsKey(1));
    EXPECT_NE(table.TryGet(2), nullptr);
    EXPECT_THROW(table.TryGet(1), JsonSerializationError);
    EXPECT_THROW(table.TryGet(1), JsonSerializationError) << "the row stays deferred";
}

TEST(TemplateTableJsonLoaderTest, APatchChangesOnlyThePresentMembers) {
    const std::string patch = R"([{"Id": 2, "Name": "patched"}, {"Id": 5, "Name": "new"}])";
    for (const bool delayed : {false, true}) {
        // The reference is loaded afresh for each mode, since the patch writes into its row 2 and
        // would spoil a second pass.
        PlainTable reference;
        LoadText(reference, R"([{"Id": 1, "Name": "one"}, {"Id": 2, "Name": "two", "Hp": 7, "Note": "n"}])", false);
        const auto row2 = reference.Item(2);

        PlainTable patched;
        TemplateTableJsonPatchLoader<int32_t, Plain> loader(reference, platform::json::Parse(patch),
                                                            JsonHelper::DeserializerSettings(), delayed);
        patched.Load(loader);
        EXPECT_EQ(Ids(patched), (std::vector<int32_t>{2, 5}));
        // Compares pointers, not contents: both tables share one object.
        EXPECT_EQ(patched.Item(2), row2) << "the reference row itself is patched";
        EXPECT_EQ(row2->Name, "patched");
        EXPECT_EQ(row2->Hp, 7);
        EXPECT_EQ(row2->Note, "n");
        EXPECT_EQ(patched.Item(5)->Name, "new");
        // Id 5 has no reference row, so its absent Hp falls back to the declared default, whereas
        // row 2 keeps its 7.
        EXPECT_EQ(patched.Item(5)->Hp, 5);
    }
}

// Differs from the test above in that the reference row is itself unbuilt. The patch is then
// applied to a separate object, so the reference still reads "two".
TEST(TemplateTableJsonLoaderTest, ADelayedPatchOfADeferredReferenceRowPatchesACopy) {
    PlainTable reference;
    LoadText(reference, R"([{"Id": 2, "Name": "two", "Hp": 7}])", true);
    PlainTable patched;
    TemplateTableJsonPatchLoader<int32_t, Plain> loader(reference, platform::json::Parse(R"([{"Id": 2, "Name": "p"}])"),
                                                        JsonHelper::DeserializerSettings(), true);
    patched.Load(loader);
    EXPECT_EQ(patched.Item(2)->Name, "p");
    EXPECT_EQ(patched.Item(2)->Hp, 7);
    EXPECT_EQ(reference.Item(2)->Name, "two");
}

TEST(TemplateTableJsonLoaderTest, PatchElementsNeedAnId) {
    PlainTable reference;
    PlainTable patched;
    const std::string text = "[\n{\"Id\": 1},\n{\"Name\": \"x\"}]";
    TemplateTableJsonPatchLoader<int32_t, Plain> loader(reference, platform::json::Parse(text),
                                                        JsonHelper::DeserializerSettings(), false, text);
    EXPECT_EQ(ErrorOf([&] { patched.Load(loader); }), "Id not found (Line:3)");
}

}  // namespace
}  // namespace qel
