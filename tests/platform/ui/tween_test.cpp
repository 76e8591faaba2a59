/*
 * Checks tweens and sequences by stepping frames of a fixed length and comparing the animated
 * value with one worked out by hand. A tween reads its start through a getter and writes through a
 * setter on each step, while the scene's runner keeps it going even if the handle is dropped.
 * Sequences place several tweens on one timeline, and the later tests cover what ends a tween
 * early: killing a subtree, or the end of the node it belongs to. Variables captured by the
 * getters and setters must outlive the tweens that use them.
 */
#include "platform/ui/tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/errors.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/image.h"
#include "platform/ui/sequence.h"
#include "platform/ui/tween_runner.h"
#include "platform/ui/tween_shortcuts.h"

namespace qel::platform::ui {
namespace {

// Frames of 1/8 s add up exactly, so times land where the tests say.
constexpr double kStep = 0.125;

// Sets the frame length before any test body runs, so eight frames make one second throughout.
struct TweenFixture : ::testing::Test {
    TweenFixture() { ui.SetFrameSeconds(kStep); }
    // Animates the fixture's own value. The getter is called when the tween really begins and not
    // here, so a test may still change the value before that.
    Tween To(float target, double seconds) {
        return TweenFloat([this] { return value; }, [this](float v) { value = v; }, target, seconds);
    }

    HeadlessDriver ui;
    float value = 0;
};

TEST(EaseTest, CurvesAtChosenPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const std::vector<Case> cases = {
        {Ease::Linear, 0.5f, 0.5f},           {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutBack, 0.75f, 1.0996818f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},   {Ease::OutCirc, 0.5f, 0.8660254f},
    };
    // Between the ends a small error is allowed, but at 0 and 1 the result must be exact, so that
    // a tween starts and lands on its very values. In between, a curve may leave the range, as
    // OutBack does with 1.0877.
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << EaseName(c.ease) << " at " << c.t;
        EXPECT_EQ(Evaluate(c.ease, 0), 0) << EaseName(c.ease);
        EXPECT_EQ(Evaluate(c.ease, 1), 1) << EaseName(c.ease);
        EXPECT_EQ(ParseEase(EaseName(c.ease)), c.ease);
    }
    // Names are matched with their case.
    EXPECT_EQ(ParseEase("outquad"), std::nullopt);
}

TEST_F(TweenFixture, ValueFollowsTheCurveAndCompletesOnce) {
    int completed = 0;
    Tween tween = To(8, 1).SetEase(Ease::OutQuad).OnComplete([&] { ++completed; });
    EXPECT_EQ(value, 0);  // the first step comes with the next frame
    // Four frames are 0.5 s, where OutQuad gives 1 - 0.5 x 0.5 = 0.75.
    ui.StepFrames(4);
    EXPECT_FLOAT_EQ(value, 6);  // 8 x OutQuad(0.5)
    ui.StepFrames(4);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsActive());
    // Frames after the end must not run the callback again.
    ui.StepFrames(4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, DelayReadsTheStartValueWhenItEnds) {
    // The delay takes four frames. After six frames the tween is 0.25 s in and has covered a
    // quarter of the way from 6 to 10, which is 7.
    To(10, 1).SetDelay(0.5).SetEase(Ease::Linear);
    ui.StepFrames(2);
    EXPECT_EQ(value, 0);
    value = 6;  // changed during the delay
    ui.StepFrames(4);
    EXPECT_FLOAT_EQ(value, 6 + 4 * 0.25f);
    ui.StepFrames(6);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenFixture, FromIsAppliedAtOnce) {
    value = 5;
    // From replaces the start that would have been read, 5, and writes it before any frame runs.
    // Half a second later the value is halfway from 0 to 1.
    To(1, 1).From(0).SetEase(Ease::Linear);
    EXPECT_EQ(value, 0);
    ui.StepFrames(4);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenFixture, LoopsRestartYoyoAndEndless) {
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float expected;
        bool complete;
    };
    // At a loop boundary that is not the last, Restart already shows the start of the next loop:
    // after exactly 100 s the value is 0, not 10.
    const std::vector<Case> cases = {
        {2, LoopType::Restart, 10, 2.5f, false},  // 1.25 s: a quarter into loop 2
        {2, LoopType::Yoyo, 10, 7.5f, false},     // coming back
        {2, LoopType::Yoyo, 16, 0, true},         // back at the start, done
        {3, LoopType::Yoyo, 24, 10, true},        // an odd count ends at the end
        {-1, LoopType::Yoyo, 26, 7.5f, false},    // 3.25 s: the fourth loop runs backwards
        {-1, LoopType::Restart, 800, 0, false},   // 100 s: still looping
    };
    for (const auto& c : cases) {
        // Each tween takes its start from here, so what the last case left behind must be cleared.
        value = 0;
        bool done = false;
        Tween tween = To(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { done = true; });
        ui.StepFrames(c.frames);
        EXPECT_FLOAT_EQ(value, c.expected) << c.loops << " loops, " << c.frames << " frames";
        EXPECT_EQ(done, c.complete) << c.loops << " loops, " << c.frames << " frames";
        // The endless cases would otherwise go on writing to value during the next case, and their
        // callback refers to a variable of this pass.
        tween.Kill();
    }
}

