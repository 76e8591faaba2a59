/*
 * Exercises the asset loader and its template registry on real files in a scratch directory, with
 * frames run by hand. The usual course is to start several loads, run frames and then compare
 * status, content and the number of live loads. Callbacks, screen builders and hooks append to
 * lists of strings, so one comparison covers which calls came, how often and in what order.
 */
#include "platform/assets/asset_loader.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/asset_fixture.h"
#include "platform/config.h"

namespace qel::platform {
namespace {

class AssetLoaderTest : public testing::AssetTest {};

TEST_F(AssetLoaderTest, AddressesThatCouldLeaveTheRootAreRefused) {
    // The file outside the root really exists, so a refusal can't be confused with a file that
    // wasn't found.
    Write(dir / "secret.txt", "secret");
    Write(root / "Tables" / "Skill.json.txt", "ok");
    AssetLoader loader(Options());
    struct Case {
        std::string address;
        std::string reason;
    };
    // An address with ".." is refused even where it would not leave the root, as in "Tables/..".
    // The last entry passes its length because a plain literal would end at the NUL: 21
    // characters, the NUL and 4 more make 26.
    const std::vector<Case> refused = {
        {"", "it is empty"},
        {"../secret.txt", "\"..\""},
        {"Tables/../../secret.txt", "\"..\""},
        {"Tables/..", "\"..\""},
        {(dir / "secret.txt").string(), "absolute"},
        {"Tables\\Skill.json.txt", "backslash"},
        {std::string("Tables/Skill.json.txt\0.png", 26), "NUL"},
    };
    for (const auto& c : refused) {
        Task<AssetLoad<TextAsset>> task = loader.LoadText(c.address);
        AssetLoad<TextAsset> load = Finish(task);
        EXPECT_EQ(load.status, AssetStatus::Refused) << c.address;
        EXPECT_NE(load.error.find(c.reason), std::string::npos) << load.error;
        // The message must not carry the raw NUL along, since C string functions would cut the
        // text off there.
        EXPECT_EQ(load.error.find('\0'), std::string::npos);
        EXPECT_FALSE(loader.Locate(c.address).has_value());
    }
    Task<AssetLoad<TextAsset>> good = loader.LoadText("Tables/Skill.json.txt");
    EXPECT_EQ(Finish(good).status, AssetStatus::Loaded);
    // The refused addresses left no live load behind; only the good one counts.
    EXPECT_EQ(loader.LiveLoadCount(), 1u);
}

TEST_F(AssetLoaderTest, TextArrivesInTheNextFrameCleanedUp) {
    Write(root / "bom.txt",
          "\xEF\xBB\xBF"
          "한국어 text");
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one of them.
    Write(root / "broken.txt",
          "a\xFF"
          "b");
    AssetLoader loader(Options());
    Task<AssetLoad<TextAsset>> bom = loader.LoadText("bom.txt");
    Task<AssetLoad<TextAsset>> broken = loader.LoadText("broken.txt");
    // The same broken file is also read as bytes, to show that the invalid byte is replaced for
    // text only.
    Task<AssetLoad<BytesAsset>> bytes = loader.LoadBytes("broken.txt");
    Task<AssetLoad<TextAsset>> missing = loader.LoadText("nothing.txt");
    EXPECT_FALSE(bom.IsDone());
    loop.RunFrames(1);
    ASSERT_TRUE(bom.IsDone() && broken.IsDone() && bytes.IsDone() && missing.IsDone());
    EXPECT_EQ(bom.Result().asset->text, "한국어 text");
    EXPECT_EQ(broken.Result().asset->text,
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(bytes.Result().asset->bytes, (std::vector<uint8_t>{'a', 0xFF, 'b'}));
    EXPECT_EQ(missing.Result().status, AssetStatus::NotFound);
    // Id 0 stands for no live load, which is why four requests leave a count of three.
    EXPECT_EQ(missing.Result().id, 0u);
    EXPECT_EQ(loader.LiveLoadCount(), 3u);
}

TEST_F(AssetLoaderTest, ShippedAssetsWinOverDownloadedOnes) {
    // Both places hold a.txt with different content, so the text tells which copy was read.
    Write(root / "a.txt", "shipped");
    Write(cache / "a.txt", "downloaded");
    Write(cache / "b.txt", "only downloaded");
    AssetLoader loader(Options());
    Task<AssetLoad<TextAsset>> a = loader.LoadText("a.txt");
    Task<AssetLoad<TextAsset>> b = loader.LoadText("b.txt");
    EXPECT_EQ(Finish(a).asset->text, "shipped");
    EXPECT_EQ(Finish(b).asset->text, "only downloaded");
}

TEST_F(AssetLoaderTest, ReleasedLoadsLeaveTheLiveCountAndKeptOnesStay) {
    Write(root / "a.txt", "a");
    AssetLoader loader(Options());
    // Loads are counted by request and not by file: three loads of one file count as three.
    Task<AssetLoad<TextAsset>> first = loader.LoadText("a.txt");
    Task<AssetLoad<TextAsset>> second = loader.LoadText("a.txt");
    Task<AssetLoad<TextAsset>> dropped = loader.LoadText("a.txt");
    loop.RunFrames(1);
    EXPECT_EQ(loader.LiveLoadCount(), 3u);
    loader.Release(first.Result());
    loader.Release(first.Result());  // twice is once
    loader.Release(LoadId{0});
    EXPECT_EQ(loader.LiveLoadCount(), 2u);

    // Takes the result out of the task, so that kept holds the asset from here on and the cleanup
    // has to leave it alone.
    AssetLoad<TextAsset> kept = std::move(second).Result();
    dropped.Reset();  // nobody holds that asset any more
    Task<size_t> unused = loader.ReleaseUnusedAssets();
    EXPECT_FALSE(unused.IsDone());
    // Of the three loads, first was released by hand, dropped is the one collected here, and kept
    // remains.
    EXPECT_EQ(Finish(unused), 1u);
    EXPECT_EQ(loader.LiveLoadCount(), 1u);
    EXPECT_EQ(kept.asset->text, "a");
}

TEST_F(AssetLoaderTest, CallbackLoadsCompleteExactlyOnce) {
    Write(root / "a.txt", "a");
    AssetLoader loader(Options());
    std::vector<std::string> calls;
    // Writes a finished load as "Loaded:a" and one without an asset as its bare status.
    auto record = [&calls](AssetLoad<TextAsset> load) {
        calls.push_back(std::string(AssetStatusName(load.status)) + (load.asset ? ":" + load.asset->text : ""));
    };
    {
        TaskOwner owner;
        loader.LoadTextAsync(owner, "a.txt", record);
        loader.LoadTextAsync(owner, "missing.txt", record);
        TaskHandle stopped = loader.LoadTextAsync(owner, "a.txt", record);
        stopped.Stop();
        // Stop calls the callback straight away, before a frame has run; the other loads are still
        // open.
        EXPECT_EQ(calls, std::vector<std::string>{"Cancelled"});
        loader.LoadTextAsync(owner, "a.txt", record);
    }  // the owner goes before the frame: the last load is cancelled too
    // One call comes from Stop and three from the end of the owner. The missing file is reported
    // as cancelled too, because no frame ran in which it could be looked for.
    EXPECT_EQ(calls, (std::vector<std::string>{"Cancelled", "Cancelled", "Cancelled", "Cancelled"}));

    calls.clear();
    TaskOwner owner;
    loader.LoadTextAsync(owner, "a.txt", record);
    loader.LoadBytesAsync(owner, "missing.txt", [&calls](AssetLoad<BytesAsset> load) {
        calls.push_back(std::string(AssetStatusName(load.status)));
    });
    loop.RunFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"Loaded:a", "NotFound"}));
    EXPECT_EQ(loader.LiveLoadCount(), 1u);  // the callback did not release it

