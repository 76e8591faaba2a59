// Stored settings are saved after each preference change and before every stage event (the
// saved run), so a save of a full store must stay far below a frame's budget. The figure is
// dominated by the two fsyncs; run with TMPDIR on the disk the data directory lives on.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/settings/stored_settings.h"

namespace {

namespace fs = std::filesystem;

class TempDirectory {
  public:
    TempDirectory() {
        std::string pattern = (fs::temp_directory_path() / "qel-bench-settings-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempDirectory() { fs::remove_all(_path); }
    const fs::path& Path() const { return _path; }

  private:
    fs::path _path;
};

// 200 keys of the game's shapes: per-end-point JSON records, counters, and (with a saved run)
// one large encrypted text.
void Fill(qel::platform::StoredSettings& settings, size_t savedRunBytes) {
    for (int i = 0; i < 200; ++i) {
        const std::string key = "Qel:Public:Key" + std::to_string(i);
        if (i % 4 == 0) {
            settings.SetInt(key, i * 1000);
        } else {
            settings.SetString(key,
                               R"({"_bgm":true,"_sfx":false,"_text":true,"_stateFX":true,"_languageCode":"Korean"})");
        }
    }
    if (savedRunBytes > 0) settings.SetString("Qel:Public:GameContext", std::string(savedRunBytes, 'Q'));
}

void BM_SettingsSave200Keys(benchmark::State& state) {
    TempDirectory dir;
    qel::platform::StoredSettings settings(dir.Path());
    Fill(settings, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        if (!settings.Save()) state.SkipWithError("save failed");
    }
    state.SetLabel(state.range(0) ? "with a saved run" : "preferences only");
}
BENCHMARK(BM_SettingsSave200Keys)->Arg(0)->Arg(48 << 10)->Unit(benchmark::kMicrosecond);

void BM_SettingsLoad200Keys(benchmark::State& state) {
    TempDirectory dir;
    {
        qel::platform::StoredSettings settings(dir.Path());
        Fill(settings, static_cast<size_t>(state.range(0)));
        settings.Save();
    }
    for (auto _ : state) {
        qel::platform::StoredSettings settings(dir.Path());
        benchmark::DoNotOptimize(settings.Count());
    }
}
BENCHMARK(BM_SettingsLoad200Keys)->Arg(0)->Arg(48 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace
