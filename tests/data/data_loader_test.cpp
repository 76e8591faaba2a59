/*
 * Runs whole DataLoader passes over scripted in-memory data and checks the order of requests, the
 * tables left installed and the errors reported. The fixture joins a frame loop, a provider that
 * answers from a map and an error log; MakeLoader hooks these to a loader, and Run steps the loop
 * until the load task is done. Loaded tables land in static slots on the record types, so the
 * fixture resets them before and after each test. The loader's callbacks hold pointers into the
 * fixture, which therefore has to outlive the loader.
 */
#include "data/data_loader.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/asset_directory.h"
#include "data/test_records.h"
#include "platform/task/frame_loop.h"

namespace qel {
namespace {

using testing::Beast;
using testing::Lair;
using testing::Nameless;
using testing::Plain;

class LoaderFor : public DataLoader {
  public:
    LoaderFor(std::vector<const TableType*> tables, std::vector<PartialTableType> partials,
              std::shared_ptr<ILoadableData> words, std::vector<std::shared_ptr<ILoadableData>> rules,
              std::shared_ptr<AotWorkaround> hook = nullptr)
        : DataLoader(std::move(tables), std::move(partials), std::move(words), std::move(rules), std::move(hook)) {}
};

// A loadable datum that keeps what it was given; the text "bad" makes its Load fail.
class KeptData : public ILoadableData {
  public:
    explicit KeptData(std::string name) : _name(std::move(name)) {}
    std::string_view Name() const override { return _name; }
    void Load(const std::any& data) override {
        // The pointer form of any_cast gives null for another type instead of throwing, so data
        // that isn't a string is recorded as "?".
        const auto* text = std::any_cast<std::string>(&data);
        // Throwing before the push_back leaves a failed datum out of loaded.
        if (text != nullptr && *text == "bad") throw FormatError("bad datum");
        loaded.push_back(text != nullptr ? *text : "?");
    }
    std::vector<std::string> loaded;

  private:
    std::string _name;
};

// Answers each name from a map (absent names with nothing), after a number of frames.
class ScriptedProvider {
  public:
    std::map<std::string, std::any> data;
    int delayFrames = 0;
    std::vector<std::string> asked;
    // Counts the Serve coroutines that got past done(). An exception escaping from done, or a
    // coroutine destroyed while suspended, would leave it behind asked.size().
    int ended = 0;

    DataLoader::AsyncProvider Async() {
        return
            [this](std::string name, DataLoader::Completion done) { return Serve(std::move(name), std::move(done)); };
    }
    DataLoader::Provider Blocking() {
        return [this](const std::string& name) {
            asked.push_back(name);
            const auto it = data.find(name);
            return it == data.end() ? std::any() : it->second;
        };
    }

  private:
    // Both parameters are taken by value so that they live in the coroutine frame; references
    // could dangle once the routine suspends for a frame.
    platform::Task<void> Serve(std::string name, DataLoader::Completion done) {
        // Recorded before the wait, so asked shows the order of the requests, including those that
        // end up with nothing.
        asked.push_back(name);
        for (int i = 0; i < delayFrames; ++i) co_await platform::NextFrame();
        const auto it = data.find(name);
        // An empty std::any is how a missing datum is told to the loader; an empty string or "[]"
        // would still count as data.
        done(it == data.end() ? std::any() : it->second);
        ++ended;
    }
};

struct ErrorLog {
    std::vector<std::pair<std::string, std::string>> calls;
    DataLoader::ErrorHandler Handler() {
        // Keeps the message as its own string, because the exception is only borrowed for the
        // length of the call.
        return [this](const std::string& name, const std::exception& e) { calls.emplace_back(name, e.what()); };
    }
};

class DataLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ResetTestTables();
        // Lair 7 names a beast that exists, while Lair 8 names beast 1, which does not. Row 8 is
        // at index 1 of its array, which is where the path "[1].Keeper" in the first test comes
        // from.
        provider.data = {
            {"WordCheckList", std::string("[]")},
            {"GameRule", std::string("{}")},
            {"BeastTable", std::string(R"([{"Id": 1010001, "Name": "Goblin"}])")},
            {"LairTable",
             std::string(R"([{"Id": 7, "Keeper": "Beast:1010001:Goblin"}, {"Id": 8, "Keeper": "Beast:1:X"}])")},
            {"PlainTable", std::string(R"([{"Id": 1, "Name": "one", "Hp": 3}])")},
        };
    }
    void TearDown() override { testing::ResetTestTables(); }

