/*
 * Gives every test surroundings of its own, so that no file, setting, sound or template passes
 * from one test to the next. ScratchDirectory owns a unique folder, and AppTest builds its
 * settings and loader on paths inside it. Scopes make the settings and the sink current for the
 * life of the fixture. The hub and the asset policy are static and outlive a test, so they are
 * cleared at both ends.
 */
#pragma once

// What the service tests share: a headless loop and scene, a scratch directory holding the
// stored settings and an asset root, an audio sink of their own, and an empty hub.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/g.h"
#include "app/services/asset_policy.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/template_registry.h"
#include "platform/audio/audio_sink.h"
#include "platform/settings/stored_settings.h"
#include "platform/ui/headless_driver.h"

namespace qel::testing {

class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-app-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer, and the path is taken from it afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~ScratchDirectory() {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

class AppTest : public ::testing::Test {
  protected:
    AppTest()
        : settings(scratch.path / "data"),
          settingsScope(settings),
          sinkScope(sink),
          loader(LoaderOptions(scratch.path, templates)) {
        G::Clear();
        AssetPolicy::Clear();
    }
    ~AppTest() override {
        G::Clear();
        AssetPolicy::Clear();
    }

    static platform::AssetLoader::Options LoaderOptions(const std::filesystem::path& dir,
                                                        platform::TemplateRegistry& registry) {
        platform::AssetLoader::Options options;
        options.root = dir / "assets";
        options.downloadCache = dir / "cache";
        // The loader gets a pointer to the registry, so a template registered later in a test is
        // still found.
        options.templates = &registry;
        return options;
    }

    void WriteAsset(std::string_view address, std::string_view bytes) {
        const auto file = scratch.path / "assets" / std::string(address);
        // Creates the folders in between, so an address may contain slashes.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // A policy with one row per named category: prefix "<Category>/", the given suffix.
    static void UsePolicy(std::string_view rows) { AssetPolicy::Load(rows); }

    // Members are built in this order and destroyed in reverse. The folder comes first because
    // settings and loader need its path, and so it is deleted last, after everything that might
    // still use its files.
    ScratchDirectory scratch;
    platform::StoredSettings settings;
    platform::StoredSettings::Scope settingsScope;
    platform::AudioSink sink;
    platform::AudioSink::Scope sinkScope;
    platform::TemplateRegistry templates;
    platform::ui::HeadlessDriver ui;
    platform::AssetLoader loader;
};

}  // namespace qel::testing
