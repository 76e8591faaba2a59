/*
 * Checks what becomes of coroutine frames once a TaskOwner holds them: stopped, finished, refused,
 * failed, or waiting on a loop that is gone. Small coroutines wait in different ways; the tests
 * hand them to an owner with StartTask, step a loop with RunFrames and compare counters around a
 * stop. Counted::live tells whether locals were destroyed, Guard how many times, and the steps
 * counters whether a body ran on. A task runs up to its first wait while it is being created, so
 * live counts are already up before a frame has run.
 */
#include "platform/task/task_owner.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/task/frame_loop.h"
#include "platform/task/task_fixture.h"

namespace qel::platform {
namespace {

using testing::Counted;

// The base class's destructor checks Counted::live once more after the test body's locals are
// gone, so a test here also fails when destroying its owner leaves a frame behind.
class TaskOwnerTest : public testing::LoopTest {};

// Runs once when its frame goes, however it goes.
struct Guard {
    // Points at a counter of the test, which must outlive the frame. A copied Guard would count
    // twice, so frames build theirs in place.
    int* runs;
    ~Guard() { ++*runs; }
};

// Ends without suspending, so a co_await on it goes straight on in the same loop frame.
Task<> Immediate() {
    co_return;
}

// Has no end of its own: it goes when its frame is destroyed at the wait. The wait comes before
// the increment, so steps is unchanged by the start and then grows by one per resume.
Task<> Forever(int& steps) {
    Counted counted;
    for (;;) {
        co_await NextFrame();
        ++steps;
    }
}

// The increment and the result lie behind a wait that outlasts the three frames run before a stop,
// so a step from here would mean that a stopped child ran on.
Task<int> ChildWaiting(int& steps) {
    Counted counted;
    co_await Seconds(100);
    ++steps;
    co_return 1;
}

// One task per kind of wait, each holding a Counted and a Guard.
Task<> WaitsOn(int kind, int& steps, int& guards) {
    Counted counted;
    Guard guard{&guards};
    switch (kind) {
        case 0:
            co_await NextFrame();
            break;
        case 1:
            co_await EndOfFrame();
            break;
        case 2:
            co_await Seconds(10);
            break;
        case 3:
            co_await RealSeconds(10);
            break;
        case 4:
            co_await Until([] { return false; });
            break;
        case 5:
            // The Task returned by the call is a temporary kept in this frame until the co_await
            // ends. Destroying this frame at the wait therefore destroys the child's frame too.
            co_await ChildWaiting(steps);
            break;
        default:
            co_await Forever(steps);
            break;
    }
    // Reached once the wait is over. In the test below that happens for kinds 0 and 1, whose
    // guards then run through the normal end of the frame.
    ++steps;
}

// Stops once before the first frame and once after three. By then kinds 0 and 1 have ended,
// leaving 7 - 2 = 5 tasks, and the stop must bring the guards from 2 to 7 without running the
// first two again.
TEST_F(TaskOwnerTest, StoppingDestroysEveryFrameOfTheChain) {
    for (int stopAfterFrames : {0, 3}) {
        int steps = 0;
        int guards = 0;
        TaskOwner owner;
        for (int kind = 0; kind < 7; ++kind) StartTask(owner, WaitsOn(kind, steps, guards));
        EXPECT_EQ(Counted::live, 9);  // seven tasks, the awaited child, the inner loop
        loop.RunFrames(stopAfterFrames);
        const int ended = stopAfterFrames == 0 ? 0 : 2;  // the NextFrame and EndOfFrame tasks
        EXPECT_EQ(guards, ended);
        EXPECT_EQ(owner.RunningTaskCount(), 7u - ended);
        // After three frames steps is already 5: three from the inner Forever and one from each
        // ended task. The later check therefore compares with this value and not with zero.
        const int stepsBefore = steps;
        owner.StopAllTasks();
        EXPECT_EQ(Counted::live, 0);
        EXPECT_EQ(guards, 7);  // each guard ran exactly once
        EXPECT_EQ(owner.RunningTaskCount(), 0u);
        EXPECT_EQ(loop.WaitingTaskCount(), 0u);
        loop.RunFrames(1000);
        EXPECT_EQ(steps, stepsBefore) << "a stopped frame ran again";
        EXPECT_EQ(guards, 7);
    }
}

// The owner sits in a unique_ptr so that it can go while the handle, the loop and steps live on.
TEST_F(TaskOwnerTest, DestroyingTheOwnerStopsItsTasks) {
    int steps = 0;
    auto owner = std::make_unique<TaskOwner>();
    TaskHandle handle = StartTask(*owner, Forever(steps));
    loop.RunFrames(2);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(handle.IsRunning());
    owner.reset();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_FALSE(handle.IsRunning());
    handle.Stop();  // safe after the owner is gone
    loop.RunFrames(2);
    EXPECT_EQ(steps, 2);
}

// Covers a task that ends by itself, one stopped through its handle, one already done when
// StartTask receives it, and an empty handle. The finished one does not count as running, hence 2.
TEST_F(TaskOwnerTest, HandlesFollowTheTask) {
    TaskOwner owner;
    int steps = 0;
    int guards = 0;
    TaskHandle finishing = StartTask(owner, WaitsOn(0, steps, guards));
    TaskHandle stopped = StartTask(owner, Forever(steps));
    TaskHandle finishedAtOnce = StartTask(owner, []() -> Task<> { co_return; }());
    EXPECT_FALSE(finishedAtOnce.IsRunning());
    EXPECT_FALSE(TaskHandle().IsRunning());
    EXPECT_EQ(owner.RunningTaskCount(), 2u);

    // Stopping through a handle frees that one frame at once. The Counted still alive afterwards
    // belongs to the other task.
    stopped.Stop();
    EXPECT_FALSE(stopped.IsRunning());
    EXPECT_EQ(Counted::live, 1);
    EXPECT_TRUE(finishing.IsRunning());
    loop.RunFrames(1);
    EXPECT_FALSE(finishing.IsRunning());
    EXPECT_EQ(guards, 1);
    EXPECT_EQ(owner.RunningTaskCount(), 0u);
    EXPECT_EQ(Counted::live, 0);  // a finished task's frame is freed in the frame it ends
}

// A frame that is executing cannot be destroyed under itself, so a stop from inside takes effect
// when the body next suspends.
TEST_F(TaskOwnerTest, ATaskThatStopsItselfEndsAtItsNextWait) {
    TaskOwner owner;
    std::vector<std::string> events;
    int guards = 0;
    // Takes what it needs as parameters: those are kept in the coroutine frame, while captures
    // would stay in the closure object and dangle if it went first.
    auto body = [](TaskOwner& self, std::vector<std::string>& out, int& guardRuns) -> Task<> {
        Guard guard{&guardRuns};
        Counted counted;
        co_await NextFrame();
        self.StopAllTasks();
        out.push_back("after stop");  // still running: the frame is on the stack
        co_await Immediate();         // a child that finishes at once keeps it running
        out.push_back("after child");
        co_await NextFrame();
        out.push_back("never");
    };
    TaskHandle handle = StartTask(owner, body(owner, events, guards));
    int otherSteps = 0;
    StartTask(owner, Forever(otherSteps));
    loop.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"after stop", "after child"}));
    EXPECT_EQ(guards, 1);  // freed right after it suspended, inside the same frame
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Counted::live, 0);
    loop.RunFrames(3);
    EXPECT_EQ(events.size(), 2u);
    // The other task was started second and was stopped before its own turn in that frame came, so
    // it has no steps.
    EXPECT_EQ(otherSteps, 0);
}

