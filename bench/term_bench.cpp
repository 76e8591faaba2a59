// Terminal drawing: a full 200x60 screen through curses (to /dev/null), and the layout of
// a tree onto the screen model.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/task/frame_loop.h"
#include "platform/term/char_width.h"
#include "platform/term/renderer.h"
#include "platform/term/screen.h"
#include "platform/term/terminal.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/scene.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace {

using namespace qel::platform;
using namespace qel::platform::term;

constexpr int kWidth = 200;
constexpr int kHeight = 60;

// A terminal that draws into /dev/null at 200x60.
struct OffscreenTerminal {
    FILE* out = std::fopen("/dev/null", "w");
    FILE* in = std::fopen("/dev/null", "r");
    std::unique_ptr<Terminal> terminal;

    OffscreenTerminal() {
        Terminal::Options options;
        options.output = out;
        options.input = in;
        options.type = "xterm-256color";
        options.width = kWidth;
        options.height = kHeight;
        options.handleSignals = false;
        terminal = std::make_unique<Terminal>(options);
    }
    ~OffscreenTerminal() {
        terminal.reset();
        std::fclose(out);
        std::fclose(in);
    }
};

// Every cell differs between the two screens: Korean and Latin text in several colours and
// attributes, so each Draw sends the whole screen.
Screen FullScreen(int variant) {
    Screen screen(kWidth, kHeight);
    const char* lines[] = {"옛날 옛적 깊은 숲 속에 붉은 용이 살았습니다. ",
                           "Once upon a time a red dragon lived here. "};
    for (int y = 0; y < kHeight; ++y) {
        Style style{static_cast<uint16_t>((y + variant) % 3 == 0 ? Attr::Bold : 0),
                    Rgb(static_cast<uint8_t>(40 * ((y + variant) % 6)), 200, 120)};
        int x = 0;
        while (x < kWidth) {
            int written = screen.Put(x, y, lines[(x / 7 + y + variant) % 2], style);
            if (written == 0) break;
            x += written;
        }
    }
    return screen;
}

void BM_DrawFullScreen(benchmark::State& state) {
    OffscreenTerminal offscreen;
    Screen screens[2] = {FullScreen(0), FullScreen(1)};
    size_t i = 0;
    for (auto _ : state) offscreen.terminal->Draw(screens[i++ % 2]);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DrawFullScreen)->Unit(benchmark::kMicrosecond);

void BM_DrawUnchangedScreen(benchmark::State& state) {
    OffscreenTerminal offscreen;
    Screen screen = FullScreen(0);
    offscreen.terminal->Draw(screen);
    for (auto _ : state) offscreen.terminal->Draw(screen);
}
BENCHMARK(BM_DrawUnchangedScreen)->Unit(benchmark::kMicrosecond);

// A screen and a dialog: 40 rows of text with a bar and a button each in a scroll view,
// more than fits, and a dialog over it.
struct DemoTree {
    FrameLoop loop;
    FrameLoop::Scope loopScope{loop};
    std::unique_ptr<ui::Scene> scene = std::make_unique<ui::Scene>(loop);
    ui::Scene::Scope sceneScope{*scene};

    DemoTree() {
        EnsureUtf8Locale();
        ui::Node& root = ui::Node::Create("Screen");
        root.AddChild("Title").AddComponent<ui::Text>("<b>목록</b> of <color=#FFCC33FF>things</color>");
        ui::Node& list = root.AddChild("List");
        auto& scroll = list.AddComponent<ui::ScrollRect>();
        ui::Node& content = list.AddChild("Content");
        scroll.SetContent(&content);
        for (int r = 0; r < 40; ++r) {
            ui::Node& row = content.AddChild("Row");
            row.AddComponent<ui::Text>("<b>행 " + std::to_string(r) +
                                       "</b> 깊은 숲 속의 <i>붉은 용</i> and a rather long English line that wraps");
            row.AddChild("Bar").AddComponent<ui::Image>("bar", ui::Image::Type::Filled).SetFillAmount(0.4f);
            ui::Node& button = row.AddChild("Button");
            button.AddComponent<ui::Button>();
            button.AddChild("Label").AddComponent<ui::Text>("확인");
        }
        ui::Node& dialog = ui::Node::Create("Dialog");
        dialog.AddComponent<ui::Panel>();
        dialog.AddChild("Message").AddComponent<ui::Text>("정말 나갈까요? Do you really want to leave?");
        ui::Node& yes = dialog.AddChild("Yes");
        yes.AddComponent<ui::Button>();
        yes.AddChild("Label").AddComponent<ui::Text>("예");
    }
};

void BM_RenderTree(benchmark::State& state) {
    DemoTree tree;
    Renderer renderer;
    Screen screen(kWidth, kHeight);
    for (auto _ : state) {
        renderer.Render(*tree.scene, screen);
        benchmark::DoNotOptimize(screen.At(0, 0));
    }
}
BENCHMARK(BM_RenderTree)->Unit(benchmark::kMicrosecond);

// What one frame of the front end costs: layout, then drawing what changed.
void BM_PresentFrame(benchmark::State& state) {
    DemoTree tree;
    OffscreenTerminal offscreen;
    Renderer renderer;
    Screen screen(kWidth, kHeight);
    for (auto _ : state) {
        renderer.Render(*tree.scene, screen);
        offscreen.terminal->Draw(screen);
    }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