    owner.SetTasksSuspended(true);
    calls.clear();
    loader.LoadTextAsync(owner, "a.txt", record);
    // With a suspended owner the load isn't started, and the callback is called within the request
    // itself, as no frame runs in between.
    EXPECT_EQ(calls, std::vector<std::string>{"Cancelled"});
}

TEST_F(AssetLoaderTest, AFailingCallbackIsNotCalledAgain) {
    Write(root / "a.txt", "a");
    AssetLoader loader(Options());
    TaskOwner owner;
    int calls = 0;
    loader.LoadTextAsync(owner, "a.txt", [&calls](AssetLoad<TextAsset>) {
        ++calls;
        throw std::runtime_error("callback broke");
    });
    // The second frame gives a repeated call the chance to show up. The exception ends up as a
    // single message in the loop's error sink.
    loop.RunFrames(2);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("callback broke"), std::string::npos);
}

TEST_F(AssetLoaderTest, TemplatesBuildByAddressAndType) {
    AssetLoader loader(Options());
    TemplateRegistry& registry = loader.Templates();
    EXPECT_EQ(&registry, &templates);
    // A unique_ptr can't be copied, so this also shows that results are moved out. The double star
    // at its use goes through the optional first and then through the pointer.
    registry.RegisterTemplate<std::unique_ptr<std::string>>("MessageBox",
                                                            [] { return std::make_unique<std::string>("box"); });
    registry.RegisterTemplate<int>("Counter", [] { return 1; });
    registry.RegisterTemplate<int>("Counter", [] { return 2; });  // replaces
    // A builder may build other templates and take itself out of the registry.
    registry.RegisterTemplate<std::string>("Dialog", [&registry] {
        std::string inner = **registry.Instantiate<std::unique_ptr<std::string>>("MessageBox");
        registry.Unregister("Dialog");
        return "dialog(" + inner + ")";
    });

    EXPECT_EQ(**registry.Instantiate<std::unique_ptr<std::string>>("MessageBox"), "box");
    EXPECT_EQ(registry.Instantiate<int>("Counter"), 2);
    EXPECT_FALSE(registry.Instantiate<std::string>("Counter").has_value()) << "another type";
    EXPECT_FALSE(registry.Instantiate<int>("Missing").has_value());
    EXPECT_TRUE(registry.Builds<int>("Counter"));
    // The builder removes its own entry while it is running and still has to finish its string, so
    // the registry must not destroy a builder in the middle of its call.
    EXPECT_EQ(registry.Instantiate<std::string>("Dialog"), "dialog(box)");
    EXPECT_FALSE(registry.Contains("Dialog"));
    // MessageBox and Counter are left: the second Counter replaced the first, and Dialog is gone.
    EXPECT_EQ(registry.Count(), 2u);
}