// The stop comes from the innermost child while the parent is suspended on it. The child may
// finish, but its end must not pass control to the parent, whose frame still has to be freed.
TEST_F(TaskOwnerTest, AChildThatStopsItsChainNeverResumesTheParent) {
    TaskOwner owner;
    std::vector<std::string> events;
    auto child = [](TaskOwner& self, std::vector<std::string>& out) -> Task<> {
        co_await NextFrame();
        self.StopAllTasks();
        out.push_back("child goes on");
        co_return;  // ends while stopped: the parent must not run
    };
    auto parent = [](TaskOwner& self, std::vector<std::string>& out, decltype(child) make) -> Task<> {
        Counted counted;
        co_await make(self, out);
        out.push_back("parent resumed");
    };
    StartTask(owner, parent(owner, events, child));
    loop.RunFrames(3);
    EXPECT_EQ(events, std::vector<std::string>{"child goes on"});
    EXPECT_EQ(Counted::live, 0);
}

// The stopped chain reaches into a task held elsewhere and awaited by reference; that
// task is not the owner's and goes on, taking the result its child ended with.
TEST_F(TaskOwnerTest, ATaskAwaitedByReferenceOutlivesTheChainThatStopped) {
    TaskOwner owner;
    std::vector<std::string> events;
    auto inner = [](TaskOwner& self, std::vector<std::string>& out) -> Task<int> {
        co_await NextFrame();
        self.StopAllTasks();
        out.push_back("inner ends");
        co_return 5;
    };
    auto shared = [](TaskOwner& self, std::vector<std::string>& out, decltype(inner) make) -> Task<int> {
        Counted counted;
        int value = co_await make(self, out);
        out.push_back("shared resumed");
        co_return value + 1;
    };
    auto stopped = [](Task<int>& held, std::vector<std::string>& out) -> Task<> {
        Counted counted;
        co_await held;
        out.push_back("stopped task resumed");
    };
    // Started here and kept by the test, not given to the owner. It is already waiting inside
    // inner when the owned task below begins to await it by reference.
    Task<int> held = shared(owner, events, inner);
    StartTask(owner, stopped(held, events));
    loop.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"inner ends"});
    EXPECT_EQ(Counted::live, 1);  // only the held task is left
    // After the stop, the end of inner does not resume shared within the same frame. It takes the
    // 5 in this second one and returns 5 + 1 = 6.
    loop.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"inner ends", "shared resumed"}));
    ASSERT_TRUE(held.IsDone());
    EXPECT_EQ(held.Result(), 6);
}

