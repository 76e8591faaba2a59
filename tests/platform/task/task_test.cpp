/*
 * Checks Task on its own, without an owner: the Task object holds the coroutine, and destroying or
 * resetting it destroys the frame. The tests create a task, which runs at once to its first wait,
 * step the fixture's loop, then look at the result, the recorded events or the loop's waiting
 * count. They follow values and exceptions from child to parent, compare awaiting by value with
 * awaiting by reference, and destroy frames at their waits. Counted::live and the captured errors
 * reveal frames or exceptions that got lost.
 */
#include "platform/task/task.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/task/task_fixture.h"

namespace qel::platform {
namespace {

using testing::Counted;
using Events = std::vector<std::string>;

class TaskTest : public testing::LoopTest {};

Task<int> Immediate(int value) {
    co_return value;
}

// Waits the given number of frames and ends in the last of them; with 0 it is done when the call
// returns. The Counted local makes its frame visible in Counted::live.
Task<int> AfterFrames(int frames, int value) {
    Counted guard;
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return value;
}

// With 0 it throws during the call itself. The exception does not leave the call but is stored in
// the task until Result or an awaiting parent takes it.
Task<> Fails(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    throw std::runtime_error("boom");
}

// The result cannot be copied, so the test using it would not compile if a copy were needed on the
// way.
Task<std::unique_ptr<int>> MoveOnly() {
    co_await NextFrame();
    co_return std::make_unique<int>(7);
}

TEST_F(TaskTest, StartsEagerlyAndRunsToTheFirstWait) {
    Events events;
    auto body = [](Events& out) -> Task<> {
        out.push_back("start");
        co_await NextFrame();
        out.push_back("resumed");
    };
    Task<> task = body(events);
    EXPECT_EQ(events, Events{"start"});
    EXPECT_FALSE(task.IsDone());
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(events, (Events{"start", "resumed"}));
    EXPECT_TRUE(task.IsDone());
}

// Three frames run first, so the frame number is 3 and not the initial 0. Two finished children (1
// + 2 = 3) and a predicate that is true at once leave it at 3, and the task is done without a
// further loop step.
TEST_F(TaskTest, ChildThatFinishesAtOnceCostsNoFrame) {
    auto parent = [](FrameLoop& l, std::vector<uint64_t>& frames) -> Task<int> {
        frames.push_back(l.FrameCount());
        int sum = co_await Immediate(1);
        sum += co_await Immediate(2);
        co_await Until([] { return true; });
        frames.push_back(l.FrameCount());
        co_return sum;
    };
    loop.RunFrames(3);
    std::vector<uint64_t> frames;
    Task<int> task = parent(loop, frames);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 3);
    EXPECT_EQ(frames, (std::vector<uint64_t>{3, 3}));
}

// AfterFrames(2, 5) is resumed in frames 1 and 2 and ends in the second. The parent must go on in
// that same step, giving endFrame 2 and 5 * 2 = 10; a resume put off by a frame would leave the
// task unfinished here.
TEST_F(TaskTest, ParentContinuesInTheFrameTheChildEnds) {
    auto parent = [](FrameLoop& l, uint64_t& endFrame) -> Task<int> {
        int value = co_await AfterFrames(2, 5);
        endFrame = l.FrameCount();
        co_return value * 2;
    };
    uint64_t endFrame = 0;
    Task<int> task = parent(loop, endFrame);
    loop.RunFrames(1);
    EXPECT_FALSE(task.IsDone());
    loop.RunFrames(1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(endFrame, 2u);
    EXPECT_EQ(task.Result(), 10);
}

TEST_F(TaskTest, MoveOnlyResultsMoveThroughAwait) {
    auto parent = []() -> Task<int> {
        std::unique_ptr<int> value = co_await MoveOnly();
        co_return *value;
    };
    Task<int> task = parent();
    loop.RunFrames(1);
    EXPECT_EQ(task.Result(), 7);
    Task<std::unique_ptr<int>> direct = MoveOnly();
    loop.RunFrames(1);
    // std::move applies to the task: Result on an rvalue lets the unique_ptr be moved out, and the
    // star then reads the int it points to.
    EXPECT_EQ(*std::move(direct).Result(), 7);
}

// Fails(1) throws in frame 1, and the co_await rethrows inside the parent's try block. Since the
// parent took the exception, nothing reaches the error sink.
TEST_F(TaskTest, ChildExceptionsReachTheParent) {
    auto parent = [](std::string& caught) -> Task<> {
        try {
            co_await Fails(1);
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
    };
    std::string caught;
    Task<> task = parent(caught);
    loop.RunFrames(1);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(caught, "boom");
    EXPECT_TRUE(errors.empty());

    Task<> failing = Fails(0);
    ASSERT_TRUE(failing.IsDone());
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST_F(TaskTest, MisuseIsRefused) {
    Task<> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW(empty.Result(), InvalidOperationError);
    Task<int> running = AfterFrames(1, 1);
    EXPECT_THROW(running.Result(), InvalidOperationError);

    // The refusal is thrown inside the coroutine, so it is stored in the returned task and comes
    // out of Result, not out of the call.
    auto awaitEmpty = []() -> Task<> {
        Task<> nothing;
        co_await nothing;
    };
    EXPECT_THROW(awaitEmpty().Result(), InvalidOperationError);

    // One task, two awaiters: the second is refused rather than left hanging.
    auto awaitRef = [](Task<int>& child) -> Task<int> { co_return co_await child; };
    // The first awaiter holds its place in the running task. The second fails at once, and that
    // must not disturb the first, which still gets its 1 after the frame.
    Task<int> first = awaitRef(running);
    Task<int> second = awaitRef(running);
    ASSERT_TRUE(second.IsDone());
    EXPECT_THROW(second.Result(), InvalidOperationError);
    loop.RunFrames(1);
    EXPECT_EQ(first.Result(), 1);
    // A finished task can be awaited again by reference.
    EXPECT_EQ(awaitRef(running).Result(), 1);
}

// Being done is not enough to report a stored exception, because Result could still be called. The
// report comes when the task is destroyed without that, and the inner braces set that moment. In
// the second half Result has handed the exception out, so destruction stays silent.
TEST_F(TaskTest, UnobservedExceptionIsReportedWhenTheTaskGoes) {
    {
        Task<> failing = Fails(1);
        loop.RunFrames(1);
        EXPECT_TRUE(failing.IsDone());
        EXPECT_TRUE(errors.empty());
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);

    errors.clear();
    {
        Task<> observed = Fails(0);
        EXPECT_THROW(observed.Result(), std::runtime_error);
    }
    EXPECT_TRUE(errors.empty());
}

// The child is destroyed from outside while the parent waits for it. The parent is not resumed
// inside reset(), after which the outcome is still empty, but in the next frame, where its
// co_await throws.
TEST_F(TaskTest, AwaitingATaskDestroyedByItsHolderRaisesTaskCancelled) {
    auto parent = [](Task<int>& child, std::string& outcome) -> Task<> {
        Counted guard;
        try {
            co_await child;
            outcome = "finished";
        } catch (const TaskCancelledError&) {
            outcome = "cancelled";
        }
    };
    auto child = std::make_unique<Task<int>>(AfterFrames(5, 1));
    std::string outcome;
    Task<> task = parent(*child, outcome);
    loop.RunFrames(1);
    child.reset();
    EXPECT_EQ(outcome, "");
    loop.RunFrames(1);
    EXPECT_EQ(outcome, "cancelled");
    EXPECT_TRUE(task.IsDone());
}

// Resetting the parent must also undo its claim on the child. The child ends two frames later and
// would otherwise resume a destroyed frame.
TEST_F(TaskTest, DestroyingTheParentLeavesATaskAwaitedByReferenceRunning) {
    auto parent = [](Task<int>& child) -> Task<> { co_await child; };
    Task<int> child = AfterFrames(2, 4);
    Task<> task = parent(child);
    task.Reset();
    loop.RunFrames(2);
    ASSERT_TRUE(child.IsDone());
    EXPECT_EQ(child.Result(), 4);
}

TEST_F(TaskTest, DestroyingAParentDestroysTheChildItAwaitsByValue) {
    auto parent = []() -> Task<> {
        Counted guard;
        co_await AfterFrames(10, 0);
    };
    Task<> task = parent();
    loop.RunFrames(1);
    // Parent and child each hold a Counted, but there is one wait: the parent hangs on its child,
    // not on the loop.
    EXPECT_EQ(Counted::live, 2);
    EXPECT_EQ(loop.WaitingTaskCount(), 1u);
    task.Reset();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(loop.WaitingTaskCount(), 0u);
    // Runs past the ten frames the child would have taken, so that a wait left in the loop would
    // get its chance to resume a destroyed frame.
    loop.RunFrames(20);
}

// Every kind of wait is counted while it waits, and no longer once its frame goes away, whether
// that happens between frames or while the loop walks the queue that holds it.
TEST_F(TaskTest, WaitingCountFollowsEveryKindOfWait) {
    enum class Kind { NextFrame, EndOfFrame, Seconds, Until };
    // Waits again as soon as a wait is over, so a task adds one to the count between frames for as
    // long as it lives.
    auto wait = [](Kind kind) -> Task<> {
        for (;;) {
            switch (kind) {
                case Kind::NextFrame:
                    co_await NextFrame();
                    break;
                case Kind::EndOfFrame:
                    co_await EndOfFrame();
                    break;
                case Kind::Seconds:
                    co_await Seconds(10);
                    break;
                case Kind::Until:
                    co_await Until([] { return false; });
                    break;
            }
        }
    };
    // The first task in the queue stops others later in the same queues while the loop walks them.
    auto stopper = [](std::vector<Task<>>& others) -> Task<> {
        // The third resume ends this loop, so the resets happen in frame 3, in the middle of the
        // loop's walk. Indexes 4 to 7 are the second copy, one task of each kind. The vector is
        // still empty when this task starts, but it is not read before then.
        for (int frame = 0; frame < 3; ++frame) co_await NextFrame();
        for (size_t i = 4; i < 8; ++i) others[i].Reset();
        co_await NextFrame();
    };
    std::vector<Task<>> tasks;
    Task<> stopping = stopper(tasks);
    for (int copy = 0; copy < 3; ++copy) {
        for (Kind kind : {Kind::NextFrame, Kind::EndOfFrame, Kind::Seconds, Kind::Until}) tasks.push_back(wait(kind));
    }
    // Three copies of four kinds make 12, plus the stopper. Resetting the first copy leaves 13 - 4
    // = 9, the stopper's resets in frame 3 leave 5, and its own end in frame 4 leaves the 4 of the
    // last copy.
    EXPECT_EQ(loop.WaitingTaskCount(), 13u);
    loop.RunFrames(2);
    EXPECT_EQ(loop.WaitingTaskCount(), 13u);
    for (size_t i = 0; i < 4; ++i) tasks[i].Reset();
    EXPECT_EQ(loop.WaitingTaskCount(), 9u);
    loop.RunFrames(1);
    EXPECT_EQ(loop.WaitingTaskCount(), 5u);
    loop.RunFrames(1);
    EXPECT_EQ(loop.WaitingTaskCount(), 4u) << "the stopper ended";
    tasks.clear();
    EXPECT_EQ(loop.WaitingTaskCount(), 0u);
    loop.RunFrames(1);
    EXPECT_EQ(loop.WaitingTaskCount(), 0u);
}

// The text parameter refers to a temporary of the caller. It is still alive after the wait because
// the caller awaits this call in the same full expression, which keeps the temporary in the
// caller's frame. The size read below is 3 + 40 = 43.
Task<int> TakesArguments(Counted byValue, const std::string& text) {
    (void)byValue;
    co_await NextFrame();
    co_return static_cast<int>(text.size());
}

// The forms of wait expressions tasks rely on, built under the sanitizers: their
// temporaries survive the suspension and are destroyed exactly once, both when the task
// resumes and when its frame is destroyed at the wait.
TEST_F(TaskTest, WaitExpressionTemporariesAreDestroyedOnce) {
    auto body = [](bool& first, bool& flag, Events& out) -> Task<> {
        co_await Until([&first] { return first; });
        out.push_back("inline predicate");
        // Owns a Counted and a string too long for the usual in-object buffer, so a missed or
        // doubled destruction shows in the counter or as a heap error.
        auto named = [&flag, guard = Counted(), text = std::string(64, 'x')] { return flag && text.size() == 64; };
        co_await Until(named);
        out.push_back("named predicate");
        int size = co_await TakesArguments(Counted(), std::string("abc") + std::string(40, 'y'));
        out.push_back("child " + std::to_string(size));
        co_await Seconds(0.5);
        out.push_back("seconds");
    };
    // Each round destroys the task after stopAt events: at one of its four waits, or after its end
    // when stopAt is 4. The first flag is set before the first tick and the second before the
    // third, so the named predicate really has to wait. Forty ticks of 0.1 leave ample time for
    // the half second at the end.
    for (size_t stopAt = 0; stopAt <= 4; ++stopAt) {
        bool first = false;
        bool flag = false;
        Events events;
        Task<> task = body(first, flag, events);
        for (int frame = 0; frame < 40 && events.size() < stopAt; ++frame) {
            first = true;
            if (frame == 2) flag = true;
            loop.Tick(0.1, 0.1);
        }
        EXPECT_EQ(events.size(), stopAt);
        EXPECT_EQ(task.IsDone(), stopAt == 4);
        task.Reset();
        EXPECT_EQ(Counted::live, 0) << "stopped after " << stopAt << " steps";
        EXPECT_EQ(loop.WaitingTaskCount(), 0u);
    }
    // The live checks would also pass if no Counted had been built; this rules that out.
    EXPECT_GT(Counted::made, 0);
}

// In-place predicates that own values are refused at compile time (see PredicateSafeInAwait).
struct OwningPredicate {
    std::string text;
    bool operator()() const { return true; }
};
// True if Until accepts a P. A plain type is tried as an rvalue, while P& stays an lvalue by
// reference collapsing, so the same OwningPredicate is refused as a temporary and accepted as a
// named object.
template <class P>
constexpr bool kCanWaitOn = requires(P&& predicate) {
    Until(std::forward<P>(predicate));
};
static_assert(!kCanWaitOn<OwningPredicate>);
static_assert(kCanWaitOn<OwningPredicate&>);
static_assert(kCanWaitOn<bool (*)()>);

// The 2001 links are suspended behind one wait. When the deepest returns 0 in frame 1, the other
// 2000 add 1 each and finish in that same frame. Resuming each parent by a nested call would use
// more stack for every link on the way back.
TEST_F(TaskTest, LongAsynchronousChainsUnwindWithoutRecursion) {
    struct Chain {
        static Task<int> Link(int depth) {
            if (depth == 0) {
                co_await NextFrame();
                co_return 0;
            }
            co_return 1 + co_await Link(depth - 1);
        }
    };
    Task<int> task = Chain::Link(2000);
    loop.RunFrames(1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 2000);
}

}  // namespace
}  // namespace qel::platform
