/*
 * Checks how the application ends and how the hub of global objects is filled. A graceful exit
 * waits over frames until no live blocker is left, while a forced one quits at once; both end in
 * the quit hook, which here just counts. The later tests build the global tree from a template
 * through the asset loader. That build is a task, so frames must be stepped until it is done
 * before the hub is read.
 */
#include "app/application_component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/communicator_component.h"
#include "app/g.h"
#include "app/game_component.h"
#include "app/global_objects.h"
#include "app/services/analytics_manager.h"
#include "app/services/audio_manager.h"
#include "app/services/localization_manager.h"
#include "app/services/preferences.h"
#include "app/services/resource_manager.h"
#include "app_fixture.h"
#include "platform/log.h"
#include "platform/ui/node.h"
#include "platform/ui/object_template.h"

namespace qel {
namespace {

using platform::ui::Node;

// Any component can hold the exit back.
class Holder final : public platform::ui::Component {};

class ApplicationComponentTest : public testing::AppTest {
  protected:
    ApplicationComponentTest() {
        Node& root = Node::Create("Globals");
        app = &root.AddComponent<ApplicationComponent>();
        app->SetQuitHook([this] { ++quits; });
        // The holder has a node of its own, so deactivating or destroying it doesn't touch the
        // application component.
        holderNode = &Node::Create("Holder");
        holder = &holderNode->AddComponent<Holder>();
    }

