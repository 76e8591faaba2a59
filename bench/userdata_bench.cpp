// The account's byte forms: the snapshot of a large account (1,000 play logs, 200 dictionary
// entries) written and read, and the change set of a run, with the same bytes parsed by the
// code protoc generates from tests/userdata/account.proto as the peer to beat (built when
// cmake/QelProto.cmake is included).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/date_time.h"
#include "userdata/trackable_user_context.h"
#include "userdata/user_context_io.h"
#include "userdata/vrel_user_extensions.h"

#ifdef QEL_HAVE_ACCOUNT_PROTO
#include "account.pb.h"
#endif

namespace {

namespace Model = qel::Vrel::PellanSupport::GameCommon::Model;
using qel::DateTime;
using qel::Vrel::UserContextIO;
using qel::Vrel::UserExtensions;

// The values follow from the loop counters alone, with no clock or random source, so each run of
// the program measures the same account.
std::shared_ptr<Model::TrackableUserContext> LargeAccount() {
    auto uc = std::make_shared<Model::TrackableUserContext>();
    uc->User()->SetTag("용사#1234");
    uc->User()->SetName("Hero");
    uc->User()->SetRegisterTime(DateTime(2023, 11, 5, 8, 15, 0));
    uc->User()->SetGemCash(1200);
    uc->User()->SetGemEvent(35);
    uc->User()->SetFateLevel(12);
    uc->Statistics()->SetPlayCount(1000);
    uc->Statistics()->SetHardestCleared(4);
    uc->Statistics()->SetFateExp(480);
    uc->Statistics()->SetExpEarnDate(DateTime(2024, 3, 1));
    for (int i = 0; i < 60; ++i) uc->Characters()->Add(1060001 + i, std::make_shared<Model::UserCharacter>(1));
    for (int i = 0; i < 60; ++i) uc->Scenarios()->Add(1080001 + i, std::make_shared<Model::UserScenario>(1, i % 5));
    for (int i = 0; i < 20; ++i) uc->PaymentTypeTransactionCount()->Add(static_cast<uint8_t>(i), 1000 + i);
    // Even keys hold the highest and the lowest bit; for odd keys the shift drops the highest bit
    // and leaves 2.
    for (int i = 0; i < 10; ++i)
        uc->PackageProductState()->Add(static_cast<uint8_t>(i), 0x8000000000000001ULL << (i % 2));
    // The remainder keeps the day within 1 to 28: i = 27 gives March 28, and i = 28 starts again
    // at March 1.
    for (int i = 0; i < 30; ++i)
        uc->RewardedAds()->Add(600001 + i,
                               std::make_shared<Model::UserRewardedAd>(i % 4, DateTime(2024, 3, 1 + i % 28)));
    for (int i = 0; i < 20; ++i)
        uc->Subscriptions()->Add(5030001 + i,
                                 std::make_shared<Model::UserSubscription>(DateTime(2024, 4, 1, 12, 0, 0)));
    // Keys run from 1 to 1000, which leaves 1001 free for the log a run adds. The third argument
    // stays within the 60 scenario ids added above: i = 60 gives 1080001 again.
    for (int i = 1; i <= 1000; ++i)
        uc->PlayLogs()->Add(i, std::make_shared<Model::UserPlayLogData>(4010001 + i % 50, 1 + i % 6, 1080001 + i % 60,
                                                                        i % 5, i % 7 == 0));
    return uc;
}

// Built on the first call and shared by the benchmarks after that. The const covers only the
// pointer, not the account behind it, so code that changes the account has to work on a Clone, or
// the later benchmarks would measure something else.
const std::shared_ptr<Model::TrackableUserContext>& Account() {
    static const auto account = LargeAccount();
    return account;
}

// Saved once from the shared account; the readers here and the protoc peers all parse these same
// bytes, which makes their times comparable.
const std::vector<uint8_t>& SnapshotBytes() {
    static const auto bytes = UserContextIO::SaveToBytes(Account().get());
    return bytes;
}

// What a finished run records in its copy of the account.
const std::vector<uint8_t>& RunChangeBytes() {
    static const auto bytes = [] {
        auto copy = Account()->Clone();
        // The tracker is attached before the first setter, so that the changes below are made with
        // it in place; ComputeChanges then turns them into bytes.
        copy->SetTracker(std::make_shared<Model::TrackableUserContextTracker>());
        copy->Statistics()->SetPlayCount(1001);
        copy->Statistics()->SetHardestCleared(5);
        // With the oldest log removed and 1001 added, the account still holds 1000 logs, and the
        // change set carries a removal as well as an addition.
        copy->PlayLogs()->Remove(1);
        copy->PlayLogs()->Add(1001, std::make_shared<Model::UserPlayLogData>(4010049, 3, 1080007, 5, false));
        // LargeAccount gave this id (i = 6) the values 1 and 1, so this replaces an existing entry
        // rather than adding one.
        copy->Scenarios()->Set(1080007, std::make_shared<Model::UserScenario>(1, 5));
        return UserExtensions::ComputeChanges(*copy);
    }();
    return bytes;
}

// Account() is called ahead of the loop and SnapshotBytes() after it, so neither the first
// building nor the first saving is timed.
void BM_SnapshotWrite(benchmark::State& state) {
    const auto& account = Account();
    for (auto _ : state) {
        auto bytes = UserContextIO::SaveToBytes(account.get());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SnapshotBytes().size()));
}
BENCHMARK(BM_SnapshotWrite);