TEST_F(TweenFixture, KillStopsAndCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween killed = To(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    ui.StepFrames(4);
    killed.Kill();
    // The value stays where the kill left it, at 5, and the completion callback is not run.
    ui.StepFrames(4);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(completed, 0);

    Tween finished = To(20, 1).OnComplete([&] { ++completed; });
    ui.StepFrames(1);
    finished.Complete();
    EXPECT_EQ(value, 20);
    EXPECT_EQ(completed, 1);
    // On a tween that is already finished, neither call runs the callback a second time.
    finished.Complete();
    finished.Kill(/*complete=*/true);
    EXPECT_EQ(completed, 1);

    Tween endless = To(1, 1).SetLoops(-1);
    endless.Complete();  // an endless tween has no end
    EXPECT_TRUE(endless.IsActive());
    // An endless tween is stopped by this all the same, though there is no end value to jump to.
    endless.Kill(/*complete=*/true);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenFixture, SequenceTimelineAppendJoinIntervalInsert) {
    float x = 0;
    float y = 0;
    std::vector<std::string> events;
    // The second use of this helper targets 0 while x is still 0. It moves at all only because its
    // start is read when its turn comes.
    auto tweenX = [&](float to) {
        return TweenFloat([&] { return x; }, [&](float v) { x = v; }, to, 1).SetEase(Ease::Linear);
    };
    Sequence sequence;
    // On the timeline the first tween runs from 0 to 1 s, the joined one starts with it and ends
    // at 0.5 s, the interval lasts until 1.5 s and the last tween until 2.5 s. The callback sits
    // at its own time and adds no length.
    sequence.Append(tweenX(10))
        .Join(TweenFloat([&] { return y; }, [&](float v) { y = v; }, 4, 0.5).SetEase(Ease::Linear))
        .AppendInterval(0.5)
        .Append(tweenX(0))
        .InsertCallback(0.25, [&] { events.push_back("callback"); });
    sequence.OnComplete([&] { events.push_back("done"); });
    EXPECT_DOUBLE_EQ(sequence.Duration(), 2.5);

    // The callback fires in the frame that reaches its time exactly. The joined tween is halfway
    // through its 0.5 s, so y is 2.
    ui.StepFrames(2);  // 0.25 s
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"callback"}));
    ui.StepFrames(4);  // 0.75 s
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_EQ(y, 4);
    ui.StepFrames(4);  // 1.25 s: in the interval
    EXPECT_EQ(x, 10);
    ui.StepFrames(6);  // 2 s: half of the last tween, which read its start (10) at 1.5 s
    EXPECT_FLOAT_EQ(x, 5);
    ui.StepFrames(4);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "done"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenFixture, SequenceLoopsRewindItsTweens) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        float x = 0;
        float y = 0;
        Sequence sequence;
        sequence.Append(TweenFloat([&] { return x; }, [&](float v) { x = v; }, 10, 1).SetEase(Ease::Linear))
            .Append(TweenFloat([&] { return y; }, [&](float v) { y = v; }, 4, 1).SetEase(Ease::Linear));
        // One pass of the timeline lasts 2 s, so two loops take 4 s, or 32 frames.
        sequence.SetLoops(2, type);
        ui.StepFrames(12);  // 1.5 s: the second tween halfway
        EXPECT_FLOAT_EQ(x, 10);
        EXPECT_FLOAT_EQ(y, 2);
        // Restart rewinds both tweens, so y is back at 0 while x is a quarter in. Yoyo runs the
        // timeline backwards and stands at 1.75 s, where x is still 10 and y is 3.
        ui.StepFrames(6);  // 2.25 s: the second loop, a quarter in
        if (type == LoopType::Restart) {
            EXPECT_FLOAT_EQ(x, 2.5f);
            EXPECT_EQ(y, 0);
        } else {
            EXPECT_EQ(x, 10);
            EXPECT_FLOAT_EQ(y, 3);
        }
        ui.StepFrames(14);
        EXPECT_EQ(x, type == LoopType::Restart ? 10 : 0);
        EXPECT_FALSE(sequence.IsActive());
    }
}

