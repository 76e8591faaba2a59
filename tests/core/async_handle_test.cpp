/*
 * Checks how a handle reports its end, how a wait on it is driven by frames, and how a group adds
 * up its members. A task from Wait() moves on when the fixture's FrameLoop runs, so the tests
 * complete a handle, run some frames and then look at IsDone(). A group holds shared pointers, so
 * a handle completed through the test's own pointer shows in the group's progress.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/errors.h"
#include "core/async_group_handle.h"
#include "core/simple_async_handle.h"
#include "core/yieldable_async_handle.h"
#include "platform/task/frame_loop.h"

namespace qel {
namespace {

using Handles = std::vector<std::shared_ptr<IAsyncHandle>>;

// scope refers to loop, so loop must stay declared first: members are built in this order and
// destroyed in reverse.
struct AsyncHandleTest : ::testing::Test {
    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope{loop};
};

TEST_F(AsyncHandleTest, CompleteSetsTheFlagAndReturnsTheHandle) {
    SimpleAsyncHandle handle;
    EXPECT_FALSE(handle.Completed());
    EXPECT_EQ(handle.Successful(), std::nullopt);

    IAsyncHandle& returned = handle.Complete(false);
    EXPECT_EQ(&returned, &handle);
    EXPECT_TRUE(handle.Completed());  // a failure is an end too
    EXPECT_EQ(handle.Successful(), false);

    handle.Complete(true);  // completing again overwrites
    EXPECT_EQ(handle.Successful(), true);
    handle.SetSuccessful(std::nullopt);
    EXPECT_FALSE(handle.Completed());
}

TEST_F(AsyncHandleTest, WaitEndsInTheFirstFrameThatSeesTheHandleCompleted) {
    YieldableAsyncHandle handle;
    platform::Task<void> wait = handle.Wait();
    loop.RunFrames(3);
    EXPECT_FALSE(wait.IsDone());

    handle.Complete(false);
    // Completing the handle does not resume the waiting task by itself; the next frame does.
    EXPECT_FALSE(wait.IsDone());
    loop.RunFrames(1);
    EXPECT_TRUE(wait.IsDone());

    // Already completed: no frame is spent.
    EXPECT_TRUE(handle.Wait().IsDone());
}

TEST_F(AsyncHandleTest, GroupCountsEveryAddedHandle) {
    auto a = std::make_shared<SimpleAsyncHandle>();
    auto b = std::make_shared<SimpleAsyncHandle>();
    auto c = std::make_shared<SimpleAsyncHandle>();
    auto d = std::make_shared<SimpleAsyncHandle>();

    AsyncGroupHandle empty;
    EXPECT_TRUE(empty.Completed());
    EXPECT_EQ(empty.Progress(), 1.0f);
    EXPECT_TRUE(empty.Wait().IsDone());

    AsyncGroupHandle four;
    four.AddRange(Handles{a, b, c, d});
    a->Complete(false);
    EXPECT_EQ(four.Progress(), 0.25f);
    EXPECT_FALSE(four.Completed());

    AsyncGroupHandle twice;
    twice.Add(b);
    twice.Add(b);
    twice.Add(c);
    b->Complete(true);
    // Three entries, b twice and c once, so ending b makes 2 of 3.
    EXPECT_EQ(twice.Progress(), 2.0f / 3.0f);

    // Adding a group takes the handles it holds now.
    AsyncGroupHandle combined;
    combined.Add(twice);
    twice.Add(d);
    EXPECT_EQ(combined.WaitingHandles().size(), 3u);
    // Adding a group to itself doubles its 3 entries to 6. b then stands there 4 times, hence 4/6
    // below.
    combined.Add(combined);
    EXPECT_EQ(combined.WaitingHandles().size(), 6u);
    EXPECT_EQ(combined.Progress(), 4.0f / 6.0f);

    c->Complete(true);
    d->Complete(true);
    // a ended with a failure and still counts as finished.
    EXPECT_TRUE(four.Completed());
    EXPECT_EQ(four.Progress(), 1.0f);
    EXPECT_TRUE(twice.Completed());
}

TEST_F(AsyncHandleTest, GroupRefusesNullHandles) {
    AsyncGroupHandle group;
    EXPECT_THROW(group.Add(std::shared_ptr<IAsyncHandle>()), ArgumentNullError);
    // The null comes second, yet the valid handle before it is not kept: a refused range adds
    // nothing.
    EXPECT_THROW(group.AddRange(Handles{std::make_shared<SimpleAsyncHandle>(), nullptr}), ArgumentNullError);
    EXPECT_TRUE(group.WaitingHandles().empty());
}

TEST_F(AsyncHandleTest, GroupWaitEndsOnceEveryHandleHasEnded) {
    auto first = std::make_shared<SimpleAsyncHandle>();
    auto late = std::make_shared<SimpleAsyncHandle>();
    AsyncGroupHandle group;
    group.Add(first);

    platform::Task<void> wait = group.Wait();
    group.Add(late);  // joins the wait already running
    first->Complete(true);
    loop.RunFrames(2);
    EXPECT_FALSE(wait.IsDone());

    late->Complete(false);
    loop.RunFrames(1);
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(loop.FrameCount(), 3u);
}

}  // namespace
}  // namespace qel