    // Loaders made in one test share words and rules, so what those objects have loaded adds up
    // over several passes.
    std::unique_ptr<LoaderFor> MakeLoader(std::vector<const TableType*> tables,
                                          std::vector<DataLoader::PartialTableType> partials = {}) {
        auto loader = std::make_unique<LoaderFor>(std::move(tables), std::move(partials), words, rules);
        loader->OnLoadAsync = provider.Async();
        loader->OnLoad = provider.Blocking();
        loader->OnError = errors.Handler();
        return loader;
    }

    bool Run(DataLoader& loader) {
        // Declared before the task so that it is destroyed after it, which keeps the loop in place
        // for as long as the coroutine exists.
        platform::FrameLoop::Scope scope(loop);
        auto task = loader.LoadAsyncPerFrame(false);
        // The limit turns a load that never finishes into a failed expectation instead of a hang.
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsDone(); }, 200));
        return task.Result();
    }

    platform::FrameLoop loop;
    ScriptedProvider provider;
    ErrorLog errors;
    std::shared_ptr<KeptData> words = std::make_shared<KeptData>("WordCheckList");
    // Two separate rules share one data name, which is why "GameRule" is asked for twice in a full
    // pass.
    std::vector<std::shared_ptr<ILoadableData>> rules{std::make_shared<KeptData>("GameRule"),
                                                      std::make_shared<KeptData>("GameRule")};
};

TEST_F(DataLoaderTest, APassAsksForEveryDatumInOrderAndInstallsTheTables) {
    // Makes each request suspend, so the pass has to wait for an answer before it can ask for the
    // next datum.
    provider.delayFrames = 2;
    auto loader = MakeLoader({&TableType::Of<Beast>(), &TableType::Of<Lair>(), &TableType::Of<Plain>()});
    EXPECT_TRUE(Run(*loader));
    EXPECT_EQ(provider.asked, (std::vector<std::string>{"WordCheckList", "GameRule", "GameRule", "BeastTable",
                                                        "LairTable", "PlainTable"}));
    EXPECT_TRUE(errors.calls.empty());
    // A successful pass clears the name; after a failed one it still holds the datum that failed.
    EXPECT_EQ(loader->LastDataName(), "");
    EXPECT_EQ(words->loaded, (std::vector<std::string>{"[]"}));

    std::vector<std::string> names;
    for (const auto& [name, table] : loader->DataTables()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"BeastTable", "LairTable", "PlainTable"}));
    // Compares pointers: the loader's own list and the static slot must hold the same table
    // object, not two equal ones.
    EXPECT_EQ(loader->DataTables().At("PlainTable"), std::static_pointer_cast<ITemplateTable<int32_t>>(Plain::Table()));

    ASSERT_TRUE(Lair::Table()->Item(7)->Keeper) << "the alias resolves against the table loaded before";
    // The alias points at the very row held by BeastTable, so this depends on Beast being listed
    // before Lair.
    EXPECT_EQ(Lair::Table()->Item(7)->Keeper->Value, Beast::Table()->Item(1010001));
    ASSERT_EQ(loader->UnresolvedAliases().size(), 1u);
    EXPECT_EQ(loader->UnresolvedAliases()[0].DataName, "LairTable");
    EXPECT_EQ(loader->UnresolvedAliases()[0].Alias.Path, "[1].Keeper");
}

TEST_F(DataLoaderTest, AMissingDatumEndsThePassWithOneReport) {
    struct Case {
        std::string missing;
        std::vector<std::string> asked;
    };
    for (const Case& c : {
             Case{"LairTable", {"WordCheckList", "GameRule", "GameRule", "BeastTable", "LairTable"}},
             Case{"GameRule", {"WordCheckList", "GameRule"}},
             Case{"WordCheckList", {"WordCheckList"}},
         }) {
        // Called by hand because the cases share one fixture: it puts back the datum erased by the
        // previous case and empties the table slots. It leaves the error log and the asked names
        // alone, so those are cleared separately.
        SetUp();
        errors.calls.clear();
        provider.asked.clear();
        // A table from before the pass, so that an untouched slot can be told from one that was
        // emptied. PlainTable comes last and none of the cases gets that far.
        const auto earlierPlain = std::make_shared<Plain::Dictionary>();
        Plain::SetTable(earlierPlain);
        provider.data.erase(c.missing);
        auto loader = MakeLoader({&TableType::Of<Beast>(), &TableType::Of<Lair>(), &TableType::Of<Plain>()});
        EXPECT_FALSE(Run(*loader));
        EXPECT_EQ(provider.asked, c.asked) << c.missing;
        ASSERT_EQ(errors.calls.size(), 1u) << c.missing;
        EXPECT_EQ(errors.calls[0].first, c.missing);
        EXPECT_EQ(errors.calls[0].second, "LoadData('" + c.missing + "') failed.");
        EXPECT_EQ(loader->LastDataName(), c.missing);
        EXPECT_EQ(Plain::Table(), earlierPlain) << "a table never reached keeps its slot";
        // Only the LairTable case gets past BeastTable. The other two fail before the first table,
        // so nothing is installed and the count is 0.
        EXPECT_EQ(Beast::IsTableLoaded(), c.missing == "LairTable") << "tables before the failure stay installed";
        EXPECT_EQ(loader->DataTables().Count(), c.missing == "LairTable" ? 1 : 0);
    }
}

