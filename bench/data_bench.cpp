// The game's whole design-data load over the sample content and over generated content a hundred times
// larger, against its floor: decrypting the same assets and parsing them as plain JSON. Both read the
// encrypted table assets from memory, so file reads count in neither. Throughput is in bytes of
// encrypted assets per second. The parts of the pass: decryption alone, the game's JSON reader alone
// and the library's reader on the same texts (its peer); the rest of the pass is binding and installing.

#include <benchmark/benchmark.h>

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/log_manager.h"
#include "core/table_data_encryptor.h"
#include "data/game_data_loader_async.h"
#include "platform/config.h"
#include "platform/json/json.h"
#include "platform/task/frame_loop.h"
#include "support/sample_tables.h"

namespace {

using namespace qel;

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
    for (auto& table : bench::ScaledSampleTables(Encryptor(), scale)) {
        it->second.bytes += static_cast<int64_t>(table.encrypted.size());
        it->second.encrypted.emplace(std::move(table.name), std::move(table.encrypted));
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

void BM_LoadPass(benchmark::State& state) {
    bench::QuietLog();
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
