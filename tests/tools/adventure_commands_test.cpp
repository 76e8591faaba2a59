/*
 * Runs qel-tool on a saved adventure and on adventure walks and checks its exit status and text.
 * The save test writes encrypted settings through the game's own SavedAdventure, then lets the
 * tool decode them from the scratch directory. The walk test needs packed content in the build
 * tree and is skipped without it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "adventure/saved_adventure.h"
#include "platform/settings/stored_settings.h"
#include "tool_run.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

using testing::RunTool;
using Output = testing::ToolOutput;

class AdventureCommandsTest : public testing::ToolTest {};

TEST_F(AdventureCommandsTest, SaveDecodePrintsTheRunOfEachEndPointUnderItsTag) {
    {
        // The block ends the life of the settings object before the tool opens the file. The key
        // is made from the tag T, so the decoding below works with --tag T and fails with U.
        platform::StoredSettings settings(directory);
        const Vrel::Game::SavedAdventure saved(settings, "dev",
                                               Vrel::Game::SavedAdventure::MakeContextEncryptorKey(std::string("T")));
        settings.SetString(saved.GameContextKey(), *saved.ContextEncryptor().Encrypt(std::string(R"({"AdventureContext":{"Act":2}})")));
        settings.SetString(saved.RewardContextMapKey(), *saved.ContextEncryptor().Encrypt(std::string(R"({"0":"p;c"})")));
        ASSERT_TRUE(settings.Save());
    }
    const std::string file = (directory / "settings.json").string();
    const Output decoded = RunTool("save decode --tag T " + file);
    EXPECT_EQ(decoded.status, 0) << decoded.text;
    EXPECT_NE(decoded.text.find("# end point dev"), std::string::npos) << decoded.text;
    EXPECT_NE(decoded.text.find("\"Act\": 2"), std::string::npos) << decoded.text;
    EXPECT_NE(decoded.text.find("\"0\": \"p;c\""), std::string::npos) << decoded.text;

    // A readable file under the wrong tag gives status 1, while a file that is missing gives 2.
    const Output wrongTag = RunTool("save decode --tag U " + file);
    EXPECT_EQ(wrongTag.status, 1);
    EXPECT_NE(wrongTag.text.find("does not decrypt"), std::string::npos) << wrongTag.text;
    EXPECT_EQ(RunTool("save decode " + (directory / "missing.json").string()).status, 2);
}

TEST_F(AdventureCommandsTest, AdventureWalkHandsOutEachActAndEndsTheRunTheSameWayForASeed) {
    const std::string assets = std::string(QEL_BINARY_DIR) + "/assets";
    if (!fs::exists(fs::path(assets) / ".qel-assets")) GTEST_SKIP() << "no packed content";
    const Output first = RunTool("adventure walk --seed 11 --assets " + assets);
    ASSERT_EQ(first.status, 0) << first.text;
    EXPECT_NE(first.text.find("act 3"), std::string::npos) << first.text;
    EXPECT_NE(first.text.find("5/5  10100101  Boss"), std::string::npos) << first.text;
    EXPECT_NE(first.text.find("GameClear"), std::string::npos) << first.text;
    // The whole text must repeat for the seed, not just the outcome; an unknown scenario or a
    // missing seed gives status 2.
    EXPECT_EQ(RunTool("adventure walk --seed 11 --assets " + assets).text, first.text);
    EXPECT_EQ(RunTool("adventure walk --seed 11 --scenario 1089999 --assets " + assets).status, 2);
    EXPECT_EQ(RunTool("adventure walk --assets " + assets).status, 2);
}

}  // namespace
}  // namespace qel
