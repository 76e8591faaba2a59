/*
 * Runs the game's full load over a directory of test asset files and checks the order of requests,
 * the reports, the warnings and the post-load step. SetUp writes a minimal valid file for each
 * datum, a test then removes or overwrites the ones it is about, and Run builds a new provider and
 * loader and copies their results into the fixture. The loaded tables sit in static slots shared
 * by the whole process, so they are cleared before and after each test.
 */
#include "data/game_data_loader_async.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/asset_data_provider.h"
#include "data/asset_directory.h"
#include "data/emblem.h"
#include "data/fate_level.h"
#include "data/pellan_support/fate_level.h"
#include "data/status_effect.h"
#include "data/table_list.h"
#include "platform/task/frame_loop.h"

namespace qel {
namespace {

namespace Client = GameCommon::Data;
namespace Shared = Vrel::PellanSupport::GameCommon::Data;

void ClearGameTables() {
    for (const TableType* type : TableList::TableTypes()) type->StoreTable(nullptr);
}

class GameDataLoaderAsyncTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearGameTables();
        dir.Write("Tables/WordCheckList.json.txt", "[]");
        dir.Write("Tables/GameRule.json.txt", "{}");
        for (const TableType* type : TableList::TableTypes()) dir.WriteTable(type->DataName(), "[]");
        // Overwrites the empty table written by the loop. The check warns when there is no English
        // row, so without this even an untouched directory would give a warning.
        dir.WriteTable("LocalizationInfoTable",
                       R"([{"Id": 1, "Language": "English", "Name": "English", "KeyCode": "en"}])");
    }
    void TearDown() override { ClearGameTables(); }

    // Runs the game's load over the directory, recording the names asked for and the reports.
    bool Run() {
        // The asset loader, the provider and the game loader are declared in the order they depend
        // on each other, so the loader, whose callbacks refer to the provider, is destroyed first.
        platform::AssetLoader assets(platform::AssetLoader::Options{dir.root, dir.root / "cache", "", nullptr});
        AssetDataProvider provider(assets, dir.encryptor);
        GameDataLoaderAsync load;
        load.OnPreLoad = [&provider] { return provider.LoadPolicy(); };
        DataLoader::AsyncProvider serve = provider.AsProvider();
        load.SetOnLoadAsync([this, serve](std::string name, DataLoader::Completion done) {
            // Has to copy the name before the next line moves it away.
            asked.push_back(name);
            return serve(std::move(name), std::move(done));
        });
        load.SetOnError(
            [this](const std::string& name, const std::exception& e) { errors.push_back(name + ": " + e.what()); });
        // The captured this lives in the lambda object and not in the coroutine's frame; load
        // keeps that lambda until the task has finished.
        load.OnPostLoad = [this]() -> platform::Task<void> {
            postLoadRuns++;
            co_return;
        };
        auto task = load.LoadAsync(false);
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsDone(); }, 500));
        // Warnings are replaced by each run, but asked, errors, tables and postLoadRuns keep
        // growing, so a test that runs twice must clear those it compares.
        warnings = load.Warnings();
        for (const auto& [name, table] : load.DataTables()) tables.push_back(name);
        return task.Result();
    }

    platform::FrameLoop loop;
    // Declared after loop, so it is built from a live loop and is gone before the loop is
    // destroyed.
    platform::FrameLoop::Scope scope{loop};
    testing::AssetDirectory dir;
    std::vector<std::string> asked;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> tables;
    int postLoadRuns = 0;
};

TEST_F(GameDataLoaderAsyncTest, LoadsEveryDatumInTheGamesOrder) {
    EXPECT_TRUE(Run());
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const std::vector<std::string> expected{"WordCheckList",
                                            "GameRule",
                                            "GameRule",
                                            "RewardTable",
                                            "AchievementTable",
                                            "CharacterTable",
                                            "EmblemTable",
                                            "FateLevelTable",
                                            "ItemTable",
                                            "LocalizationInfoTable",
                                            "MonsterTable",
                                            "ScenarioTable",
                                            "SkillTable",
                                            "StageEventTable",
                                            "StageEventFlagTable",
                                            "StatusEffectTable",
                                            "ValueTable",
                                            "DifficultyTable",
                                            "DiscountPromotionTable",
                                            "FateLevelTable",
                                            "RewardedAdTable",
                                            "ShopProductTable"};
    EXPECT_EQ(asked, expected);
    // Of the 22 requests, 3 are for the word list and the rules, which leaves 19 tables.
    // FateLevelTable is read by both the client and the shared type, and the list is keyed by
    // name, so 18 remain.
    EXPECT_EQ(tables.size(), 18u) << "FateLevelTable is one entry";
    EXPECT_TRUE(Client::FateLevel::IsTableLoaded());
    EXPECT_TRUE(Shared::FateLevel::IsTableLoaded());
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(postLoadRuns, 1);
}

