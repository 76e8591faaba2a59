/*
 * These tests drive a ResourceManager through its public calls against asset files and node
 * templates that each test sets up itself. The fixture loads a small policy table, and the manager
 * turns a category and a name into a full key with it before loading. Loads run as tasks on the
 * scene's loop, so a test starts one, steps frames until it is done and then checks what the
 * callback received. The policy table is reached through static calls and thus shared, which is
 * why the constructor loads it again for each test.
 */
#include "app/services/resource_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/errors.h"
#include "platform/log.h"
#include "platform/ui/node.h"

namespace qel {
namespace {

using platform::TextAsset;
using platform::ui::Node;

// The rows vary on purpose: a leading comment line, keys in mixed case, a category given as a
// number and extra fields all have to be accepted. The row with the number has no prefix or
// suffix, so its keys equal the bare names.
constexpr const char* kPolicy = R"(// two rows
[
  {"Category": "Localization", "KeyPrefix": "Loc/", "KeySuffix": ".txt", "Path": "x", "IsLocal": true, "AddressableGroup": "preload"},
  {"category": 3, "keyprefix": "", "keysuffix": ""},
  {"Category": "UiPrefabGame", "KeyPrefix": "UI/Game/", "KeySuffix": ""}
])";

// Carries no data. Finding it on a node shows that the template which adds it has run.
class Marker final : public platform::ui::Component {};

class ResourceManagerTest : public testing::AppTest {
  protected:
    // The component is created on a node and belongs to it, so the fixture keeps just a reference.
    ResourceManagerTest() : resources(Node::Create("Managers").AddComponent<ResourceManager>(&loader)) {
        AssetPolicy::Load(kPolicy);
    }

    // Loads and counts the callbacks; the text when there was an asset.
    struct Outcome {
        // Counting separately from the text tells a load that never called back (0 calls) from one
        // that called back without an asset (1 call, no text).
        int calls = 0;
        std::optional<std::string> text;
    };
    // Runs one load to its end and returns what its callback saw. The callback writes to a local
    // by reference, so the task has to finish before this method returns. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    Outcome Load(AssetCategoryType category, const std::string& name, bool keep = false) {
        Outcome outcome;
        auto callback = [&outcome](std::shared_ptr<const TextAsset> asset) {
            ++outcome.calls;
            if (asset) outcome.text = asset->text;
        };
        platform::Task<void> task = keep ? resources.ProcessLoadAndKeepAsset<TextAsset>(category, name, callback)
                                         : resources.ProcessLoadAsset<TextAsset>(category, name, callback);
        EXPECT_TRUE(ui.StepUntil([&] { return task.IsDone(); }, 10));
        return outcome;
    }

    ResourceManager& resources;
};

// A key is prefix, name and suffix joined: "Loc/" + "NlsString@en" + ".txt". A category without a
// row gives no key at all, which differs from an empty key.
TEST_F(ResourceManagerTest, KeysAreMadeFromThePolicyRows) {
    struct Case {
        AssetCategoryType category;
        const char* name;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {AssetCategoryType::Localization, "NlsString@en", "Loc/NlsString@en.txt"},
        {AssetCategoryType::EventScript, "10100005", "10100005"},
        {AssetCategoryType::UiPrefabGame, "SelectScenario", "UI/Game/SelectScenario"},
        {AssetCategoryType::Bgm, "BGM_Title", std::nullopt},  // no row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resources.KeyOf(c.category, c.name), c.key);
    }
}

TEST_F(ResourceManagerTest, NamesThatWouldLeaveTheirFolderAreRefusedAndLogged) {
    // This file lies where "Loc/../secret.txt" would lead, so a missing text for "../secret" means
    // the name was refused, not that there was nothing to find.
    WriteAsset("secret.txt", "no");
    // The explicit length 3 keeps the NUL inside the name. Built from the bare literal, the string
    // would end at "a" and be an ordinary name.
    const std::vector<std::string> names = {"../secret", "/etc/passwd", "a\\b", std::string("a\0b", 3), ""};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // A new capture for each name, opened before the load, so that a warning about an earlier
        // name cannot satisfy this one.
        platform::LogCapture capture;
        const Outcome outcome = Load(AssetCategoryType::Localization, name);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.text);
        EXPECT_FALSE(capture.Texts(platform::LogOutput::Warning).empty());
    }
}

