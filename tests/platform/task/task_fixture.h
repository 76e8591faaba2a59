#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/task/frame_loop.h"
#include "platform/task/task.h"
#include "platform/task/task_owner.h"

namespace qel::platform::testing {

// Counts live objects, so a test can show that destroyed frames took their locals along.
struct Counted {
    static inline int live = 0;
    static inline int made = 0;
    Counted() { ++live, ++made; }
    Counted(const Counted&) { ++live, ++made; }
    ~Counted() { --live; }
};

// A loop of its own made current, with the error sink captured.
class LoopTest : public ::testing::Test {
  protected:
    LoopTest() : scope(loop) {
        loop.SetErrorSink([this](std::string_view message) { errors.emplace_back(message); });
        Counted::live = 0;
        Counted::made = 0;
    }
    ~LoopTest() override { EXPECT_EQ(Counted::live, 0) << "a frame leaked its locals"; }

    FrameLoop loop;
    FrameLoop::Scope scope;
    std::vector<std::string> errors;
};

}  // namespace qel::platform::testing
