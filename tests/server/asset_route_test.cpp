#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/download_group.h"
#include "platform/crypto/digest.h"
#include "support/server_process.h"

namespace qel::test {
namespace {

std::string Hex(const platform::crypto::Sha256Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(AssetRoute, ServesThePackedDirectoryWithACatalogueOfSizesAndHashes) {
    const auto assets = ServerProcess::PackedAssets();
    ASSERT_TRUE(assets) << "the build did not pack the sample content (qel_content)";
    ServerProcess server(ServerProcess::Options().WithAssets(*assets));
    httplib::Client http("127.0.0.1", server.Port());

    const auto catalogue = http.Get("/assets/Android/catalog.json");
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->status, 200);
    std::string error;
    const auto groups = platform::ParseCatalogue(catalogue->body, error);
    ASSERT_TRUE(groups) << "the client's own reader: " << error;
    ASSERT_TRUE(groups->contains("preload"));

    const auto json = nlohmann::json::parse(catalogue->body);
    const auto& files = json["groups"]["preload"];
    ASSERT_FALSE(files.empty());
    size_t onDisk = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(*assets)) {
        const auto relative = std::filesystem::relative(entry.path(), *assets).generic_string();
        if (entry.is_regular_file() && !relative.starts_with('.')) ++onDisk;
    }
    EXPECT_EQ(files.size(), onDisk) << "every file but hidden ones";
    for (const auto& file : files) {
        const std::string address = file["address"];
        SCOPED_TRACE(address);
        const auto served = http.Get("/assets/Android/" + address);
        ASSERT_TRUE(served);
        ASSERT_EQ(served->status, 200);
        EXPECT_EQ(served->body, ReadFile(*assets / address));
        EXPECT_EQ(file["size"].get<size_t>(), served->body.size());
        EXPECT_EQ(file["sha256"].get<std::string>(), Hex(platform::crypto::Sha256(served->body)));
    }
}

TEST(AssetRoute, ServesNothingTheCatalogueDoesNotList) {
    const auto assets = ServerProcess::PackedAssets();
    ASSERT_TRUE(assets);
    ServerProcess server(ServerProcess::Options().WithAssets(*assets));
    httplib::Client http("127.0.0.1", server.Port());
    for (const char* path :
         {"/assets/Android/.qel-assets", "/assets/Android/../../server.db", "/assets/Android/%2e%2e/%2e%2e/etc/passwd",
          "/assets/Android/Assets/", "/assets/iOS/catalog.json", "/assets/Android/nothing.txt"}) {
        SCOPED_TRACE(path);
        const auto answer = http.Get(path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
    }
}

TEST(AssetRoute, WithoutAnAssetDirectoryTheCatalogueIsEmpty) {
    ServerProcess server;
    httplib::Client http("127.0.0.1", server.Port());
    const auto catalogue = http.Get("/assets/Android/catalog.json");
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(nlohmann::json::parse(catalogue->body)["groups"]["preload"].size(), 0u);
}

}  // namespace
}  // namespace qel::test
