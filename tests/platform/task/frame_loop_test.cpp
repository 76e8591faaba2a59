#include "platform/task/frame_loop.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/task/task.h"
#include "platform/task/task_fixture.h"

namespace qel::platform {
namespace {

using Events = std::vector<std::string>;

class FrameLoopTest : public testing::LoopTest {
  protected:
    Task<> _keep;

    // Handlers on every phase, recording "<phase>" each time they run.
    std::vector<Subscription> RecordPhases(Events& events) {
        std::vector<Subscription> subscriptions;
        for (size_t i = 0; i < kPhaseCount; ++i) {
            auto phase = static_cast<Phase>(i);
            subscriptions.push_back(
                loop.OnPhase(phase, [&events, phase] { events.push_back(std::string(PhaseName(phase))); }));
        }
        return subscriptions;
    }
};

Task<> Waits(Events& events, std::string name, bool endOfFrame) {
    if (endOfFrame) {
        co_await EndOfFrame();
    } else {
        co_await NextFrame();
    }
    events.push_back(name);
}

TEST_F(FrameLoopTest, PhasesRunInTheirFixedOrder) {
    Events events;
    auto subscriptions = RecordPhases(events);
    loop.Post([&events] { events.push_back("posted"); });
    Task<> next = Waits(events, "next-frame task", false);
    Task<> end = Waits(events, "end-of-frame task", true);
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(events, (Events{"posted", "Callbacks", "Update", "next-frame task", "NextFrame", "Tweens",
                              "end-of-frame task", "EndOfFrame", "Destroy", "ScreenLoad"}));
}

TEST_F(FrameLoopTest, WaitsBegunDuringAFrameLandWhereTheRulesSay) {
    Events events;
    uint64_t frame = 0;
    // Started in Update: NextFrame belongs to the next frame, EndOfFrame to this one.
    Subscription update = loop.OnPhase(Phase::Update, [&] {
        if (loop.FrameCount() == 1) {
            auto body = [](FrameLoop& l, Events& out) -> Task<> {
                co_await EndOfFrame();
                out.push_back("eof@" + std::to_string(l.FrameCount()));
                co_await EndOfFrame();  // awaited inside the EndOfFrame phase: next frame
                out.push_back("eof@" + std::to_string(l.FrameCount()));
                co_await NextFrame();
                out.push_back("next@" + std::to_string(l.FrameCount()));
            };
            _keep = body(loop, events);
        }
        frame = loop.FrameCount();
    });
    loop.RunFrames(4);
    EXPECT_EQ(frame, 4u);
    EXPECT_EQ(events, (Events{"eof@1", "eof@2", "next@3"}));
}

TEST_F(FrameLoopTest, PostedCallbacksRunAtTheStartOfTheNextFrame) {
    Events events;
    loop.Post([&] {
        events.push_back("first");
        loop.Post([&] { events.push_back("posted while draining"); });
    });
    std::thread worker([&] { loop.Post([&] { events.push_back("from a thread"); }); });
    worker.join();
    EXPECT_TRUE(events.empty());
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(events, (Events{"first", "from a thread"}));
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(events, (Events{"first", "from a thread", "posted while draining"}));
}

TEST_F(FrameLoopTest, HandlersMayChangeSubscriptionsWhileTheirPhaseRuns) {
    Events events;
    Subscription late;
    Subscription self;
    Subscription other;
    self = loop.OnPhase(Phase::Update, [&] {
        events.push_back("self");
        self.Reset();  // unsubscribes itself while running
        other.Reset();
        late = loop.OnPhase(Phase::Update, [&] { events.push_back("late"); });
    });
    other = loop.OnPhase(Phase::Update, [&] { events.push_back("other"); });
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(events, Events{"self"});
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(events, (Events{"self", "late"}));
    late.Reset();
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(events.size(), 2u);

    // A subscription may outlive its loop.
    Subscription survivor;
    {
        FrameLoop inner;
        survivor = inner.OnPhase(Phase::Update, [] {});
    }
    survivor.Reset();
}

TEST_F(FrameLoopTest, NothingThrownInAFrameLeavesTick) {
    Events events;
    Subscription failing = loop.OnPhase(Phase::Update, [] { throw std::runtime_error("handler broke"); });
    Subscription after = loop.OnPhase(Phase::Update, [&] { events.push_back("after"); });
    loop.Post([] { throw 42; });
    TaskOwner owner;
    StartTask(owner, Waits(events, "task", false));
    auto failingTask = []() -> Task<> {
        co_await NextFrame();
        throw std::logic_error("task broke");
    };
    StartTask(owner, failingTask());
    EXPECT_NO_THROW(loop.Tick(0.1, 0.1));
    EXPECT_EQ(events, (Events{"after", "task"}));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("unknown exception"), std::string::npos);
    EXPECT_NE(errors[1].find("handler broke"), std::string::npos);
    EXPECT_NE(errors[2].find("task broke"), std::string::npos);
    EXPECT_EQ(owner.RunningTaskCount(), 0u);
}

TEST_F(FrameLoopTest, TimeScaleAppliesToGameTimeOnly) {
    loop.SetTimeScale(0.5);
    loop.Tick(0.2, 0.2);
    EXPECT_DOUBLE_EQ(loop.DeltaTime(), 0.1);
    EXPECT_DOUBLE_EQ(loop.GameTime(), 0.1);
    EXPECT_DOUBLE_EQ(loop.RealTime(), 0.2);
    loop.Tick(-1, std::numeric_limits<double>::quiet_NaN());  // bad steps count as 0
    EXPECT_DOUBLE_EQ(loop.GameTime(), 0.1);
    EXPECT_DOUBLE_EQ(loop.RealTime(), 0.2);
    EXPECT_EQ(loop.FrameCount(), 2u);
    EXPECT_THROW(loop.SetTimeScale(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(loop.SetTimeScale(std::numeric_limits<double>::infinity()), ArgumentOutOfRangeError);
    EXPECT_DOUBLE_EQ(loop.TimeScale(), 0.5);
}

TEST_F(FrameLoopTest, GameAndRealTimeWaitsUnderATimeScale) {
    auto waiter = [](FrameLoop& l, bool real, double seconds, uint64_t& frame) -> Task<> {
        if (real) {
            co_await RealSeconds(seconds);
        } else {
            co_await Seconds(seconds);
        }
        frame = l.FrameCount();
    };
    uint64_t game = 0, real = 0, zero = 0, frozen = 0;
    Task<> a = waiter(loop, false, 1.0, game);
    Task<> b = waiter(loop, true, 1.0, real);
    Task<> c = waiter(loop, false, 0.0, zero);
    loop.SetTimeScale(0.5);
    loop.RunFrames(60);
    EXPECT_EQ(real, 60u);  // 60 steps of 1/60 s, despite rounding in the sum
    EXPECT_EQ(game, 0u);
    EXPECT_EQ(zero, 1u);  // a zero wait still spends one frame
    loop.RunFrames(60);
    EXPECT_EQ(game, 120u);

    loop.SetTimeScale(0);
    Task<> d = waiter(loop, false, 0.01, frozen);
    loop.RunFrames(100);
    EXPECT_EQ(frozen, 0u);
    loop.SetTimeScale(1);
    loop.RunFrames(1);
    EXPECT_EQ(frozen, 221u);
}

TEST_F(FrameLoopTest, UntilIsCheckedAtOnceThenOncePerFrame) {
    auto waiter = [](int& checks, int readyAt, bool& done) -> Task<> {
        co_await Until([&checks, readyAt] { return ++checks >= readyAt; });
        done = true;
    };
    int checks = 0;
    bool done = false;
    Task<> atOnce = waiter(checks, 1, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 1);

    checks = 0;
    done = false;
    Task<> later = waiter(checks, 3, done);
    EXPECT_EQ(checks, 1);
    loop.RunFrames(1);
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(done);
    loop.RunFrames(1);
    EXPECT_TRUE(done);
    loop.RunFrames(3);
    EXPECT_EQ(checks, 3);

    auto throwing = [](int& calls) -> Task<std::string> {
        try {
            co_await Until([&calls] {
                if (++calls == 2) throw std::runtime_error("predicate broke");
                return false;
            });
        } catch (const std::runtime_error& error) {
            co_return error.what();
        }
        co_return "";
    };
    int calls = 0;
    Task<std::string> caught = throwing(calls);
    loop.RunFrames(1);
    ASSERT_TRUE(caught.IsDone());
    EXPECT_EQ(caught.Result(), "predicate broke");
}

TEST_F(FrameLoopTest, TickInsideAFrameIsRefused) {
    int updates = 0;
    Subscription update = loop.OnPhase(Phase::Update, [&] {
        ++updates;
        loop.Tick(0.1, 0.1);
    });
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(loop.FrameCount(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(loop.CurrentPhase().has_value());
}

TEST_F(FrameLoopTest, RunUntilCountsFrames) {
    EXPECT_TRUE(loop.RunUntil([] { return true; }, 10));
    EXPECT_EQ(loop.FrameCount(), 0u);
    EXPECT_TRUE(loop.RunUntil([this] { return loop.FrameCount() == 3; }, 10));
    EXPECT_EQ(loop.FrameCount(), 3u);
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 5));
    EXPECT_EQ(loop.FrameCount(), 8u);
}

TEST_F(FrameLoopTest, RealTimeDriverKeepsItsScheduleAndClampsGameSteps) {
    double now = 100.0;
    std::vector<double> sleeps;
    std::vector<double> gameSteps;
    RealTimeSource clock{[&] { return now; },
                         [&](double seconds) {
                             sleeps.push_back(seconds);
                             now += seconds;
                         }};
    Subscription update = loop.OnPhase(Phase::Update, [&] {
        gameSteps.push_back(loop.DeltaTime());
        now += loop.FrameCount() == 3 ? 1.0 : 0.004;  // frame 3 stalls for a second
    });
    loop.RunRealTime([&] { return loop.FrameCount() < 5; }, 50, clock);
    ASSERT_EQ(gameSteps.size(), 5u);
    EXPECT_NEAR(gameSteps[0], 0.02, 1e-9);
    EXPECT_NEAR(gameSteps[1], 0.02, 1e-9);
    EXPECT_NEAR(gameSteps[3], FrameLoop::kMaxGameStep, 1e-9);  // after the stall
    EXPECT_NEAR(loop.RealDeltaTime(), 0.02, 1e-9);             // the schedule restarted after the stall
    // Frames 1, 2, 4 and 5 sleep for the rest of their period; the stalled one does not.
    ASSERT_EQ(sleeps.size(), 4u);
    for (double s : sleeps) EXPECT_NEAR(s, 0.016, 1e-9);
}

}  // namespace
}  // namespace qel::platform
