/*
 * Runs AssetLoader's group download against a remote and a cache directory on disk and checks both
 * the reported results and the files left behind. The fixture writes three assets and a catalogue
 * that gives their sizes; a test then rewrites the catalogue or single files, asks for a size or a
 * download, and drives the returned task to its end with Finish. Requests read the files as they
 * stand at that moment, so each case must set up remote and cache before it starts its tasks. The
 * last test replaces the directory with a source held in memory.
 */
#include "platform/assets/download_group.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/asset_fixture.h"
#include "platform/assets/asset_loader.h"
#include "platform/crypto/digest.h"

namespace qel::platform {
namespace {

class DownloadGroupTest : public testing::AssetTest {
  protected:
    // The sizes in the catalogue must equal the lengths written here, since a download whose size
    // differs from the catalogue fails. The group adds up to 4 + 12 + 16 = 32 bytes, the total
    // that a later test expects from an unfilled cache.
    DownloadGroupTest() {
        Write(remote / "Tables/A.json.txt", "aaaa");
        Write(remote / "Tables/B.json.txt", "bbbbbbbbbbbb");
        Write(remote / "Atlas/C.bin", std::string(16, 'c'));
        Catalogue(R"({"groups": {
            "preload": [{"address": "Tables/A.json.txt", "size": 4},
                        {"address": "Tables/B.json.txt", "size": 12},
                        {"address": "Atlas/C.bin", "size": 16}],
            "empty": []}})");
    }
    // Writes to the same path each time, which lets a test swap the catalogue under a loader that
    // already exists.
    void Catalogue(std::string_view text) { Write(remote / "catalog.json", text); }

    // Sets the remote location before the loader is built. Tests that hand the loader a location
    // or a source later start from plain Options() instead, because a location set here takes
    // precedence.
    AssetLoader::Options RemoteOptions() {
        AssetLoader::Options options = Options();
        options.remoteLocation = remote.string();
        return options;
    }
};

TEST_F(DownloadGroupTest, DownloadCopiesWhatIsMissingWithRisingProgress) {
    Write(cache / "Tables/A.json.txt", "aaaa");  // already there
    Write(cache / "Tables/B.json.txt", "bbb");   // cut short earlier: downloaded again
    AssetLoader loader(RemoteOptions());
    Task<DownloadSize> size = loader.GetDownloadSize("preload");
    // The call only starts the work; the answer comes once Finish has run the task through.
    EXPECT_FALSE(size.IsDone());
    DownloadSize before = Finish(size);
    ASSERT_TRUE(before.ok) << before.error;
    // A is cached with its right size and costs nothing. B counts with its full 12 bytes, not the
    // 9 it lacks, and C adds 16: 12 + 16 = 28.
    EXPECT_EQ(before.bytes, 28u);

    std::vector<double> progress;
    std::vector<uint64_t> frames;
    // The callback writes to the two vectors by reference, so the task has to end while they are
    // still in scope.
    Task<DownloadResult> download = loader.Download("preload", [&](double p) {
        progress.push_back(p);
        frames.push_back(loop.FrameCount());
    });
    DownloadResult result = Finish(download);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.files, 2u);
    EXPECT_EQ(result.bytes, 28u);
    ASSERT_EQ(progress.size(), 2u);
    // Progress is measured against the 28 bytes to fetch, not the group's 32: B gives 12 / 28,
    // then C gives 28 / 28.
    EXPECT_DOUBLE_EQ(progress[0], 12.0 / 28);
    EXPECT_DOUBLE_EQ(progress[1], 1.0);
    EXPECT_LT(frames[0], frames[1]) << "one file per frame";
    EXPECT_EQ(ReadFile(cache / "Tables/B.json.txt"), "bbbbbbbbbbbb");
    // The .download name is only for a file in progress; after success just the final name may
    // remain.
    EXPECT_FALSE(std::filesystem::exists(cache / "Tables/B.json.txt.download"));

    // Asked of the same loader, so the answer must follow the files now in the cache and not the
    // earlier 28.
    Task<DownloadSize> after = loader.GetDownloadSize("preload");
    EXPECT_EQ(Finish(after).bytes, 0u);
    Task<AssetLoad<TextAsset>> load = loader.LoadText("Atlas/C.bin");
    EXPECT_EQ(Finish(load).asset->text, std::string(16, 'c'));

    // A complete group still ends once, at 1.
    progress.clear();
    Task<DownloadResult> again = loader.Download("preload", [&](double p) { progress.push_back(p); });
    EXPECT_TRUE(Finish(again).ok);
    EXPECT_EQ(progress, std::vector<double>{1.0});
}

