// Frame loop costs: resuming many waiting tasks in one Tick, and a Tick with nothing to do. The
// resume cost should stay flat from 10,000 to 100,000 waiting tasks, with no allocation in a frame
// (allocations_per_frame counts every operator new while the frames run).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <coroutine>
#include <exception>
#include <vector>
#include <cstdlib>
#include <new>

#include "platform/task/frame_loop.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"

namespace {
std::atomic<int64_t> g_allocations{0};
}  // namespace

// The replaced global forms below pair malloc with free; GCC, seeing both, takes the free for one of
// a pointer from new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace qel::platform;

Task<> EveryFrame(int64_t& resumes) {
    for (;;) {
        co_await NextFrame();
        ++resumes;
    }
}

// 10,000 tasks waiting on NextFrame; one iteration is one Tick that resumes all of them.
void BM_ResumeNextFrameWaiters(benchmark::State& state) {
    FrameLoop loop;
    FrameLoop::Scope scope(loop);
    TaskOwner owner;
    const auto tasks = static_cast<int>(state.range(0));
    int64_t resumes = 0;
    for (int i = 0; i < tasks; ++i) StartTask(owner, EveryFrame(resumes));
    loop.RunFrames(3);  // the queues reach their size
    resumes = 0;
    const int64_t allocationsBefore = g_allocations.load();
    for (auto _ : state) loop.Tick(1.0 / 60, 1.0 / 60);
    const int64_t allocations = g_allocations.load() - allocationsBefore;
    state.SetItemsProcessed(resumes);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(resumes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_ResumeNextFrameWaiters)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The peer: bare coroutines that only count, resumed from a vector of handles.
struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

BareCoroutine BareEveryFrame(int64_t& resumes) {
    for (;;) {
        co_await std::suspend_always{};
        ++resumes;
    }
}

void BM_ResumeBareCoroutines(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    int64_t resumes = 0;
    std::vector<std::coroutine_handle<BareCoroutine::promise_type>> handles;
    for (size_t i = 0; i < count; ++i) handles.push_back(BareEveryFrame(resumes).handle);
    for (auto _ : state) {
        for (const auto handle : handles) handle.resume();
        benchmark::ClobberMemory();
    }
    for (const auto handle : handles) handle.destroy();
    state.SetItemsProcessed(resumes);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(resumes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeBareCoroutines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

Task<> Timed(int64_t& resumes) {
    for (;;) {
        co_await Seconds(1.0 / 120);
        ++resumes;
    }
}

// The same with game-time waits, which are checked every frame until due.
void BM_ResumeSecondsWaiters(benchmark::State& state) {
    FrameLoop loop;
    FrameLoop::Scope scope(loop);
    TaskOwner owner;
    int64_t resumes = 0;
    for (int i = 0; i < 10000; ++i) StartTask(owner, Timed(resumes));
    for (auto _ : state) loop.Tick(1.0 / 60, 1.0 / 60);
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_ResumeSecondsWaiters)->Unit(benchmark::kMicrosecond);

// A frame with no tasks, no handlers and nothing posted.
void BM_IdleTick(benchmark::State& state) {
    FrameLoop loop;
    FrameLoop::Scope scope(loop);
    for (auto _ : state) loop.Tick(1.0 / 60, 1.0 / 60);
}
BENCHMARK(BM_IdleTick);

// Starting a task on an owner and stopping it again.
void BM_StartAndStop(benchmark::State& state) {
    FrameLoop loop;
    FrameLoop::Scope scope(loop);
    TaskOwner owner;
    int64_t resumes = 0;
    for (auto _ : state) {
        TaskHandle handle = StartTask(owner, EveryFrame(resumes));
        handle.Stop();
    }
}
BENCHMARK(BM_StartAndStop);

}  // namespace
