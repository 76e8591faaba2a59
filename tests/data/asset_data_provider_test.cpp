/*
 * Runs the provider against a temporary directory of encrypted assets, on a frame loop that the
 * helpers turn until a load is done. The policy comes first, since it supplies the prefix and
 * suffix that turn a table name into an asset key. After that a load passes its result to a
 * completion, and the tests require exactly one call even when there is no usable table, with an
 * empty value in that case.
 */
#include "data/asset_data_provider.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "data/asset_directory.h"
#include "platform/task/frame_loop.h"

namespace qel {
namespace {

class AssetDataProviderTest : public ::testing::Test {
  protected:
    // What the provider hands over for a name, and how often.
    std::vector<std::any> Deliver(AssetDataProvider& provider, const std::string& name) {
        // The completion holds a reference to this local, so the loop has to finish the task
        // before the function returns.
        std::vector<std::any> delivered;
        DataLoader::Completion done = [&delivered](std::any datum) { delivered.push_back(std::move(datum)); };
        auto task = provider.Load(name, done);
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsDone(); }, 10));
        return delivered;
    }

    void LoadPolicy(AssetDataProvider& provider) {
        auto task = provider.LoadPolicy();
        // A failed ASSERT leaves this helper only; the calling test carries on, so tests that need
        // the policy check HasPolicy themselves.
        ASSERT_TRUE(loop.RunUntil([&] { return task.IsDone(); }, 10));
    }

    // The order of these members matters: scope is built from loop, and assets from dir.root.
    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope{loop};
    testing::AssetDirectory dir;
    platform::AssetLoader assets{platform::AssetLoader::Options{dir.root, dir.root / "cache", "", nullptr}};
};

TEST_F(AssetDataProviderTest, HandsOverTheDecryptedTableAtThePolicyKey) {
    dir.WriteTable("RewardTable", R"([{"Id": 1}])");
    AssetDataProvider provider(assets, dir.encryptor);
    LoadPolicy(provider);
    ASSERT_TRUE(provider.HasPolicy()) << provider.Error();
    EXPECT_EQ(provider.KeyOf("RewardTable"), "Tables/RewardTable.json.txt");

    const auto delivered = Deliver(provider, "RewardTable");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(delivered[0]), R"([{"Id": 1}])");
    EXPECT_EQ(assets.LiveLoadCount(), 0u);
}

TEST_F(AssetDataProviderTest, AMissingOrUndecryptableAssetIsNothingOnce) {
    dir.WriteRaw("Tables/SkillTable.json.txt", "not a cipher text");
    dir.WriteTable("ItemTable", "[]");
    AssetDataProvider provider(assets, dir.encryptor);
    LoadPolicy(provider);
    // The first was never written and the second holds text that does not decrypt. Prefix and
    // suffix would turn the third into "Tables/../ItemTable.json.txt", outside the directory where
    // ItemTable was written.
    for (const char* name : {"MonsterTable", "SkillTable", "../ItemTable"}) {
        const auto delivered = Deliver(provider, name);
        ASSERT_EQ(delivered.size(), 1u) << name;
        EXPECT_FALSE(delivered[0].has_value()) << name;
    }

    AesEncryptor other("another-phrase-of-27-letter", AesEncryptor::KeySize::KeySize128);
    AssetDataProvider wrongPhrase(assets, other);
    // Given as plain text, because the stored policy is encrypted with the other phrase. This way
    // the table itself is what fails to decrypt.
    wrongPhrase.SetPolicy(R"([{"Category": 2, "KeyPrefix": "Tables/", "KeySuffix": ".json.txt"}])");
    const auto delivered = Deliver(wrongPhrase, "ItemTable");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_FALSE(delivered[0].has_value());
}

TEST_F(AssetDataProviderTest, RefusesAPolicyWithoutExactlyOneTableRow) {
    AssetDataProvider provider(assets, dir.encryptor);
    // The last text has two table rows, as the category is matched without regard to letter case.
    for (const char* text : {"[]", R"([{"Category": "App"}])", "{}", "[1]",
                             R"([{"Category": "Table"}, {"Category": "table", "KeyPrefix": "x"}])"}) {
        EXPECT_FALSE(provider.SetPolicy(text)) << text;
        EXPECT_FALSE(provider.Error().empty()) << text;
    }
    EXPECT_FALSE(provider.HasPolicy());

    // Replaces the valid policy that the directory's constructor wrote.
    dir.WriteRaw(std::string(AssetDataProvider::NormalPolicyTable), "garbage");
    LoadPolicy(provider);
    EXPECT_FALSE(provider.HasPolicy());
    EXPECT_NE(provider.Error().find("does not decrypt"), std::string::npos) << provider.Error();
}

}  // namespace
}  // namespace qel
