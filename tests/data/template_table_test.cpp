/*
 * Checks the table's own rules with a hand-written loader in place of a JSON one: load order,
 * replacement as a whole, deferred building, ghost rows and iteration across a reload. ListLoader
 * pushes its entries into the sink that Load receives, either as finished rows or as builders, and
 * the tests then read the table back. Builder runs are counted in locals captured by reference,
 * which must outlive every read of the table.
 */
#include "data/template_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"

namespace qel {
namespace {

struct Row {
    int32_t Id = 0;
    std::string Name;
};

using Table = TemplateTable<int32_t, Row>;
using LoadData = TemplateTableLoadData<int32_t, Row>;

// Hands over the rows it is given; a builder counts its runs.
class ListLoader : public ITemplateTableLoader<int32_t, Row> {
  public:
    // A builder wins over a row when both are set. With neither, a null row is handed over, which
    // the table rejects as "Empty:<id>".
    struct Entry {
        int32_t id;
        std::shared_ptr<Row> row;
        LoadData::Builder builder;
    };
    explicit ListLoader(std::vector<Entry> entries) : _entries(std::move(entries)) {}

    void Load(const Sink& sink) override {
        for (auto& entry : _entries) {
            if (entry.builder) {
                sink(entry.id, LoadData(entry.builder));
            } else {
                sink(entry.id, LoadData(entry.row));
            }
            // Reached only when the sink returns, so an entry the sink rejects by throwing is not
            // counted and the ones after it are never offered.
            ++pulled;
        }
    }
    int pulled = 0;

