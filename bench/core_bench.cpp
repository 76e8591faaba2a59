// The core costs paid while the game loads: every table asset is decrypted (the encryptor derives its
// key once) and then read through the JSON binder. Decrypt reports what one key derivation would cost
// against one decryption of 1 MiB (derivation_vs_decrypt);
// the two JSON reads of the same 1 MiB table text give the binder's overhead over the parse alone
// (BM_JsonReadWithBinder / BM_JsonParseOnly).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/aes_encryptor.h"
#include "core/json_helper.h"
#include "platform/crypto/pbkdf2.h"

namespace bench {

using namespace qel;

// 1,048,576 bytes: the exact size of the encrypted text and the least size of the JSON table text.
constexpr size_t kMiB = 1 << 20;
const std::string kPhrase = "a bench pass phrase of 27 c";

// Repeats one record and then cuts to the exact byte count, so the end may fall inside a record or
// a multi-byte character. That is fine for encryption, which sees plain bytes, but the result is
// not JSON to parse.
std::string TextOf(size_t size) {
    std::string text;
    while (text.size() < size) text += R"({"Id":1010003,"Name":"불꽃의 검","Tier":3},)";
    text.resize(size);
    return text;
}

// The encryptor and the cipher text are made before the loop, so the benchmark's own time is
// decryption alone. The ratio is measured by hand after the loop, where the library's timer no
// longer runs.
void BM_AesDecrypt1MiB(benchmark::State& state) {
    const AesEncryptor encryptor(kPhrase, AesEncryptor::KeySize::KeySize128);
    const std::optional<std::string> cipher = encryptor.Encrypt(TextOf(kMiB));
    for (auto _ : state) {
        auto plain = encryptor.Decrypt(cipher);
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMiB));

    // The derivation alone, timed the same way, against one decryption.
    const std::span<const uint8_t> phrase(reinterpret_cast<const uint8_t*>(kPhrase.data()), kPhrase.size());
    const auto start = std::chrono::steady_clock::now();
    // Both sides are averaged over the same 20 rounds to smooth out single slow calls.
    constexpr int kRounds = 20;
    for (int i = 0; i < kRounds; ++i)
        benchmark::DoNotOptimize(platform::crypto::Pbkdf2HmacSha1(phrase, phrase, 1000, 32));
    const double derive = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
    const auto decryptStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) benchmark::DoNotOptimize(encryptor.Decrypt(cipher));
    const double decrypt =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - decryptStart).count() / kRounds;
    // Above 1, a derivation costs more than decrypting 1 MiB: 0.5 ms against 2 ms gives 0.25.
    state.counters["derivation_vs_decrypt"] = derive / decrypt;
}
BENCHMARK(BM_AesDecrypt1MiB)->Unit(benchmark::kMillisecond);

// Uses the same arguments as the derivation timed in BM_AesDecrypt1MiB: the phrase as both
// password and salt, 1,000 rounds and 32 bytes of output. Change both together, or this time and
// that ratio no longer describe the same work.
void BM_AesKeyDerivation(benchmark::State& state) {
    const std::span<const uint8_t> phrase(reinterpret_cast<const uint8_t*>(kPhrase.data()), kPhrase.size());
    for (auto _ : state) benchmark::DoNotOptimize(platform::crypto::Pbkdf2HmacSha1(phrase, phrase, 1000, 32));
}
BENCHMARK(BM_AesKeyDerivation)->Unit(benchmark::kMicrosecond);

// A design row of typical shape: ids, texts, an enumeration, goods texts, lists and a nested record.
enum class Grade : int32_t { Common = 0, Rare = 1, Epic = 2, Legend = 3 };
// The unnamed parameter carries no value; its type picks the overload that belongs to this
// enumeration.
constexpr auto EnumMembers(Grade) {
    return std::to_array<EnumMember<Grade>>(
        {{Grade::Common, "Common"}, {Grade::Rare, "Rare"}, {Grade::Epic, "Epic"}, {Grade::Legend, "Legend"}});
}

