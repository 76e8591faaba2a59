// The game's whole design-data load over the sample content and over generated content a hundred times
// larger, against its floor: decrypting the same assets and parsing them as plain JSON. Both read the
// encrypted table assets from memory, so file reads count in neither. Throughput is in bytes of
// encrypted assets per second. The parts of the pass: decryption alone, the game's JSON reader alone
// and the library's reader on the same texts (its peer); the rest of the pass is binding and installing.

#include <benchmark/benchmark.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/json_helper.h"
#include "core/log_manager.h"
#include "core/table_data_encryptor.h"
#include "data/game_data_loader_async.h"
#include "platform/config.h"
#include "platform/json/json.h"
#include "platform/log.h"
#include "platform/task/frame_loop.h"

namespace {

using namespace qel;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every table of the content with its rows repeated `scale` times; the copies get ids of their own,
// above every id of the sample, and keep the sample's references.
std::string Scale(const std::string& text, int scale) {
    if (scale == 1) return text;
    const Json rows = platform::json::Parse(text);
    if (!rows.is_array()) return text;
    Json scaled = Json::array();
    for (int copy = 0; copy < scale; ++copy) {
        int index = 0;
        for (Json row : rows) {
            if (copy > 0 && row.is_object() && row.contains("Id")) row["Id"] = 1'500'000'000 + copy * 100'000 + index;
            scaled.push_back(std::move(row));
            ++index;
        }
    }
    return platform::json::Dump(scaled);
}

const TableDataEncryptor& Encryptor() {
    static const platform::Config config = platform::Config::LoadFile(QEL_SOURCE_DIR "/config/qel.json");
    static const TableDataEncryptor encryptor(config);
    return encryptor;
}

// Data name -> encrypted asset text, as the asset directory holds them.
struct Assets {
    std::map<std::string, std::string> encrypted;
    int64_t bytes = 0;
};

const Assets& ContentAssets(int scale) {
    static std::map<int, Assets> made;
    auto [it, added] = made.try_emplace(scale);
    if (!added) return it->second;
    for (const auto& entry : std::filesystem::directory_iterator(QEL_SOURCE_DIR "/content/tables")) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = Scale(JsonHelper::RemoveLineComment(ReadFile(entry.path())), scale);
        auto cipher = Encryptor().Encrypt(text);
        if (!cipher) throw std::runtime_error("the content does not encrypt");
        it->second.bytes += static_cast<int64_t>(cipher->size());
        it->second.encrypted.emplace(entry.path().stem().string(), std::move(*cipher));
    }
    return it->second;
}

platform::Task<void> Deliver(const Assets* assets, std::string dataName, DataLoader::Completion done) {
    const auto found = assets->encrypted.find(dataName);
    std::optional<std::string> text;
    if (found != assets->encrypted.end()) text = Encryptor().Decrypt(found->second);
    done(text ? std::any(std::move(*text)) : std::any());
    co_return;
}

platform::Task<void> Nothing() {
    co_return;
}

void Quiet() {
    static const bool quiet = (platform::Log::SetCapture([](platform::LogOutput, std::string_view) {}), true);
    (void)quiet;
}

void BM_LoadPass(benchmark::State& state) {
    Quiet();
    const Assets& assets = ContentAssets(static_cast<int>(state.range(0)));
    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope(loop);
    for (auto _ : state) {
        GameDataLoaderAsync load;
        load.OnPreLoad = Nothing;
        load.OnPostLoad = Nothing;
        load.SetOnLoadAsync([&assets](std::string dataName, DataLoader::Completion done) {
            return Deliver(&assets, std::move(dataName), std::move(done));
        });
        bool failed = false;
        load.SetOnError([&failed](const std::string&, const std::exception&) { failed = true; });
        auto task = load.LoadAsync(false);
        if (!task.IsDone() || !task.Result() || failed) {
            state.SkipWithError("the load failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * assets.bytes);
    state.counters["asset_bytes"] = static_cast<double>(assets.bytes);
}
BENCHMARK(BM_LoadPass)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_DecryptAndParseFloor(benchmark::State& state) {
    const Assets& assets = ContentAssets(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& [name, cipher] : assets.encrypted) {
            const auto text = Encryptor().Decrypt(cipher);
            Json document = platform::json::Parse(*text);
            benchmark::DoNotOptimize(document);
        }
    }
    state.SetBytesProcessed(state.iterations() * assets.bytes);
}
BENCHMARK(BM_DecryptAndParseFloor)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_DecryptOnly(benchmark::State& state) {
    const Assets& assets = ContentAssets(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& [name, cipher] : assets.encrypted) benchmark::DoNotOptimize(Encryptor().Decrypt(cipher));
    }
    state.SetBytesProcessed(state.iterations() * assets.bytes);
}
BENCHMARK(BM_DecryptOnly)->Arg(100)->Unit(benchmark::kMillisecond);

const std::vector<std::string>& PlainTexts(int scale) {
    static std::map<int, std::vector<std::string>> made;
    auto [it, added] = made.try_emplace(scale);
    if (added) {
        for (const auto& [name, cipher] : ContentAssets(scale).encrypted) it->second.push_back(*Encryptor().Decrypt(cipher));
    }
    return it->second;
}

// Throughput still counts encrypted bytes, so the parts add up against the pass.
void BM_ParseOnly(benchmark::State& state) {
    const auto& texts = PlainTexts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& text : texts) benchmark::DoNotOptimize(platform::json::Parse(text));
    }
    state.SetBytesProcessed(state.iterations() * ContentAssets(static_cast<int>(state.range(0))).bytes);
}
BENCHMARK(BM_ParseOnly)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LibraryParseOnly(benchmark::State& state) {
    const auto& texts = PlainTexts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& text : texts) benchmark::DoNotOptimize(Json::parse(text, nullptr, true, true));
    }
    state.SetBytesProcessed(state.iterations() * ContentAssets(static_cast<int>(state.range(0))).bytes);
}
BENCHMARK(BM_LibraryParseOnly)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