TEST_F(AssetLoaderTest, ScreensLoadInTheScreenLoadPhaseAndReplaceTheCurrentOne) {
    AssetLoader loader(Options());
    std::vector<std::string> events;
    // Asks for another screen from within its own build. That load must wait for the next frame
    // and not be nested into this one.
    loader.RegisterScreen("title", [&] {
        events.push_back("build title");
        loader.LoadScreen("starting", [&](bool ok) { events.push_back(ok ? "starting ok" : "starting failed"); });
    });
    loader.RegisterScreen("starting", [&] { events.push_back("build starting"); });
    loader.SetScreenUnloadHook([&](const std::string& old) { events.push_back("unload " + old); });
    Subscription destroy = loop.OnPhase(Phase::Destroy, [&] { events.push_back("destroy phase"); });

    loader.LoadScreen("title", [&](bool ok) { events.push_back(ok ? "title ok" : "title failed"); });
    loader.LoadScreen("nowhere", [&](bool ok) { events.push_back(ok ? "nowhere ok" : "nowhere failed"); });
    EXPECT_EQ(loader.CurrentScreen(), "");
    loop.RunFrames(1);
    EXPECT_EQ(loader.CurrentScreen(), "title");
    // Nothing is unloaded for the first screen. The unknown one reports failure through its
    // callback and the error sink and leaves the title current.
    EXPECT_EQ(events, (std::vector<std::string>{"destroy phase", "build title", "title ok", "nowhere failed"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nowhere"), std::string::npos);

    events.clear();
    loop.RunFrames(1);  // the load the title asked for while it was built
    EXPECT_EQ(loader.CurrentScreen(), "starting");
    // The old screen is unloaded before the new one is built, and its callback comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"destroy phase", "unload title", "build starting", "starting ok"}));
}

TEST_F(AssetLoaderTest, OptionsComeFromTheSettings) {
    nlohmann::ordered_json json = {
        {"assets", {{"root", "/opt/qel/assets"}, {"remote", "file:///srv/qel"}, {"cache", ""}}},
        {"paths", {{"data", "/var/qel"}}}};
    Config config = Config::FromJson(json);
    AssetLoader::Options options = AssetLoader::OptionsFromConfig(config);
    EXPECT_EQ(options.root, "/opt/qel/assets");
    EXPECT_EQ(options.remoteLocation, "file:///srv/qel");
    // The download cache is expected as a folder below the data path: /var/qel gives
    // /var/qel/downloads.
    EXPECT_EQ(options.downloadCache, std::filesystem::path("/var/qel") / "downloads");
}

}  // namespace
}  // namespace qel::platform
