/*
 * Times formatting, the ordered dictionary, Base64 and UTF-8 cleaning, the last three next to a
 * peer that does comparable work on the same input. Inputs are built before the timed loops from
 * fixed seeds or a plain counter, so both sides of a pair, and repeated runs, see the same data.
 * Results go through DoNotOptimize so that the compiler can't drop the work. Byte rates count the
 * input of the operation, so encoders count raw bytes and decoders count Base64 characters.
 */
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/base64.h"
#include "base/format.h"
#include "base/ordered_dictionary.h"
#include "base/utf16.h"

namespace {

// The number grows by one per iteration, so the formatted text is not the same constant each time.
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

// The fixed seed gives both maps the same keys, from 0 to 99,999,999. Duplicates are possible, so
// a map may hold fewer entries than count, and erasing a repeated key a second time finds nothing.
std::vector<int64_t> Keys(size_t count) {
    std::mt19937_64 generator(42);
    std::vector<int64_t> keys(count);
    for (auto& key : keys) key = static_cast<int64_t>(generator() % 100000000);
    return keys;
}

// Insert every key, find every key, erase every key: the map lifecycle of a run's state.
template <class Map>
void Cycle(benchmark::State& state, Map& map, const std::vector<int64_t>& keys) {
    // Erasing all the keys leaves the map empty again, so each iteration starts with the same
    // contents although the map object is reused.
    for (auto _ : state) {
        for (const auto key : keys) map.emplace_or_set(key);
        int64_t found = 0;
        for (const auto key : keys) found += map.contains(key);
        benchmark::DoNotOptimize(found);
        for (const auto key : keys) map.erase(key);
    }
    // Three operations per key: 200 keys count as 600 items per iteration.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size() * 3));
}

// This adapter and the next give the two maps the same three method names, so that Cycle runs
// identical steps on both. Here a null pointer from Find means the key is absent.
struct OrderedAdapter {
    qel::OrderedDictionary<int64_t, int64_t> map;
    void emplace_or_set(int64_t key) { map.Set(key, key); }
    bool contains(int64_t key) const { return map.Find(key) != nullptr; }
    void erase(int64_t key) { map.Remove(key); }
};

// Assigning through the index operator overwrites an existing key, where emplace would keep the
// old value.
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

// Base64 and UTF-8 over a login reply's worth of bytes (64 KiB), side by side with OpenSSL's block
// functions on the same bytes: the peers to stay within 1.5x of.
std::vector<uint8_t> RandomBytes(size_t count) {
    // The seed is fixed, so encoders and decoders all work from the same bytes. The cast keeps the
    // low 8 bits of each 64-bit draw.
    std::mt19937_64 generator(7);
    std::vector<uint8_t> bytes(count);
    for (auto& byte : bytes) byte = static_cast<uint8_t>(generator());
    return bytes;
}

constexpr size_t kBlockBytes = 64 * 1024;

void BM_Base64Encode(benchmark::State& state) {
    const auto bytes = RandomBytes(kBlockBytes);
    for (auto _ : state) {
        std::string text = qel::Base64Encode(bytes);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Base64Encode);

void BM_OpensslEncodeBlock(benchmark::State& state) {
    const auto bytes = RandomBytes(kBlockBytes);
    for (auto _ : state) {
        // The same owned result as ours: a string of the encoded size.
        std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
        // EVP_EncodeBlock ends its output with a NUL, hence the extra byte in the buffer: 65,536
        // bytes make 21,846 groups of four, 87,384 characters, plus one. The NUL is then popped so
        // the string has the encoded length.
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
        text.pop_back();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_OpensslEncodeBlock);

void BM_Base64Decode(benchmark::State& state) {
    const std::string text = qel::Base64Encode(RandomBytes(kBlockBytes));
    for (auto _ : state) {
        auto bytes = qel::TryBase64Decode(text);
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Base64Decode);

void BM_OpensslDecodeBlock(benchmark::State& state) {
    const std::string text = qel::Base64Encode(RandomBytes(kBlockBytes));
    for (auto _ : state) {
        // Three bytes per four characters gives 65,538 here, two more than the original 65,536.
        // EVP_DecodeBlock writes zero bytes for the padding and counts them, so the buffer needs
        // that room.
        std::vector<uint8_t> bytes(text.size() / 4 * 3);
        const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                            static_cast<int>(text.size()));
        // A negative result means the text was rejected; the run is then reported as an error
        // instead of a speed.
        if (written < 0) state.SkipWithError("decode");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OpensslDecodeBlock);

// Table text: mostly ASCII with Korean names and descriptions.
std::string MixedText(size_t size) {
    // Whole records are appended until the size is reached, so the text may run slightly past it
    // but never ends inside a multi-byte character. That keeps it valid UTF-8, and the byte rates
    // use the real length.
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        text += R"({"Id":)" + std::to_string(1010000 + i) +
                R"(,"Name":"화염의 검","Description":"적에게 화염 피해를 입힙니다.","Grade":"Rare"},)";
    }
    return text;
}

// The input is valid throughout, so this measures the case with nothing to repair; BM_CopyText
// gives the figure to hold it against.
void BM_SanitizeValidUtf8(benchmark::State& state) {
    const std::string text = MixedText(kBlockBytes);
    for (auto _ : state) {
        std::string clean = qel::SanitizeUtf8(text);
        benchmark::DoNotOptimize(clean.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SanitizeValidUtf8);

// A copy of the same text: what returning valid text as it is must approach.
void BM_CopyText(benchmark::State& state) {
    const std::string text = MixedText(kBlockBytes);
    for (auto _ : state) {
        std::string copy(text);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CopyText);

}  // namespace