  private:
    std::vector<Entry> _entries;
};

std::shared_ptr<Row> MakeRow(int32_t id, std::string name = "") {
    return std::make_shared<Row>(Row{id, std::move(name)});
}

void LoadRows(Table& table, std::vector<int32_t> ids) {
    std::vector<ListLoader::Entry> entries;
    for (int32_t id : ids) entries.push_back({id, MakeRow(id), {}});
    ListLoader loader(std::move(entries));
    table.Load(loader);
}

std::vector<int32_t> Ids(const Table& table) {
    std::vector<int32_t> ids;
    for (const auto& [id, row] : table) ids.push_back(id);
    return ids;
}

TEST(TemplateTableTest, AnEmptyLoadReadsAsEmpty) {
    Table table;
    LoadRows(table, {});
    EXPECT_EQ(table.TryGet(5), nullptr);
    EXPECT_FALSE(table.ContainsKey(5));
    EXPECT_EQ(table.Count(), 0);
    EXPECT_TRUE(Ids(table).empty());
    try {
        (void)table.Item(5);
        FAIL();
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Key: 5");
    }
}

TEST(TemplateTableTest, RowsWalkInLoadOrder) {
    Table table;
    LoadRows(table, {30, 10, 20});
    EXPECT_EQ(Ids(table), (std::vector<int32_t>{30, 10, 20}));
    std::vector<int32_t> values;
    for (const auto& row : table.Values()) values.push_back(row->Id);
    EXPECT_EQ(values, (std::vector<int32_t>{30, 10, 20}));
    EXPECT_EQ(table.TryGet(10), table.Item(10));
}

TEST(TemplateTableTest, FailedLoadsKeepThePreviousRows) {
    struct Case {
        std::vector<int32_t> ids;
        std::string message;
    };
    // The first case fails on its third row, after 1 and 2 were accepted; neither may appear in
    // the table afterwards.
    for (const Case& c : {Case{{1, 2, 1}, "Duplicate:1"}, Case{{-7, -7}, "Duplicate:-7"}}) {
        Table table;
        LoadRows(table, {8, 9});
        // Kept to show that the old row object itself survives, not just an equal one under the
        // same id.
        const auto before = table.TryGet(8);
        try {
            LoadRows(table, c.ids);
            FAIL() << c.message;
        } catch (const InvalidOperationError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(Ids(table), (std::vector<int32_t>{8, 9}));
        EXPECT_EQ(table.TryGet(8), before);
    }

    Table table;
    LoadRows(table, {8});
    ListLoader empty({{4, nullptr, {}}});
    EXPECT_THROW(table.Load(empty), InvalidOperationError);
    // The loader keeps its entries after a failed load, so the same one can be loaded again to
    // read the message.
    try {
        table.Load(empty);
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Empty:4");
    }
    EXPECT_TRUE(table.ContainsKey(8));
}

TEST(TemplateTableTest, ADuplicateStopsTheWalkOfTheLoader) {
    Table table;
    ListLoader loader({{1, MakeRow(1), {}}, {1, MakeRow(1), {}}, {2, MakeRow(2), {}}});
    EXPECT_THROW(table.Load(loader), InvalidOperationError);
    // The first entry was accepted; the second threw before it was counted, and id 2 was never
    // reached.
    EXPECT_EQ(loader.pulled, 1);
}

TEST(TemplateTableTest, ASecondLoadReplacesEveryRow) {
    Table table;
    LoadRows(table, {1, 2});
    LoadRows(table, {3, 4});
    EXPECT_EQ(Ids(table), (std::vector<int32_t>{3, 4}));
    EXPECT_FALSE(table.ContainsKey(1));
}

TEST(TemplateTableTest, ADeferredRowIsBuiltOnceAndGettersBuildAfresh) {
    int runs = 0;
    Table table;
    ListLoader loader({{7, nullptr, [&runs](int32_t id) {
                            ++runs;
                            return MakeRow(id, "built");
                        }}});
    table.Load(loader);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(table.ContainsKey(7));
    // Looking up a key does not build its row.
    EXPECT_EQ(runs, 0);

    // While the row is unbuilt, each call of the getter runs the builder and stores nothing: two
    // calls, two runs. Both results are held, so unequal pointers really mean two objects.
    auto getter = table.TryGetFunc(7);
    ASSERT_TRUE(getter);
    const auto first = getter();
    const auto second = getter();
    EXPECT_EQ(runs, 2);
    EXPECT_NE(first, second);

    // The first TryGet is the third run, and its result is stored. The second TryGet returns that
    // same object, so the count stays at 3.
    const auto row = table.TryGet(7);
    EXPECT_EQ(table.TryGet(7), row);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(row->Name, "built");
    // Built now: the getter hands out the stored row.
    EXPECT_EQ(table.TryGetFunc(7)(), row);
    EXPECT_FALSE(table.TryGetFunc(8));
}

TEST(TemplateTableTest, AFailingBuilderIsRetriedAndANullOneReadsAsMissing) {
    int runs = 0;
    Table table;
    ListLoader loader({{1, nullptr,
                        [&runs](int32_t id) -> std::shared_ptr<Row> {
                            // Only the first run throws. The failure is not remembered, so the
                            // next TryGet runs the builder again and succeeds, making two runs.
                            if (++runs == 1) throw FormatError("bad row");
                            return MakeRow(id);
                        }},
                       {2, nullptr, [](int32_t) { return std::shared_ptr<Row>(); }}});
    table.Load(loader);
    EXPECT_THROW(table.TryGet(1), FormatError);
    EXPECT_NE(table.TryGet(1), nullptr);
    EXPECT_EQ(runs, 2);

    // The key is present because the loader delivered it, yet the row reads as null. Code that
    // checks ContainsKey must still expect null from TryGet, and Item throws.
    EXPECT_TRUE(table.ContainsKey(2));
    EXPECT_EQ(table.TryGet(2), nullptr);
    try {
        (void)table.Item(2);
        FAIL();
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Key: 2");
    }
}

TEST(TemplateTableTest, GhostRowsLiveUntilTheNextLoad) {
    Table table;
    LoadRows(table, {1});
    int made = 0;
    table.GhostValueFactory = [&made](int32_t id) {
        ++made;
        return MakeRow(id, "ghost");
    };
    // Item falls back to the factory for an unknown key and keeps what it made, so the second call
    // returns the same object. ContainsKey and TryGet still treat 9 as missing.
    const auto ghost = table.Item(9);
    EXPECT_EQ(table.Item(9), ghost);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(table.ContainsKey(9));
    EXPECT_EQ(table.TryGet(9), nullptr);

    LoadRows(table, {1});
    // The old ghost is still held here, so a new row cannot reuse its address and the comparison
    // is reliable.
    EXPECT_NE(table.Item(9), ghost);
    EXPECT_EQ(made, 2);
}

TEST(TemplateTableTest, AWalkStartedBeforeAReloadKeepsItsRows) {
    Table table;
    LoadRows(table, {1, 2, 3});
    std::vector<int32_t> seen;
    // Both iterators come from before the reload and so belong to the same row set. Row 1 is read
    // before the reload, 2 and 3 after it, while a new walk sees only 7.
    auto it = table.begin();
    const auto end = table.end();
    seen.push_back((*it).first);
    LoadRows(table, {7});
    for (++it; it != end; ++it) seen.push_back((*it).first);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Ids(table), (std::vector<int32_t>{7}));
}

}  // namespace
}  // namespace qel