TEST_F(DownloadGroupTest, FailuresEndTheRequestWithAReason) {
    AssetLoader loader(RemoteOptions());
    struct Case {
        std::string catalogue;
        std::string group;
        std::string reason;
    };
    // Each reason is a piece of the expected error text. The cases go from a catalogue that cannot
    // be used, through entries that are refused, to entries that are well formed but do not fit
    // the remote files.
    const std::vector<Case> cases = {
        {"", "preload", "cannot read the catalogue"},
        {"not json", "preload", "not an object"},
        {R"({"groups": {"preload": {}}})", "preload", "not a list"},
        {R"({"groups": {"preload": [{"address": "a"}]}})", "preload", "without an address and a size"},
        {R"({"groups": {"preload": [{"address": "a", "size": -1}]}})", "preload", "without an address and a size"},
        {R"({"groups": {"preload": [{"address": "../../outside", "size": 1}]}})", "preload", "refused"},
        {R"({"groups": {"preload": [{"address": "/etc/passwd", "size": 1}]}})", "preload", "refused"},
        {R"({"groups": {"preload": [{"address": "a", "size": 1}, {"address": "a", "size": 1}]}})", "preload", "twice"},
        {R"({"groups": {"preload": []}})", "other", "no group \"other\""},
        {R"({"groups": {"preload": [{"address": "Tables/A.json.txt", "size": 5}]}})", "preload",
         "the catalogue says 5"},
        {R"({"groups": {"preload": [{"address": "Missing.txt", "size": 5}]}})", "preload", "cannot download"},
    };
    // One loader serves all the cases, so it has to read the catalogue anew for each request; a
    // kept one would give later cases the wrong reason.
    for (const auto& c : cases) {
        if (c.catalogue.empty()) {
            std::filesystem::remove(remote / "catalog.json");
        } else {
            Catalogue(c.catalogue);
        }
        // Both tasks are created before either is finished, so the loader has two requests open at
        // once.
        Task<DownloadSize> size = loader.GetDownloadSize(c.group);
        Task<DownloadResult> download = loader.Download(c.group, [](double) {});
        DownloadSize sized = Finish(size);
        DownloadResult result = Finish(download);
        EXPECT_FALSE(result.ok) << c.catalogue;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        // Only the last two cases have a usable catalogue. Their size can be told, because
        // planning does not look at the remote file; the 4-byte file listed with 5, or the missing
        // one, shows up only when it is fetched.
        const bool planned = c.reason.find("catalogue says") != std::string::npos || c.reason == "cannot download";
        EXPECT_EQ(sized.ok, planned) << sized.error;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "outside"));
    // The file with the wrong size was readable, yet it must not reach the cache under its final
    // name.
    EXPECT_FALSE(std::filesystem::exists(cache / "Tables/A.json.txt"));
}

// Gives the lowercase form used in the catalogue, two digits a byte with the high half first: 0x0b
// becomes "0b", so the 32 bytes always make 64 digits.
std::string HexSha256(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : crypto::Sha256(bytes)) {
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 15]);
    }
    return out;
}

// The catalogue's SHA-256 decides what counts as downloaded, and a file whose bytes differ
// from it is never stored, whether it changed on the way or in the cache.
TEST_F(DownloadGroupTest, TheCataloguesHashGuardsEveryFile) {
    const std::string good = HexSha256("aaaa");
    const std::string catalogue =
        R"({"groups": {"preload": [{"address": "Tables/A.json.txt", "size": 4, "sha256": ")" + good + R"("}]}})";
    struct Case {
        const char* name;
        const char* remoteBytes;
        const char* cachedBytes;  // null: nothing cached
        uint64_t toDownload;
        bool ok;
        const char* cachedAfter;  // null: nothing cached
        const char* reason;
    };
    // All the contents are 4 bytes long, as the catalogue says, so size alone cannot tell them
    // apart and only the hash decides. In the last case the failed download leaves the old cached
    // bytes where they were.
    const Case cases[] = {
        {"cached and intact", "aaaa", "aaaa", 0, true, "aaaa", ""},
        {"cached but tampered", "aaaa", "aaXa", 4, true, "aaaa", ""},
        {"tampered on the way", "aaXa", nullptr, 4, false, nullptr, "does not match the catalogue's SHA-256"},
        {"tampered on the way, tampered cache kept out", "aaXa", "aaYa", 4, false, "aaYa",
         "does not match the catalogue's SHA-256"},
    };
    AssetLoader loader(RemoteOptions());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catalogue(catalogue);
        Write(remote / "Tables/A.json.txt", c.remoteBytes);
        // Clears what the previous case left. Otherwise the "aaaa" stored by the second case would
        // satisfy the third, which would then need 0 bytes and not 4.
        std::filesystem::remove(cache / "Tables/A.json.txt");
        if (c.cachedBytes != nullptr) Write(cache / "Tables/A.json.txt", c.cachedBytes);
        Task<DownloadSize> size = loader.GetDownloadSize("preload");
        // The size query must hash the cached file too: "aaXa" has the right length but still
        // counts as 4 bytes to fetch.
        EXPECT_EQ(Finish(size).bytes, c.toDownload);
        Task<DownloadResult> download = loader.Download("preload");
        DownloadResult result = Finish(download);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        if (c.cachedAfter != nullptr) {
            EXPECT_EQ(ReadFile(cache / "Tables/A.json.txt"), c.cachedAfter);
        } else {
            EXPECT_FALSE(std::filesystem::exists(cache / "Tables/A.json.txt"));
        }
        // Checked after success and failure alike, so a rejected file must not leave its partial
        // copy behind.
        EXPECT_FALSE(std::filesystem::exists(cache / "Tables/A.json.txt.download"));
    }

    // None of these has the 64 hex digits of a SHA-256; "0123" is valid hex but only 2 bytes. They
    // must be refused for their form, not passed over as if no hash were given.
    for (const char* hash : {"ABC", "zz", "0123"}) {
        Catalogue(R"({"groups": {"preload": [{"address": "Tables/A.json.txt", "size": 4, "sha256": ")" +
                  std::string(hash) + R"("}]}})");
        Task<DownloadResult> download = loader.Download("preload");
        DownloadResult result = Finish(download);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("malformed sha256"), std::string::npos) << result.error;
    }
}

