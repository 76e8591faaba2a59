// The whole start-up in process, from nothing to the main screen ("starting") logged in as a new guest
// against the real loopback server: the configuration, the "preload" download (every table, checked
// against the catalogue), the design-data load, sign-up and login; and on to the first event of a new
// run (scenario and character chosen at once, the run built, the first event's script loaded and
// showing). Over the sample content and over
// generated content a hundred times larger (the data-tables benchmark's scaling). The counters split
// the total into the title's phases; the part benchmarks below measure what the ready phase is made
// of: key derivation, decryption and parsing.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "adventure/main_scene/main_scene.h"
#include "app/g.h"
#include "app/game_component.h"
#include "app/services/asset_policy.h"
#include "app/services/build_settings.h"
#include "app/title/title_scene.h"
#include "core/nls.h"
#include "core/table_data_encryptor.h"
#include "data/game_data_loader_async.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/template_registry.h"
#include "platform/audio/audio_sink.h"
#include "platform/config.h"
#include "platform/device/device.h"
#include "platform/http/http_client.h"
#include "platform/services/game_services.h"
#include "platform/services/signed_code.h"
#include "platform/settings/stored_settings.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/node.h"
#include "support/sample_tables.h"
#include "support/server_process.h"
#include "ui/dialogs/select_character_dialog.h"
#include "ui/dialogs/select_scenario_dialog.h"
#include "userdata/trackable_user_context_keeper.h"