TEST_F(TweenFixture, SequenceRefusesWhatItCannotHold) {
    Sequence sequence;
    // An empty handle holds no tween to place, and an endless one has no length that a timeline
    // could use.
    EXPECT_THROW(sequence.Append(Tween()), ArgumentError);
    EXPECT_THROW(sequence.Append(To(1, 1).SetLoops(-1)), ArgumentError);
    Tween nested = To(1, 1);
    sequence.Append(nested);
    // Once appended, a tween belongs to its sequence: it can be neither added again nor given new
    // settings from outside.
    EXPECT_THROW(sequence.Append(nested), ArgumentError);
    EXPECT_THROW(nested.SetDelay(1), InvalidOperationError);
    Tween running = To(1, 1);
    // The frame makes sure that the tween has begun before it is offered.
    ui.StepFrames(1);
    EXPECT_THROW(sequence.Append(running), ArgumentError);
}

TEST_F(TweenFixture, KillingASubtreeLeavesOtherSubtreesRunning) {
    Node& left = Node::Create("Left");
    Node& leftChild = left.AddChild("Child");
    Node& right = Node::Create("Right");
    Tween a = MoveLocalX(leftChild, 10, 1);
    Tween b = ScaleTo(left, 2, 1);
    Tween c = MoveLocalX(right, 10, 1).SetEase(Ease::Linear);
    Sequence holdsLeft;
    holdsLeft.Append(MoveLocalY(leftChild, 5, 1));
    Tween free = To(1, 1);

    // The three are a on the child, b on left itself, and the sequence, which counts once and is
    // killed whole because it holds a tween of this subtree. A tween on a plain variable has no
    // node, so it is not touched.
    EXPECT_EQ(KillTweens(left), 3u);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(holdsLeft.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_TRUE(free.IsActive());
    ui.StepFrames(4);
    EXPECT_FLOAT_EQ(right.LocalPosition().x, 5);
    // Killed before its first step, so the child never moved.
    EXPECT_EQ(leftChild.LocalPosition().x, 0);
}

TEST_F(TweenFixture, ATweenDiesWithItsNodeOrComponent) {
    Node& node = Node::Create("Node");
    auto& group = node.AddComponent<CanvasGroup>();
    Tween fade = FadeGroup(group, 0, 1);
    Node& other = Node::Create("Other");
    auto& image = other.AddComponent<Image>("bar", Image::Type::Filled);
    Tween fill = FillTo(image, 0, 1);
    ui.StepFrames(1);

    // Two endings are tried: the fade loses its whole node, the fill only its component. Both are
    // destroyed at the end of the first frame, so a second frame is needed to see whether a setter
    // still runs.
    node.Destroy();
    image.Destroy();
    ui.StepFrames(2);  // ASan would catch a setter on a freed component
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(ui.GetScene().Tweens().ActiveCount(), 1u);  // the fill lives on with its node, doing nothing
    other.Destroy();
    ui.StepFrames(1);
    EXPECT_FALSE(fill.IsActive());
}

TEST_F(TweenFixture, ATweenMadeByACallbackStartsNextFrame) {
    float second = 0;
    // This tween lasts exactly one frame, so its callback makes the second one while the tweens
    // are being stepped. The new one gets no step in that frame; in the next it covers 0.125 of
    // 0.25 s, which is half.
    To(1, 0.125).OnComplete(
        [&] { TweenFloat([&] { return second; }, [&](float v) { second = v; }, 1, 0.25).SetEase(Ease::Linear); });
    ui.StepFrames(1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(second, 0);
    ui.StepFrames(1);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweenFixture, ShakeReturnsToItsOrigin) {
    // A fixed seed makes the random offsets the same on every run.
    ui.GetScene().Tweens().Seed(7);
    Node& node = Node::Create("Node");
    node.SetLocalPosition({3, 4, 0});
    Tween shake = Shake(node, 0.5, 10, 10, 90, /*fadeOut=*/true);
    ui.StepFrames(2);
    Vec3 moved = node.LocalPosition();
    EXPECT_NE(moved, (Vec3{3, 4, 0}));
    // The offset may reach 10 in any direction; the extra 0.01 allows for rounding.
    EXPECT_LE(std::hypot(moved.x - 3, moved.y - 4), 10.01f);
    // After four frames the 0.5 s are over, and the position must equal the origin exactly, with
    // no remainder left behind.
    ui.StepFrames(2);
    EXPECT_EQ(node.LocalPosition(), (Vec3{3, 4, 0}));
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(TweenFixture, GameTimeScaleSpeedsTweensUp) {
    // Two frames of 0.125 s at double speed make 0.5 s of game time, half of the tween.
    ui.Loop().SetTimeScale(2);
    To(10, 1).SetEase(Ease::Linear);
    ui.StepFrames(2);
    EXPECT_FLOAT_EQ(value, 5);
}

}  // namespace
}  // namespace qel::platform::ui