TEST_F(ResourceManagerTest, EveryLoadCallsBackOnceAndReleasedLoadsAreNotKept) {
    WriteAsset("Loc/NlsString@en.txt", "hello");
    const Outcome found = Load(AssetCategoryType::Localization, "NlsString@en");
    EXPECT_EQ(found.calls, 1);
    EXPECT_EQ(found.text, "hello");
    // The callback copied the text out, so nothing here needs the load any longer and the count
    // must be back at zero.
    EXPECT_EQ(loader.LiveLoadCount(), 0u);

    const Outcome missing = Load(AssetCategoryType::Localization, "NlsString@xx");
    EXPECT_EQ(missing.calls, 1);
    EXPECT_FALSE(missing.text);
    EXPECT_EQ(loader.LiveLoadCount(), 0u);

    std::shared_ptr<const TextAsset> kept;
    // This overload takes the full key, so the policy rows play no part in it.
    platform::Task<void> keeping = resources.ProcessLoadAndKeepAsset<TextAsset>(
        "Loc/NlsString@en.txt", [&kept](std::shared_ptr<const TextAsset> asset) { kept = asset; });
    ASSERT_TRUE(ui.StepUntil([&] { return keeping.IsDone(); }, 10));
    ASSERT_TRUE(kept);
    // A kept load stays counted after its task is done. It ends with the Release call, with no
    // frame stepped in between.
    EXPECT_EQ(loader.LiveLoadCount(), 1u);
    resources.Release(kept);
    EXPECT_EQ(loader.LiveLoadCount(), 0u);
}

TEST_F(ResourceManagerTest, AStoppedLoadStillCallsBackOnceWithNothing) {
    WriteAsset("Loc/a.txt", "a");
    int calls = 0;
    bool gotAsset = false;
    platform::TaskHandle handle = resources.LoadAssetAsync<TextAsset>(AssetCategoryType::Localization, "a",
                                                                      [&](std::shared_ptr<const TextAsset> asset) {
                                                                          ++calls;
                                                                          gotAsset = asset != nullptr;
                                                                      });
    // Stopped before the test steps any frame. The call count shows that the callback ran; the
    // flag alone could not, as it starts out false.
    handle.Stop();
    // The extra frames give a second, late callback the chance to show up in the count.
    ui.StepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotAsset);
}

TEST_F(ResourceManagerTest, ThePolicyTableLoadsByFullKeyAndIsReplacedWhole) {
    WriteAsset("policy.txt", R"([{"Category": "Bgm", "KeyPrefix": "Audio/Bgm/", "KeySuffix": ""}])");
    // Optionals, because an empty text is a valid answer here and must differ from a callback that
    // never came.
    std::optional<std::string> found;
    std::optional<std::string> missing;
    platform::Task<void> present =
        resources.ProcessLoadAssetPolicyTable("policy.txt", [&found](std::string text) { found = std::move(text); });
    platform::Task<void> absent = resources.ProcessLoadAssetPolicyTable(
        "missing.txt", [&missing](std::string text) { missing = std::move(text); });
    ASSERT_TRUE(ui.StepUntil([&] { return present.IsDone() && absent.IsDone(); }, 10));
    ASSERT_TRUE(found);
    EXPECT_EQ(missing, "") << "a missing policy table calls back with an empty text";

    AssetPolicy::Load(*found);
    EXPECT_EQ(resources.KeyOf(AssetCategoryType::Bgm, "BGM_Title"), "Audio/Bgm/BGM_Title");
    EXPECT_EQ(AssetPolicy::Find(AssetCategoryType::Localization), nullptr) << "rows the new table lacks are gone";

    // "App" and 0 name the same category, so the table is refused as a duplicate. The Bgm row must
    // survive, which means a table has to be accepted whole before it replaces the current one.
    EXPECT_THROW(AssetPolicy::Load(R"([{"Category": "App"}, {"Category": 0}])"), DuplicateKeyError);
    EXPECT_NE(AssetPolicy::Find(AssetCategoryType::Bgm), nullptr) << "a refused table leaves the old one";
}

TEST_F(ResourceManagerTest, InstantiationGivesTheComponentOrNothing) {
    // Templates are registered under the full key, "UI/Game/" + "SelectScenario", while the call
    // below passes the category and the bare name.
    platform::ui::NodeTemplates::Register(
        "UI/Game/SelectScenario", [](Node& root) { root.AddComponent<Marker>(); }, templates);
    platform::ui::NodeTemplates::Register(
        "UI/Game/Plain", [](Node&) {}, templates);
    Node& parent = Node::Create("Parent");
    struct Case {
        const char* name;
        bool expected;
    };
    // Two different roads lead to null: "Plain" has a template but its node lacks the component,
    // and "Missing" has no template. Both must still call back once.
    for (const Case c : {Case{"SelectScenario", true}, Case{"Plain", false}, Case{"Missing", false}}) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        Marker* made = nullptr;
        platform::Task<void> task =
            resources.ProcessInstantiate<Marker>(AssetCategoryType::UiPrefabGame, c.name, &parent, [&](Marker* marker) {
                ++calls;
                made = marker;
            });
        ASSERT_TRUE(ui.StepUntil([&] { return task.IsDone(); }, 10));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(made != nullptr, c.expected);
        if (made != nullptr) {
            EXPECT_EQ(made->GetNode().Parent(), &parent);
        }
    }
}

}  // namespace
}  // namespace qel