    ApplicationComponent* app = nullptr;
    Node* holderNode = nullptr;
    Holder* holder = nullptr;
    int quits = 0;
};

TEST_F(ApplicationComponentTest, AGracefulExitWaitsForEveryBlockerAndQuitsOnce) {
    app->AddQuitBlocker(*holder);
    // Adding the same blocker twice leaves one entry, so a single removal is enough to free the
    // exit.
    app->AddQuitBlocker(*holder);
    EXPECT_EQ(app->QuitBlockerCount(), 1u);

    app->Exit(false);
    app->Exit(false);  // already exiting: nothing more
    ui.StepFrames(5);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(app->IsExiting());

    app->RemoveQuitBlocker(*holder);
    app->RemoveQuitBlocker(*holder);  // absent: nothing
    ui.StepFrames(1);
    EXPECT_EQ(quits, 1);
    ui.StepFrames(3);
    EXPECT_EQ(quits, 1);
    // The hook returns here instead of ending the process, so the component goes back to its idle
    // state and can take another exit.
    EXPECT_FALSE(app->IsExiting());
}

TEST_F(ApplicationComponentTest, AForcedExitQuitsAtOnceEvenWhileAGracefulOneWaits) {
    app->AddQuitBlocker(*holder);
    app->Exit(false);
    ui.StepFrames(2);
    app->Exit(true);
    EXPECT_EQ(quits, 1);
    // Without a blocker the earlier graceful exit could now run to its end; three more frames show
    // that it doesn't quit again.
    app->RemoveQuitBlocker(*holder);
    ui.StepFrames(3);
    EXPECT_EQ(quits, 1) << "the waiting graceful exit does not quit a second time";
}

TEST_F(ApplicationComponentTest, ABlockerWhoseOwnerIsDisabledOrDestroyedNoLongerHoldsTheExit) {
    struct Case {
        const char* name;
        void (*release)(Holder& holder);
        // Tells the loop whether release has already destroyed the node, in which case node and
        // blocker must not be touched again.
        bool destroys;
    };
    const Case cases[] = {
        {"component disabled", [](Holder& h) { h.SetEnabled(false); }, false},
        {"node deactivated", [](Holder& h) { h.GetNode().SetActive(false); }, false},
        {"node destroyed", [](Holder& h) { h.GetNode().Destroy(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node& node = Node::Create("Blocker");
        Holder& blocker = node.AddComponent<Holder>();
        app->AddQuitBlocker(blocker);
        // One application component serves the three cases, so quits keeps growing: 0 to 1, 1 to
        // 2, 2 to 3. Each case compares with its own starting value.
        const int before = quits;
        app->Exit(false);
        ui.StepFrames(2);
        EXPECT_EQ(quits, before);
        // RemoveQuitBlocker is deliberately not called: the blocker stays registered, and the exit
        // has to notice by itself that its owner is no longer active.
        c.release(blocker);
        ui.StepFrames(2);
        EXPECT_EQ(quits, before + 1);
        if (!c.destroys) node.Destroy();
        ui.StepFrames(1);
    }
}

class GlobalObjectsTest : public testing::AppTest {};

TEST_F(GlobalObjectsTest, WithAssetsBuildsTheTreeAndFillsTheHub) {
    // The attribution manager blocks the exit while it waits; the test only looks at the hub.
    GlobalObjects::RegisterTemplate(templates);
    platform::Task<void> building = G::WithAssets(loader);
    // The build goes on only while the loop runs. The limit of 10 turns a build that hangs into a
    // failure instead of an endless loop.
    ASSERT_TRUE(ui.StepUntil([&] { return building.IsDone(); }, 10));
    ASSERT_NE(G::ApplicationComponent(), nullptr);
    EXPECT_NE(G::GameComponent(), nullptr);
    EXPECT_NE(G::Preferences(), nullptr);
    // An ASSERT, because the next line goes through this pointer.
    ASSERT_NE(G::ResourceManager(), nullptr);
    EXPECT_EQ(G::ResourceManager()->Loader(), &loader);
    EXPECT_NE(G::AudioManager(), nullptr);
    EXPECT_NE(G::LocalizationManager(), nullptr);
    EXPECT_NE(G::Comm(), nullptr);
    EXPECT_NE(G::Analytics(), nullptr);
    EXPECT_EQ(G::UiManager(), nullptr);

    // A second build replaces the first set.
    ApplicationComponent* first = G::ApplicationComponent();
    // The first component is about to be destroyed, so its plain pointer may be compared
    // afterwards but not followed. The weak reference turns empty when the component is gone.
    const platform::ui::WeakRef<ApplicationComponent> firstRef(first);
    platform::Task<void> again = GlobalObjects::WithAssets(loader);
    ASSERT_TRUE(ui.StepUntil([&] { return again.IsDone(); }, 10));
    ui.StepFrames(1);
    EXPECT_NE(G::ApplicationComponent(), first);
    EXPECT_FALSE(firstRef);
}

TEST_F(GlobalObjectsTest, AManagersObjectWithoutAManagerLeavesItsMemberNull) {
    // Registers a smaller tree under the address that WithAssets loads. The hub is filled along
    // the links from GlobalObjects to the application component to its managers node, and a
    // manager not found there leaves a null member.
    platform::ui::NodeTemplates::Register(
        std::string(GlobalObjects::TemplateAddress),
        [](Node& root) {
            auto& globals = root.AddComponent<GlobalObjects>();
            auto& app = root.AddComponent<ApplicationComponent>();
            globals.SetApplicationComponent(&app);
            Node& managers = root.AddChild("Managers");
            app.SetManagers(&managers);
            managers.AddComponent<Preferences>();
            managers.AddComponent<ResourceManager>();
        },
        templates);
    platform::Task<void> building = GlobalObjects::WithAssets(loader);
    ASSERT_TRUE(ui.StepUntil([&] { return building.IsDone(); }, 10));
    EXPECT_NE(G::Preferences(), nullptr);
    EXPECT_NE(G::ResourceManager(), nullptr);
    EXPECT_EQ(G::AudioManager(), nullptr);
    EXPECT_EQ(G::Comm(), nullptr);
    EXPECT_EQ(G::Analytics(), nullptr);
    EXPECT_EQ(G::GameComponent(), nullptr);
}

TEST_F(GlobalObjectsTest, AMissingTemplateIsReportedAndLeavesTheHubAsItWas) {
    // The capture has to exist before the build starts, or the error would be logged unseen.
    platform::LogCapture capture;
    // No template is registered in this test's own registry. The task still finishes normally, and
    // the hub keeps the null the fixture left in it.
    platform::Task<void> building = GlobalObjects::WithAssets(loader);
    ASSERT_TRUE(ui.StepUntil([&] { return building.IsDone(); }, 10));
    EXPECT_EQ(G::ApplicationComponent(), nullptr);
    const auto errors = capture.Texts(platform::LogOutput::Error);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Failed to instantiate GlobalObjects"), errors.end());
}

}  // namespace
}  // namespace qel
