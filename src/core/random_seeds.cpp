/*
 * Derives repeatable seeds per named source from one fixed seed, or leaves each generator to
 * std::random_device when none is fixed. The shared instance holds the fixed seed and the counts,
 * and MakeGenerator turns what Next gives into a generator.
 */
#include "core/random_seeds.h"

#include <stdexcept>

#include "base/parse.h"
#include "core/collection_extensions.h"
#include "core/random_utility.h"
#include "platform/config.h"

namespace qel {
namespace {

// SplitMix64's finaliser: neighbouring inputs give unrelated seeds.
uint64_t Mix(uint64_t x) {
    // Every step is reversible modulo 2^64, so different inputs never give the same output.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint64_t NameHash(std::string_view name) {
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace

RandomSeeds& RandomSeeds::Shared() {
    static RandomSeeds seeds;
    return seeds;
}

void RandomSeeds::SetFixed(std::optional<uint64_t> seed) {
    // Must come first: SetGenerator(nullptr) asks Shared() for its replacement, which would
    // otherwise be seeded from the old state.
    Shared() = RandomSeeds(seed);
    Ostrel::Core::Utility::RandomUtility::SetGenerator(nullptr);
    RandomUtility::SetGenerator(nullptr);
    CollectionExtensions::SetGenerator(nullptr);
}

std::optional<uint64_t> RandomSeeds::FromConfig(const platform::Config& config) {
    const std::string text = config.GetString(SettingKey, "");
    if (text.empty()) return std::nullopt;
    if (auto seed = TryParseUInt64(text)) return seed;
    throw std::runtime_error("setting " + std::string(SettingKey) +
                             " is not a whole number from 0 to 18446744073709551615 (empty for a new seed each run)");
}

std::optional<uint64_t> RandomSeeds::Next(std::string_view source) {
    if (!_fixed) return std::nullopt;
    auto count = _counts.find(source);
    if (count == _counts.end()) count = _counts.emplace(std::string(source), 0).first;
    // The inner Mix scatters the fixed seed and name before the count is added; without it, count
    // 1 of one fixed seed could equal count 0 of a neighbouring one. Counts start at 0.
    return Mix(Mix(*_fixed ^ NameHash(source)) + count->second++);
}

std::shared_ptr<IRandomGenerator> RandomSeeds::MakeGenerator(std::string_view source) {
    if (auto seed = Next(source)) return std::make_shared<StdRandomGenerator>(*seed);
    return std::make_shared<StdRandomGenerator>();
}

}  // namespace qel