TEST_F(DataLoaderTest, ABrokenTableOrDatumIsReportedUnderItsName) {
    // The second row repeats Id 7, so the fetch succeeds and the failure comes from building the
    // table.
    provider.data["LairTable"] = std::string(R"([{"Id": 7}, {"Id": 7}])");
    auto loader = MakeLoader({&TableType::Of<Beast>(), &TableType::Of<Lair>(), &TableType::Of<Plain>()});
    EXPECT_FALSE(Run(*loader));
    ASSERT_EQ(errors.calls.size(), 1u);
    EXPECT_EQ(errors.calls[0], (std::pair<std::string, std::string>{"LairTable", "Duplicate:7"}));
    EXPECT_FALSE(Lair::IsTableLoaded());
    EXPECT_EQ(loader->DataTables().Count(), 1);
    // Five requests were made: the word list, two rules, BeastTable and LairTable. Since ended is
    // raised after done() returns, the count also shows that the duplicate key did not throw
    // through the provider.
    EXPECT_EQ(provider.ended, 5) << "the provider's routine ran to its end before the pass stopped";

    errors.calls.clear();
    provider.data["GameRule"] = std::string("bad");
    // With no tables listed, the pass consists of the word list and the rules. The first rule
    // throws and ends it, so there is one report although both rules would get the same text.
    EXPECT_FALSE(Run(*MakeLoader({})));
    ASSERT_EQ(errors.calls.size(), 1u);
    EXPECT_EQ(errors.calls[0], (std::pair<std::string, std::string>{"GameRule", "bad datum"}));
}

TEST_F(DataLoaderTest, ATypeWithoutASlotFailsBeforeItsFetch) {
    auto loader = MakeLoader({&TableType::Of<Nameless>(), &TableType::Of<Plain>()});
    EXPECT_FALSE(Run(*loader));
    ASSERT_EQ(errors.calls.size(), 1u);
    // Nameless has no request of its own yet, so the report carries the name of the last datum
    // asked for, here the second rule.
    EXPECT_EQ(errors.calls[0].first, "GameRule");
    EXPECT_EQ(errors.calls[0].second, "Nameless.Table is not found");

    errors.calls.clear();
    provider.asked.clear();
    EXPECT_FALSE(loader->Load(false));
    EXPECT_EQ(provider.asked, (std::vector<std::string>{"GameRule", "GameRule", "WordCheckList"}))
        << "the blocking pass reads the rules before the word list";
    ASSERT_EQ(errors.calls.size(), 1u);
    // The same failure now goes under the word list, because that is the last request of the
    // blocking order.
    EXPECT_EQ(errors.calls[0].first, "WordCheckList");
}

TEST_F(DataLoaderTest, EmptyAndUnusableDataInstallEmptyTables) {
    provider.data["PlainTable"] = std::string("[]");
    // An int is data of an unusable type, not missing data: the table is installed with no rows
    // and the pass goes on.
    provider.data["BeastTable"] = 42;
    auto loader = MakeLoader({&TableType::Of<Beast>(), &TableType::Of<Plain>()});
    EXPECT_TRUE(Run(*loader));
    EXPECT_TRUE(Plain::IsTableLoaded());
    EXPECT_EQ(Plain::Table()->Count(), 0);
    EXPECT_TRUE(Beast::IsTableLoaded());
    EXPECT_EQ(Beast::Table()->Count(), 0);
}

TEST_F(DataLoaderTest, ASecondPassReplacesEveryTable) {
    auto loader = MakeLoader({&TableType::Of<Plain>()});
    EXPECT_TRUE(Run(*loader));
    // Holding the old table keeps it alive, so the new one cannot be given the same address and
    // the comparison below means something.
    const auto first = Plain::Table();
    provider.data["PlainTable"] = std::string(R"([{"Id": 2}])");
    EXPECT_TRUE(Run(*loader));
    EXPECT_NE(Plain::Table(), first);
    EXPECT_FALSE(Plain::Table()->ContainsKey(1));
    // The new table replaces the entry under its name instead of adding a second one.
    EXPECT_EQ(loader->DataTables().Count(), 1);
}

