// Nls::Str runs for every text the player sees, often several per frame while dialogs build.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/language_code.h"
#include "core/nls.h"

namespace {

// A table the size of the game's (a few thousand texts), keys of typical Korean length.
std::vector<std::string> LoadTable(size_t count) {
    // The keys are returned as well as loaded, so a caller can ask for texts that are known to be
    // in the table.
    std::vector<std::string> keys;
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        keys.push_back("보석이 부족합니다. 상점으로 이동하시겠습니까? #" + std::to_string(i));
        // One row is key, tab, translation, newline. The number keeps the keys distinct: i = 7
        // gives a key and a translation that both end in "#7".
        text += keys.back() + "\tNot enough gems. Go to the shop? #" + std::to_string(i) + "\n";
    }
    // Nls is used through static calls, so the benchmarks in this process share its state.
    // Starting from Reset keeps a table loaded by an earlier benchmark out of this one's figures.
    qel::Nls::Reset();
    qel::Nls::LoadTableFromText(qel::LanguageCode::English, text, true);
    qel::Nls::SetLanguage(qel::LanguageCode::English);
    return keys;
}

// Walks the whole table in order and wraps by the modulo (pass 5000 asks for key 0 again), so the
// figure is not that of one entry looked up over and over.
void BM_NlsStrHit(benchmark::State& state) {
    const auto keys = LoadTable(5000);
    size_t i = 0;
    for (auto _ : state) {
        std::string text = qel::Nls::Str(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_NlsStrHit);

void BM_NlsStrMissShowsTheSource(benchmark::State& state) {
    LoadTable(5000);
    // Has no "#number" ending, which the loaded keys all have, so no row matches.
    const std::string key = "번역되지 않은 문장입니다.";
    for (auto _ : state) {
        std::string text = qel::Nls::Str(key);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_NlsStrMissShowsTheSource);

void BM_NlsStrMissWithTilde(benchmark::State& state) {
    LoadTable(5000);
    // The sentence of the previous benchmark plus "~2", also without a row; the two figures side
    // by side show what the ending costs.
    const std::string key = "번역되지 않은 문장입니다.~2";
    for (auto _ : state) {
        std::string text = qel::Nls::Str(key);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_NlsStrMissWithTilde);

void BM_NlsStrEnum(benchmark::State& state) {
    LoadTable(5000);
    for (auto _ : state) {
        // Takes the overload for an enum value, with no text key built by the caller.
        std::string text = qel::Nls::Str(qel::LanguageCode::Korean);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_NlsStrEnum);

void BM_NlsFormatHit(benchmark::State& state) {
    qel::Nls::Reset();
    // The translation uses the arguments in the opposite order: 100 and "검" give "Buy 검 for 100
    // gems?".
    qel::Nls::LoadTableFromText(qel::LanguageCode::English, "{0}보석으로 {1} 구매합니다.\tBuy {1} for {0} gems?\n",
                                true);
    qel::Nls::SetLanguage(qel::LanguageCode::English);
    int price = 100;
    for (auto _ : state) {
        // The price rises with each pass, so the number has to be formatted anew.
        std::string text = qel::Nls::Format("{0}보석으로 {1} 구매합니다.", price++, "검");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_NlsFormatHit);

void BM_TranslationTableLoad5000(benchmark::State& state) {
    std::string text;
    for (size_t i = 0; i < 5000; ++i) {
        text += "보석이 부족합니다. 상점으로 이동하시겠습니까? #" + std::to_string(i) +
                "\tNot enough gems.\\nGo to the shop? #" + std::to_string(i) + "\r\n";
    }
    for (auto _ : state) {
        // A new table per pass, so a load never runs over the rows of the one before; building and
        // destroying it is timed too.
        qel::TranslationTable table;
        table.LoadTableFromText(text);
        benchmark::DoNotOptimize(table.Table().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TranslationTableLoad5000);

}  // namespace
