// The title screen's own lines in the language of the system.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/device/device.h"
#include "title_fixture.h"

namespace qel {
namespace {

using testing::TitleTest;

// The language comes from the device's variable lookup, which here answers only LANG and leaves
// every other name unset. The scope is opened before the server and the app start, so the launch
// already meets this device. The texts are read only once the title waits for a touch.
TEST_F(TitleTest, OnAnEnglishSystemTheTitleLinesAreEnglishOnceTheLanguageIsKnown) {
    platform::Device english(config, scratch.path / "data", [](const std::string& name) -> std::optional<std::string> {
        if (name == "LANG") return "en_US.UTF-8";
        return std::nullopt;
    });
    english.SetExitHook([this] { ++quits; });
    platform::Device::Scope scope(english);
    StartServer();
    Launch();
    UntilTitleStops();
    ASSERT_TRUE(Title()->WaitingForTouch()) << ui.Dump();
    EXPECT_EQ(ui.ReadText("Title/Ui/Subtitle"), "One run, one story");
    EXPECT_EQ(ui.ReadText("Title/Ui/Ready"), "Touch the screen to start");
    EXPECT_EQ(ui.ReadText("Title/Ui/Touch/Label"), "Start");
}

}  // namespace
}  // namespace qel
