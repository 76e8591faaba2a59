/*
 * Steps a typewriter text component through simulated frames and checks which characters have
 * appeared and how often the end was announced. The fixture puts a text and a typewriter on one
 * node, and its two listeners log into revealed and finished, so a test can compare the visible
 * text with the events. Tests hide a text, start the typewriter at a speed, step frames and then
 * look at both sides.
 */
#include "platform/ui/typewriter.h"

#include <gtest/gtest.h>

#include "base/utf16.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/text.h"

namespace qel::platform::ui {
namespace {

struct TypewriterFixture : ::testing::Test {
    TypewriterFixture() {
        // One frame of 0.1 s at speed 1 reveals one character.
        ui.SetFrameSeconds(0.1);
        // Both lambdas write into this fixture's members. GoogleTest builds a new fixture for each
        // test, so the log and the count start empty.
        typewriter.AddCharacterListener([this](char32_t c) { AppendUtf8(revealed, c); });
        typewriter.AddFinishedListener([this] { ++finished; });
    }

    HeadlessDriver ui;
    // Members are built in this order: text and typewriter are added to node, and all of them
    // exist before the constructor body registers the listeners.
    Node& node = Node::Create("Line");
    Text& text = node.AddComponent<Text>();
    Typewriter& typewriter = node.AddComponent<Typewriter>();
    std::string revealed;
    int finished = 0;
};

TEST_F(TypewriterFixture, RevealsCodePointsAndSkipsTags) {
    typewriter.SetTextHidden("<color=red>안녕</color> <b>hi</b>");
    EXPECT_EQ(text.VisibleText(), "");
    EXPECT_EQ(ui.ReadFullText("Line"), "안녕 hi");
    typewriter.Start(1);
    ui.StepFrames(2);
    EXPECT_EQ(revealed, "안녕");
    EXPECT_EQ(ui.ReadText("Line"), "안녕");
    ASSERT_EQ(text.VisibleRuns().size(), 1u);
    EXPECT_TRUE(text.VisibleRuns()[0].style.color.has_value());
    EXPECT_EQ(finished, 0);
    // Three frames for the space, h and i; the tags cost none.
    ui.StepFrames(3);
    EXPECT_EQ(revealed, "안녕 hi");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(typewriter.IsTyping());
    EXPECT_TRUE(typewriter.IsFinished());
    ui.StepFrames(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(TypewriterFixture, SpeedChangesStopAndShowAll) {
    typewriter.SetTextHidden("abcdefghijklmnopqrstuvwxyz");
    typewriter.Start(2);  // two characters a frame
    ui.StepFrames(1);
    EXPECT_EQ(revealed, "ab");
    typewriter.SetSpeed(5);
    ui.StepFrames(1);
    EXPECT_EQ(revealed, "abcdefg");
    typewriter.Stop();
    ui.StepFrames(3);
    EXPECT_EQ(text.VisibleText(), "abcdefg");
    // Starting again goes on after g, not from the beginning.
    typewriter.Start(1);
    ui.StepFrames(1);
    EXPECT_EQ(text.VisibleText(), "abcdefgh");

    typewriter.ShowAll();  // the rest at once: no per-character events, one end event
    EXPECT_EQ(text.VisibleText(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(revealed, "abcdefgh");
    EXPECT_EQ(finished, 1);
    typewriter.ShowAll();
    EXPECT_EQ(finished, 1);
}

TEST_F(TypewriterFixture, TheGamePacesAndEmptyText) {
    typewriter.SetTextHidden(std::string(40, 'x'));
    typewriter.Start(50);  // the fast pace: 500 a second
    // At 50 characters a frame, one frame covers all 40 and also reports the end.
    ui.StepFrames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(revealed.size(), 40u);

    revealed.clear();
    typewriter.SetTextHidden("");
    typewriter.Start(2);
    EXPECT_EQ(finished, 2);  // nothing to reveal: the end comes at once

    typewriter.SetTextShown("shown");
    EXPECT_EQ(text.VisibleText(), "shown");
    EXPECT_TRUE(typewriter.IsFinished());
}

TEST_F(TypewriterFixture, AListenerThatReplacesTheTextEndsTheRevealLoop) {
    typewriter.AddCharacterListener([this](char32_t c) {
        if (c == 'b') typewriter.SetTextHidden("new");
    });
    typewriter.SetTextHidden("abcdef");
    typewriter.Start(10);
    ui.StepFrames(1);
    // Speed 10 would allow all six letters in this frame; replacing the text at b drops c to f,
    // and the old text reports no end.
    EXPECT_EQ(revealed, "ab");
    EXPECT_EQ(text.VisibleText(), "");
    EXPECT_EQ(finished, 0);
}

TEST_F(TypewriterFixture, AnInactiveNodeDoesNotType) {
    typewriter.SetTextHidden("abc");
    typewriter.Start(1);
    node.SetActive(false);
    ui.StepFrames(3);
    EXPECT_EQ(revealed, "");
    // Typing goes on without a second Start.
    node.SetActive(true);
    ui.StepFrames(3);
    EXPECT_EQ(revealed, "abc");
}

}  // namespace
}  // namespace qel::platform::ui