// The loaded context is released at the end of each pass, so the time includes its destruction as
// well as the parsing.
void BM_SnapshotRead(benchmark::State& state) {
    const auto& bytes = SnapshotBytes();
    for (auto _ : state) {
        auto uc = UserContextIO::LoadFromBytes(bytes);
        benchmark::DoNotOptimize(uc.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SnapshotRead);

void BM_SnapshotHash(benchmark::State& state) {
    const auto& account = Account();
    for (auto _ : state) {
        auto hash = UserExtensions::ComputeHash(account.get());
        benchmark::DoNotOptimize(hash.data());
    }
}
BENCHMARK(BM_SnapshotHash);

void BM_RunChangeSetWrite(benchmark::State& state) {
    auto copy = Account()->Clone();
    copy->SetTracker(std::make_shared<Model::TrackableUserContextTracker>());
    // Replays the recorded run onto a fresh clone that already has its tracker, so the loop writes
    // a run's changes without repeating the setter calls.
    UserExtensions::Restore(*copy, std::span<const uint8_t>(RunChangeBytes()));
    for (auto _ : state) {
        auto bytes = UserExtensions::ComputeChanges(*copy);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_RunChangeSetWrite);

// Reads the change set into a tracker only; applying it to an account is not part of this time.
void BM_RunChangeSetRead(benchmark::State& state) {
    const auto& bytes = RunChangeBytes();
    for (auto _ : state) {
        auto tracker = UserContextIO::LoadTrackerFromBytes(bytes);
        benchmark::DoNotOptimize(tracker.get());
    }
}
BENCHMARK(BM_RunChangeSetRead);

#ifdef QEL_HAVE_ACCOUNT_PROTO

// The message is made anew in each pass, as BM_SnapshotRead makes a new context, so both times
// include building and destroying the result.
void BM_ProtocSnapshotParse(benchmark::State& state) {
    const auto& bytes = SnapshotBytes();
    for (auto _ : state) {
        qel::test::UserContext message;
        if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) state.SkipWithError("parse");
        benchmark::DoNotOptimize(message);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ProtocSnapshotParse);

// The message is filled once before the loop, so only serializing is timed. The rate counts the
// snapshot's size, as BM_SnapshotWrite does, so the two can be compared directly.
void BM_ProtocSnapshotSerialize(benchmark::State& state) {
    qel::test::UserContext message;
    message.ParseFromArray(SnapshotBytes().data(), static_cast<int>(SnapshotBytes().size()));
    for (auto _ : state) {
        auto bytes = message.SerializeAsString();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SnapshotBytes().size()));
}
BENCHMARK(BM_ProtocSnapshotSerialize);

// The peer of BM_RunChangeSetRead, on the same bytes; neither reports a byte rate, so compare the
// time per iteration.
void BM_ProtocRunChangeSetParse(benchmark::State& state) {
    const auto& bytes = RunChangeBytes();
    for (auto _ : state) {
        qel::test::UserContextTracker message;
        if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) state.SkipWithError("parse");
        benchmark::DoNotOptimize(message);
    }
}
BENCHMARK(BM_ProtocRunChangeSetParse);

#endif

}  // namespace