// TableText fills this by position in braces, so the order of the fields matters: attack, defense,
// critical chance, hit points.
struct Stats {
    int Attack = 0;
    int Defense = 0;
    float CriticalChance = 0;
    int Hp = 0;
    static auto Members() {
        return DeclareRecord<Stats>("Bench.Stats", Member("Attack", &Stats::Attack), Member("Defense", &Stats::Defense),
                                    Member("CriticalChance", &Stats::CriticalChance), Member("Hp", &Stats::Hp));
    }
};

struct Row {
    int Id = 0;
    std::string Name;
    std::string Description;
    // The type is qualified because the member has the same name, which would otherwise hide it
    // inside the struct. The Stats member below needs the same.
    bench::Grade Grade = bench::Grade::Common;
    int SortOrder = 0;
    bool Hidden = false;
    std::vector<std::string> Rewards;
    std::vector<int> Skills;
    bench::Stats Stats;
    std::optional<std::string> Image;
    // A new field has to be added to this list as well, since this is where the record's fields
    // are declared to the binder.
    static auto Members() {
        return DeclareRecord<Row>("Bench.Row", Member("Id", &Row::Id), Member("Name", &Row::Name),
                                  Member("Description", &Row::Description), Member("Grade", &Row::Grade),
                                  Member("SortOrder", &Row::SortOrder), Member("Hidden", &Row::Hidden),
                                  Member("Rewards", &Row::Rewards), Member("Skills", &Row::Skills),
                                  Member("Stats", &Row::Stats), Member("Image", &Row::Image));
    }
};

// Built once, on the first call, and then shared, so both JSON benchmarks read the same text and
// neither times its making.
const std::string& TableText() {
    static const std::string text = [] {
        std::vector<Row> rows;
        std::string written;
        // The length is refreshed once in 256 rows, because serializing all the rows after each
        // one would make the build very slow. The loop therefore ends just after such a refresh,
        // with a multiple of 256 plus one rows and at least 1 MiB of text.
        for (int i = 0; written.size() < kMiB; ++i) {
            Row row;
            row.Id = 1010000 + i;
            row.Name = "화염의 검 " + std::to_string(i);
            row.Description = "적에게 화염 피해를 입히고 2턴 동안 화상 상태로 만듭니다. 치명타 확률이 10% 증가합니다.";
            row.Grade = static_cast<Grade>(i % 4);
            row.SortOrder = i * 10;
            row.Hidden = i % 7 == 0;
            row.Rewards = {"V:1010003:5", "K:1020001"};
            row.Skills = {1020000 + i % 50, 1020100 + i % 30};
            row.Stats = {10 + i % 20, 5 + i % 10, 0.05f * static_cast<float>(i % 5), 100 + i};
            // A third of the rows have an image and the rest leave it empty, so both states of the
            // optional occur. Row 3 gets the id 1010003, grade Legend, sort order 30 and the image
            // Weapon/1010003.
            if (i % 3 == 0) row.Image = "Weapon/" + std::to_string(row.Id);
            rows.push_back(row);
            if (i % 256 == 0) written = JsonHelper::SerializeObject(rows);
        }
        return JsonHelper::SerializeObject(rows);
    }();
    return text;
}

// The baseline: the text becomes a generic document and no Row is built. The document is destroyed
// inside the loop body, so freeing it is part of the time.
void BM_JsonParseOnly(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        auto document = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond);

// Reads the same text into separately owned rows, and freeing them is timed too, as in the
// baseline, so the two figures can be divided.
void BM_JsonReadWithBinder(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        auto rows = JsonHelper::DeserializeObject<std::vector<std::shared_ptr<const Row>>>(text);
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonReadWithBinder)->Unit(benchmark::kMillisecond);

}  // namespace bench