// The predicate's closure lives in the waiting frame, so a stop from inside the call must not
// destroy that frame before the call returns. Returning false afterwards must not keep the task
// waiting either: two checks in three frames show that.
TEST_F(TaskOwnerTest, APredicateMayStopItsOwnTask) {
    TaskOwner owner;
    int checks = 0;
    auto body = [](TaskOwner& self, int& calls) -> Task<> {
        Counted counted;
        co_await Until([&self, &calls] {
            if (++calls == 2) self.StopAllTasks();
            return false;
        });
    };
    StartTask(owner, body(owner, checks));
    loop.RunFrames(3);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(loop.WaitingTaskCount(), 0u);
}

// Stopping owner destroys holder's frame, and ~Reentrant calls back into both owners while the
// outer StopAllTasks is still at work. The Forever task started there must survive that stop: one
// running task, two steps in two frames.
TEST_F(TaskOwnerTest, DestructorsInStoppedFramesMayStartAndStopTasks) {
    TaskOwner owner;
    TaskOwner other;
    int steps = 0;
    StartTask(other, Forever(steps));
    struct Reentrant {
        TaskOwner* owner;
        TaskOwner* other;
        int* steps;
        ~Reentrant() {
            other->StopAllTasks();
            owner->StopAllTasks();
            StartTask(*owner, Forever(*steps));
        }
    };
    auto body = [](Reentrant*) -> Task<> { co_await NextFrame(); };
    auto holder = [](TaskOwner* o, TaskOwner* x, int* s, decltype(body) b) -> Task<> {
        Reentrant reentrant{o, x, s};
        co_await b(nullptr);
    };
    StartTask(owner, holder(&owner, &other, &steps, body));
    owner.StopAllTasks();
    EXPECT_EQ(other.RunningTaskCount(), 0u);
    EXPECT_EQ(owner.RunningTaskCount(), 1u);  // started by the destructor, after the stop
    loop.RunFrames(2);
    EXPECT_EQ(steps, 2);
}

TEST_F(TaskOwnerTest, ASuspendedOwnerRefusesTasks) {
    TaskOwner owner;
    int steps = 0;
    StartTask(owner, Forever(steps));
    owner.SetTasksSuspended(true);
    EXPECT_EQ(Counted::live, 0);
    // Forever has run to its first wait before StartTask sees it, so the refusal also has to
    // destroy that frame. It is reported as one error.
    TaskHandle refused = StartTask(owner, Forever(steps));
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(errors.size(), 1u);
    owner.SetTasksSuspended(false);
    loop.RunFrames(2);
    EXPECT_EQ(steps, 0);  // nothing comes back after reactivation
    TaskHandle started = StartTask(owner, Forever(steps));
    loop.RunFrames(1);
    EXPECT_EQ(steps, 1);
}

// failing(0) throws before any wait, so its exception is already stored when StartTask receives
// the task; failing(1) throws when resumed in the first frame. The reports keep that order, and
// further frames add no second one.
TEST_F(TaskOwnerTest, ExceptionsOfOwnedTasksAreReportedOnce) {
    TaskOwner owner;
    auto failing = [](int frames) -> Task<> {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        throw std::runtime_error("task " + std::to_string(frames));
    };
    StartTask(owner, failing(0));
    StartTask(owner, failing(1));
    loop.RunFrames(3);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("task 0"), std::string::npos);
    EXPECT_NE(errors[1].find("task 1"), std::string::npos);
    StartTask(owner, Task<>()).Stop();  // an empty task is ignored
    EXPECT_EQ(errors.size(), 2u);
}

// At the end of the inner block innerScope goes before inner, and the loop dies with the task's
// wait still pending. The frame belongs to owner, so the later stop must destroy it without
// reaching into the loop that is gone.
TEST_F(TaskOwnerTest, AnOwnerMayOutliveTheLoopItsTasksWaitOn) {
    TaskOwner owner;
    int steps = 0;
    {
        FrameLoop inner;
        FrameLoop::Scope innerScope(inner);
        StartTask(owner, Forever(steps));
        inner.RunFrames(2);
    }
    EXPECT_EQ(steps, 2);
    owner.StopAllTasks();
    EXPECT_EQ(Counted::live, 0);
}

}  // namespace
}  // namespace qel::platform