TEST_F(GameDataLoaderAsyncTest, AMissingTableEndsThePassButNotThePostLoadStep) {
    std::filesystem::remove(dir.root / "Tables/RewardTable.json.txt");
    EXPECT_FALSE(Run());
    EXPECT_EQ(asked.back(), "RewardTable");
    EXPECT_EQ(errors, (std::vector<std::string>{"RewardTable: LoadData('RewardTable') failed."}));
    // The post-load step runs after a failed pass too, so it cannot assume that the tables are
    // there.
    EXPECT_EQ(postLoadRuns, 1);
    EXPECT_TRUE(warnings.empty()) << "no check after a failed pass";
    // Walking a table that never loaded sees no rows.
    EXPECT_FALSE(Client::StatusEffect::IsTableLoaded());
    int rows = 0;
    // Table() can be used before a load: it gives something that can be walked and has no rows, so
    // callers need no check of their own.
    for (const auto& row : Client::StatusEffect::Table()->Values()) rows += row ? 1 : 0;
    EXPECT_EQ(rows, 0);
}

TEST_F(GameDataLoaderAsyncTest, AMissingOrBrokenRuleFailsThePass) {
    std::filesystem::remove(dir.root / "Tables/GameRule.json.txt");
    EXPECT_FALSE(Run());
    EXPECT_EQ(errors, (std::vector<std::string>{"GameRule: LoadData('GameRule') failed."}));
    EXPECT_EQ(asked, (std::vector<std::string>{"WordCheckList", "GameRule"}));

    errors.clear();
    asked.clear();
    // The rule file is still gone, but the word list is read first, so its parse error is the one
    // reported.
    dir.Write("Tables/WordCheckList.json.txt", "{not json");
    EXPECT_FALSE(Run());
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the parser's wording open.
    EXPECT_EQ(errors[0].rfind("WordCheckList: ", 0), 0u) << errors[0];
}

TEST_F(GameDataLoaderAsyncTest, TheCheckWarnsAboutDataThatWouldMisbehave) {
    dir.WriteTable("LocalizationInfoTable", R"([{"Id": 2, "Language": "Korean", "KeyCode": "ko"}])");
    dir.WriteTable("RewardTable", R"([{"Id": 9010801, "Name": "Fate"}])");
    // Monster 2 spells the name "fate" while the row says "Fate", so its alias finds nothing and
    // it draws two warnings. Monster 3 has no alias and draws one.
    dir.WriteTable("MonsterTable", R"([{"Id": 1, "Name": "Slime", "Reward": "Reward:9010801:Fate"},
                                       {"Id": 2, "Name": "Orc", "Reward": "Reward:9010801:fate"},
                                       {"Id": 3, "Name": "Bat"}])");
    dir.WriteTable("EmblemTable", R"([{"Id": 4, "MaxLevel": 1}])");
    dir.WriteTable("StatusEffectTable", R"([{"Id": 5, "StackDownTypes": []}])");
    // Warnings do not fail the pass.
    EXPECT_TRUE(Run());
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Unresolved aliases come first and are placed by array index, while the later lines use the
    // row's Id: [1] and monster 2 are the same row.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "MonsterTable[1].Reward: the alias 'Reward:9010801:fate' names no row.",
                            "MonsterTable: monster 2 has no reward.",
                            "MonsterTable: monster 3 has no reward.",
                            "EmblemTable: emblem 4 has no effects.",
                            "StatusEffectTable: status effect 5 has no stack-down types.",
                            "LocalizationInfoTable: there is no row for English.",
                        }));
}

}  // namespace
}  // namespace qel
