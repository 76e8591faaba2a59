#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/format.h"
#include "base/ordered_dictionary.h"

namespace {

void BM_FormatTwoArguments(benchmark::State& state) {
    int gold = 1234567;
    double rate = 12.5;
    for (auto _ : state) {
        std::string text = qel::Format("Gold {0:N0}, rate {1:F2}%", gold, rate);
        benchmark::DoNotOptimize(text);
        ++gold;
    }
}
BENCHMARK(BM_FormatTwoArguments);

std::vector<int64_t> Keys(size_t count) {
    std::mt19937_64 generator(42);
    std::vector<int64_t> keys(count);
    for (auto& key : keys) key = static_cast<int64_t>(generator() % 100000000);
    return keys;
}

// Insert every key, find every key, erase every key: the map lifecycle of a run's state.
template <class Map>
void Cycle(benchmark::State& state, Map& map, const std::vector<int64_t>& keys) {
    for (auto _ : state) {
        for (const auto key : keys) map.emplace_or_set(key);
        int64_t found = 0;
        for (const auto key : keys) found += map.contains(key);
        benchmark::DoNotOptimize(found);
        for (const auto key : keys) map.erase(key);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size() * 3));
}

struct OrderedAdapter {
    qel::OrderedDictionary<int64_t, int64_t> map;
    void emplace_or_set(int64_t key) { map.Set(key, key); }
    bool contains(int64_t key) const { return map.Find(key) != nullptr; }
    void erase(int64_t key) { map.Remove(key); }
};

struct UnorderedAdapter {
    std::unordered_map<int64_t, int64_t> map;
    void emplace_or_set(int64_t key) { map[key] = key; }
    bool contains(int64_t key) const { return map.find(key) != map.end(); }
    void erase(int64_t key) { map.erase(key); }
};

void BM_OrderedDictionaryCycle(benchmark::State& state) {
    const auto keys = Keys(static_cast<size_t>(state.range(0)));
    OrderedAdapter map;
    Cycle(state, map, keys);
}
BENCHMARK(BM_OrderedDictionaryCycle)->Arg(200)->Arg(10000);

void BM_UnorderedMapCycle(benchmark::State& state) {
    const auto keys = Keys(static_cast<size_t>(state.range(0)));
    UnorderedAdapter map;
    Cycle(state, map, keys);
}
BENCHMARK(BM_UnorderedMapCycle)->Arg(200)->Arg(10000);

}  // namespace