namespace {

using namespace qel;
namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

fs::path MakeDirectory(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

platform::Config& TheConfig() {
    static const bool loaded = (platform::Config::SetCurrent(platform::Config::LoadFile(QEL_SOURCE_DIR "/config/qel.json")),
                                true);
    (void)loaded;
    return platform::Config::Current();
}

// The packed assets with every table scaled, as the server serves them; plain texts beside.
struct Content {
    fs::path directory;
    std::map<std::string, std::string> plain;
    std::map<std::string, std::string> encrypted;
};

const Content& ContentOf(int scale) {
    static std::map<int, Content> made;
    auto [it, added] = made.try_emplace(scale);
    if (!added) return it->second;
    Content& content = it->second;
    const auto packed = test::ServerProcess::PackedAssets();
    if (!packed) throw std::runtime_error("the packed assets are missing");
    content.directory = MakeDirectory("qel-startup-assets");
    fs::copy(*packed, content.directory, fs::copy_options::recursive);
    const fs::path tables = content.directory / "Assets/AssetDatabase/Tables";
    for (auto& table : bench::ScaledSampleTables(TableDataEncryptor(TheConfig()), scale)) {
        if (scale > 1) WriteFile(tables / (table.name + ".json.txt"), table.encrypted);
        content.plain.emplace(table.name, std::move(table.plain));
        content.encrypted.emplace(std::move(table.name), std::move(table.encrypted));
    }
    return content;
}

test::ServerProcess& ServerFor(int scale) {
    static std::map<int, std::unique_ptr<test::ServerProcess>> servers;
    auto& server = servers[scale];
    if (!server) server = std::make_unique<test::ServerProcess>(test::ServerProcess::Options().WithAssets(ContentOf(scale).directory));
    return *server;
}

// One process start: a device, settings and a download cache of its own, nothing held.
struct Phases {
    double configuration = 0, ready = 0, login = 0, total = 0;
    // Until the main screen is loaded.
    double mainScreen = 0;
    // Heap bytes in use gained per frame while the first event waits for the player.
    double heapPerFrame = 0;
};

enum class Until { MainScreen, FirstEvent };

// The first event of the new run shows its first element.
bool FirstEventShows(platform::ui::HeadlessDriver& ui) {
    platform::ui::Node* node = ui.Find("Starting");
    auto* main = node != nullptr ? node->GetComponent<Vrel::Game::MainScene>() : nullptr;
    if (main == nullptr) return false;
    for (platform::ui::Node* root : ui.GetScene().Roots()) {
        if (auto* scenario = root->GetComponentInChildren<SelectScenarioDialog>()) scenario->SelectOk();
        if (auto* character = root->GetComponentInChildren<SelectCharacterDialog>(); character && !character->Cards().empty()) {
            character->SelectCharacter(character->Cards().front().Get());
            character->StartAdventure();
        }
    }
    return main->Player() != nullptr && !main->Player()->Stage().Children().empty();
}

Phases StartOnce(test::ServerProcess& server, Until until = Until::MainScreen) {
    const fs::path scratch = MakeDirectory("qel-startup-run");
    const auto app = fs::path("Assets") / "AssetDatabase" / "App";
    fs::create_directories(scratch / "assets" / app);
    fs::copy(*test::ServerProcess::PackedAssets() / app, scratch / "assets" / app, fs::copy_options::recursive);
    platform::Config& config = TheConfig();
    config.SetOverride("serverEndPoints.Localhost.host", "127.0.0.1");
    config.SetOverride("serverEndPoints.Localhost.port", std::to_string(server.Port()));
    Phases phases;
    {
        platform::ui::HeadlessDriver ui;
        platform::StoredSettings settings(scratch / "data");
        platform::StoredSettings::Scope settingsScope(settings);
        platform::AudioSink sink;
        platform::AudioSink::Scope sinkScope(sink);
        platform::TemplateRegistry templates;
        platform::AssetLoader::Options options;
        options.root = scratch / "assets";
        options.downloadCache = scratch / "cache";
        options.templates = &templates;
        platform::AssetLoader loader(options);
        platform::Device device(config, scratch / "data", [](const std::string&) { return std::nullopt; });
        platform::Device::Scope deviceScope(device);
        platform::HttpClient http(ui.Loop());
        platform::HttpClient::Scope httpScope(http);
        platform::services::GameServices::Options serviceOptions;
        serviceOptions.signIn = platform::services::GameServices::SignInMode::Failure;
        serviceOptions.achievementsFile = scratch / "data" / "achievements.json";
        platform::services::GameServices services(serviceOptions, &ui.Loop());
        platform::services::GameServices::Scope servicesScope(services);
        G::Clear();
        AssetPolicy::Clear();
        G::RemoteKeeper().SetTrackableUserContext(nullptr);
        BuildSettings::SetTarget("Localhost");

        TitleScene::Options title;
        title.config = &config;
        title.http = &http;
        title.services = &services;
        RegisterTitleScreens(loader, title);
        const auto start = std::chrono::steady_clock::now();
        auto mark = start;
        std::string step;
        auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
        loader.LoadScreen("entry");
        const auto deadline = start + std::chrono::seconds(300);
        while (loader.CurrentScreen() != "starting") {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the start-up did not end");
            http.WaitForActivity(0.0005);
            ui.StepFrames(1);
            platform::ui::Node* node = ui.Find("Title");
            TitleScene* scene = node != nullptr ? node->GetComponent<TitleScene>() : nullptr;
            if (scene == nullptr) continue;
            // The guest road has a notice for the failed platform sign-in; it is answered at once.
            if (scene->IsBoxShowing()) scene->ClickYes();
            if (scene->StepText() != step) {
                const auto now = std::chrono::steady_clock::now();
                if (step == Nls::Str("서버에 연결하는 중")) phases.configuration += seconds(mark, now);
                if (step == Nls::Str("자료를 불러오는 중")) phases.ready += seconds(mark, now);
                step = scene->StepText();
                mark = now;
            }
            if (scene->WaitingForTouch()) {
                if (phases.login == 0) phases.login = seconds(mark, std::chrono::steady_clock::now());
                ui.Tap();
            }
        }
        phases.mainScreen = seconds(start, std::chrono::steady_clock::now());
        if (until == Until::FirstEvent) {
            while (!FirstEventShows(ui)) {
                if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no first event");
                http.WaitForActivity(0.0005);
                ui.StepFrames(1);
            }
        }
        phases.total = seconds(start, std::chrono::steady_clock::now());
        if (until == Until::FirstEvent) {
            // At rest: the texts typed out at the normal pace (it takes this long), the event waiting; then
            // frames that should allocate nothing.
            ui.StepFrames(1800);
            const size_t before = mallinfo2().uordblks;
            constexpr int kFrames = 600;
            ui.StepFrames(kFrames);
            const size_t after = mallinfo2().uordblks;
            phases.heapPerFrame = (static_cast<double>(after) - static_cast<double>(before)) / kFrames;
        }
        ui.GetScene().Clear();
        G::Clear();
        G::RemoteKeeper().SetTrackableUserContext(nullptr);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return phases;
}

void BM_StartUp(benchmark::State& state) {
    bench::QuietLog();
    const int scale = static_cast<int>(state.range(0));
    test::ServerProcess& server = ServerFor(scale);
    Phases sum;
    for (auto _ : state) {
        const Phases phases = StartOnce(server);
        sum.configuration += phases.configuration;
        sum.ready += phases.ready;
        sum.login += phases.login;
        sum.total += phases.total;
        state.SetIterationTime(phases.total);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["configuration_ms"] = 1000 * sum.configuration / n;
    state.counters["ready_ms"] = 1000 * sum.ready / n;
    state.counters["login_ms"] = 1000 * sum.login / n;
}
BENCHMARK(BM_StartUp)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// From nothing to the first event of a new run; main_screen_ms is the part up to the main screen, and
// heap_bytes_per_frame_at_rest what 600 frames of the waiting event add to the heap in use (glibc).
void BM_StartUpToFirstEvent(benchmark::State& state) {
    bench::QuietLog();
    const int scale = static_cast<int>(state.range(0));
    test::ServerProcess& server = ServerFor(scale);
    double mainScreen = 0;
    double heapPerFrame = 0;
    for (auto _ : state) {
        const Phases phases = StartOnce(server, Until::FirstEvent);
        mainScreen += phases.mainScreen;
        heapPerFrame += phases.heapPerFrame;
        state.SetIterationTime(phases.total);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["main_screen_ms"] = 1000 * mainScreen / n;
    state.counters["heap_bytes_per_frame_at_rest"] = heapPerFrame / n;
}
BENCHMARK(BM_StartUpToFirstEvent)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One key derivation: the table encryptor derives its key and IV on every call.
void BM_KeyDerivation(benchmark::State& state) {
    const TableDataEncryptor encryptor(TheConfig());
    const std::string cipher = *encryptor.Encrypt(std::string("{}"));
    for (auto _ : state) benchmark::DoNotOptimize(encryptor.Decrypt(cipher));
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);

// Decrypting every table of the content.
void BM_DecryptTables(benchmark::State& state) {
    const Content& content = ContentOf(static_cast<int>(state.range(0)));
    const TableDataEncryptor encryptor(TheConfig());
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const auto& [name, cipher] : content.encrypted) {
            benchmark::DoNotOptimize(encryptor.Decrypt(cipher));
            bytes += static_cast<int64_t>(cipher.size());
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DecryptTables)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

platform::Task<void> Deliver(const Content* content, std::string dataName, DataLoader::Completion done) {
    const auto found = content->plain.find(dataName);
    done(found != content->plain.end() ? std::any(found->second) : std::any());
    co_return;
}

// Reading every table from its plain JSON: the data loader's pass without decryption.
void BM_ParseTables(benchmark::State& state) {
    bench::QuietLog();
    const Content& content = ContentOf(static_cast<int>(state.range(0)));
    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope(loop);
    for (auto _ : state) {
        GameDataLoaderAsync load;
        load.SetOnLoadAsync([&content](std::string name, DataLoader::Completion done) {
            return Deliver(&content, std::move(name), std::move(done));
        });
        auto task = load.LoadAsync(/*delayedLoad=*/false);
        while (!task.IsDone()) loop.Tick(0.016, 0.016);
        if (!task.Result()) state.SkipWithError("the load failed");
    }
}
BENCHMARK(BM_ParseTables)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