TEST_F(DataLoaderTest, WithoutAProviderEveryDatumIsMissing) {
    auto loader = MakeLoader({&TableType::Of<Plain>()});
    // The blocking provider set by MakeLoader stays in place, so this also shows that the
    // per-frame pass does not fall back on it.
    loader->OnLoadAsync = nullptr;
    EXPECT_FALSE(Run(*loader));
    ASSERT_EQ(errors.calls.size(), 1u);
    EXPECT_EQ(errors.calls[0].first, "WordCheckList");
}

TEST_F(DataLoaderTest, PartialTablesCopyOnlyTheirMarkedFields) {
    provider.data["PlainTable_En"] = std::string(R"([{"Id": 1, "Name": "x", "Hp": 99}])");
    // Lair has a partial table but isn't among the full tables, so "LairTable_En" must never be
    // asked for.
    auto loader =
        MakeLoader({&TableType::Of<Plain>()}, {{&TableType::Of<Plain>(), "En"}, {&TableType::Of<Lair>(), "En"}});
    EXPECT_TRUE(Run(*loader));
    EXPECT_EQ(provider.asked.back(), "PlainTable_En") << "a partial table of an unloaded table is skipped";
    EXPECT_EQ(Plain::Table()->Item(1)->Hp, 99);
    // The partial row says "x", but Name isn't a marked field, so the value from the full table
    // stays.
    EXPECT_EQ(Plain::Table()->Item(1)->Name, "one");

    // Id 4 is not in the full table, which holds only row 1. A partial row can change an existing
    // row but not add one, so the pass fails under the partial table's name.
    provider.data["PlainTable_En"] = std::string(R"([{"Id": 4, "Hp": 1}])");
    EXPECT_FALSE(Run(*loader));
    ASSERT_EQ(errors.calls.size(), 1u);
    EXPECT_EQ(errors.calls[0], (std::pair<std::string, std::string>{"PlainTable_En", "Key: 4"}));
}

TEST_F(DataLoaderTest, ThePreLoadHookRunsFirst) {
    auto hook = std::make_shared<AotWorkaround>();
    std::vector<std::string> seen;
    AotWorkaround::Token token = 0;
    // The callback captures token by reference because its value is known only once this call has
    // returned. It removes itself while it is being run, which the hook has to allow.
    token = hook->AddOnTryAotWorkaround([&] {
        seen.push_back("hook:" + std::to_string(provider.asked.size()));
        hook->RemoveOnTryAotWorkaround(token);
    });
    LoaderFor loader({}, {}, words, rules, hook);
    loader.OnLoadAsync = provider.Async();
    platform::FrameLoop::Scope scope(loop);
    for (int pass = 0; pass < 2; ++pass) {
        auto task = loader.LoadAsyncPerFrame(false);
        ASSERT_TRUE(loop.RunUntil([&] { return task.IsDone(); }, 50));
    }
    // "hook:0" means that nothing had been asked for yet. Had the callback stayed registered, the
    // second pass would have added "hook:3", after the word list and two rules of the first.
    EXPECT_EQ(seen, (std::vector<std::string>{"hook:0"}));
}

TEST_F(DataLoaderTest, ReadsEncryptedFilesForBlockingProviders) {
    class Reverse : public IEncryptor {
      public:
        std::optional<std::string> Encrypt(const std::optional<std::string>& text) const override { return text; }
        std::optional<std::string> Decrypt(const std::optional<std::string>& text) const override {
            return text ? std::optional<std::string>(std::string(text->rbegin(), text->rend())) : std::nullopt;
        }
    };
    testing::AssetDirectory assets;
    const auto dir = assets.root;
    // The JSON text written backwards. Reverse turns it round again, so the expected result can
    // only come from a file that went through Decrypt.
    assets.WriteRaw("PlainTable.json.txt", "]}1:\"dI\"{[");
    Reverse reverse;
    EXPECT_EQ(DataLoader::LoadEncrpytedJsonFile(dir, "PlainTable", reverse), R"([{"Id":1}])");
    EXPECT_EQ(DataLoader::LoadEncrpytedJsonFile(dir, "Missing", reverse), std::nullopt);
    EXPECT_EQ(DataLoader::LoadEncrpytedJsonFile(dir / "sub", "../PlainTable", reverse), std::nullopt);
}

}  // namespace
}  // namespace qel
