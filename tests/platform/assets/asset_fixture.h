/*
 * Gives each asset test its own frame loop, template registry and fresh temporary directory, which
 * is deleted again when the test ends. Tests put files below root or cache with Write, build a
 * loader from Options() and drive its tasks with Finish, which runs frames until the result is
 * there. Messages reported by the loop collect in errors, where a test can count them.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/asset_loader.h"
#include "platform/task/frame_loop.h"

namespace qel::platform::testing {

// A loop of its own and a scratch directory with "root", "cache" and "remote" below it.
class AssetTest : public ::testing::Test {
  protected:
    AssetTest() : scope(loop) {
        loop.SetErrorSink([this](std::string_view message) { errors.emplace_back(message); });
        // mkdtemp replaces the X characters in place, so it needs a writable buffer; afterwards
        // pattern holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-assets-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        root = dir / "root";
        cache = dir / "cache";
        remote = dir / "remote";
        std::filesystem::create_directories(root);
        std::filesystem::create_directories(remote);
    }
    ~AssetTest() override {
        // With an error code, a failed removal doesn't throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void Write(const std::filesystem::path& file, std::string_view bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    AssetLoader::Options Options() {
        AssetLoader::Options options;
        options.root = root;
        options.downloadCache = cache;
        options.templates = &templates;
        return options;
    }

    // Runs frames until the task ends (at most 100).
    template <class T>
    T Finish(Task<T>& task) {
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsDone(); }, 100));
        return task.Result();
    }

    FrameLoop loop;
    // Must stay below loop: it is constructed from it and has to be destroyed first.
    FrameLoop::Scope scope;
    std::vector<std::string> errors;
    TemplateRegistry templates;
    std::filesystem::path dir, root, cache, remote;
};

}  // namespace qel::platform::testing
