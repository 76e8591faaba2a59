// Frame loop costs: resuming many waiting tasks in one Tick, and a Tick with nothing to do.

#include <benchmark/benchmark.h>

#include "platform/task/frame_loop.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"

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
    for (auto _ : state) loop.Tick(1.0 / 60, 1.0 / 60);
    state.SetItemsProcessed(resumes);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(resumes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeNextFrameWaiters)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