TEST_F(DownloadGroupTest, RemoteLocationsAreDirectoriesOrFileUrls) {
    struct Case {
        std::string location;
        bool served;
    };
    // A file URL may name no host or localhost, but no other. Percent escapes are decoded:
    // "rem%6Fte" turns into "remote", while "%00" would put a zero byte in the path and is
    // refused.
    const std::vector<Case> cases = {
        {remote.string(), true},
        {"file://" + remote.string(), true},
        {"file://localhost" + remote.string(), true},
        {"file://" + (dir / "rem%6Fte").string(), true},
        {"file://elsewhere" + remote.string(), false},
        {"file://" + remote.string() + "%00", false},
        {"http://127.0.0.1:8080/assets/Android", false},
        {"", false},
    };
    for (const auto& c : cases) {
        AssetLoader loader(Options());
        loader.SetRemoteLocation(c.location);
        Task<DownloadSize> size = loader.GetDownloadSize("preload");
        DownloadSize result = Finish(size);
        EXPECT_EQ(result.ok, c.served) << c.location << ": " << result.error;
        if (c.served) {
            // Nothing is cached in this test, so the whole group counts: 4 + 12 + 16.
            EXPECT_EQ(result.bytes, 32u);
        }
    }

    // The setting wins over the location the game passes.
    AssetLoader loader(RemoteOptions());
    // An http location is not served, as the cases above show, so success here proves that the one
    // from the options was used.
    loader.SetRemoteLocation("http://example.invalid/Android");
    Task<DownloadSize> size = loader.GetDownloadSize("preload");
    EXPECT_TRUE(Finish(size).ok);
}

TEST_F(DownloadGroupTest, AnotherSourceCanStandBehindTheLoader) {
    struct Scripted : RemoteSource {
        // Points to a vector owned by the test, because the loader takes over the source and the
        // list must be readable from outside it.
        std::vector<std::string>* asked;
        explicit Scripted(std::vector<std::string>* a) : asked(a) {}
        // The path is taken by value, so the coroutine keeps its own copy across the wait. It is
        // recorded before the wait, which makes the list follow the order of the requests.
        Task<FetchResult> Fetch(std::string path) override {
            asked->push_back(path);
            co_await NextFrame();
            FetchResult result;
            result.ok = true;
            // Any path but the catalogue's gets "xyz", whose 3 bytes match the size listed for x.
            result.bytes = path == "catalog.json" ? R"({"groups": {"preload": [{"address": "x", "size": 3}]}})" : "xyz";
            co_return result;
        }
        std::string Describe() const override { return "scripted"; }
    };
    std::vector<std::string> asked;
    AssetLoader loader(Options());
    loader.SetRemoteSource(std::make_unique<Scripted>(&asked));
    Task<DownloadResult> download = loader.Download("preload");
    EXPECT_TRUE(Finish(download).ok);
    // The catalogue is fetched once and first, then the one file it lists.
    EXPECT_EQ(asked, (std::vector<std::string>{"catalog.json", "x"}));
    EXPECT_EQ(ReadFile(cache / "x"), "xyz");
}

}  // namespace
}  // namespace qel::platform
