/*
 * Times the frame update of a UI tree with running tweens and the writing of that tree as text,
 * together and each alone, so that the share of either can be told. Each benchmark builds its own
 * tree before its timed loop, which keeps the building out of the result. Node::Create is handed
 * no scene, so the fixture opens its loop and scene scopes before it makes the first node. After
 * that the ticks move the tweens, and DumpTree reads the scene as the last tick left it.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/task/frame_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/scene.h"
#include "platform/ui/text.h"
#include "platform/ui/tree_dump.h"
#include "platform/ui/tween.h"
#include "platform/ui/tween_runner.h"
#include "platform/ui/tween_shortcuts.h"

namespace {

using namespace qel::platform;
using namespace qel::platform::ui;

// A screen of 1,001 nodes: 10 panels of 33 rows, each row a text and an image bar with a
// labelled button, with 200 endless tweens moving bars and fading panels.
struct Screen {
    // Declaration order matters: the scope and the scene are both built from the loop, and
    // sceneScope from the scene.
    FrameLoop loop;
    FrameLoop::Scope loopScope{loop};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(loop);
    Scene::Scope sceneScope{*scene};

    Screen() {
        Node& root = Node::Create("Screen");
        int tweens = 0;
        for (int p = 0; p < 10; ++p) {
            Node& panel = root.AddChild("Panel");
            panel.AddComponent<Panel>();
            auto& group = panel.AddComponent<CanvasGroup>();
            if (tweens < 200) {
                FadeGroup(group, 0.2f, 1.5).SetLoops(-1, LoopType::Yoyo);
                ++tweens;
            }
            for (int r = 0; r < 33; ++r) {
                Node& row = panel.AddChild("Row");
                row.AddComponent<Text>("<b>행 " + std::to_string(r) + "</b> <color=#FF8000FF>status</color>");
                auto& bar = row.AddComponent<Image>("bar", Image::Type::Filled);
                Node& button = row.AddChild("Button");
                button.AddComponent<Button>();
                button.AddChild("Label").AddComponent<Text>("확인");
                // A panel uses 34 tweens, its fade and 33 bars, so five panels take 170; the sixth
                // adds its fade and 29 bars, and the last four panels stay still.
                if (tweens < 200) {
                    FillTo(bar, 0, 2).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutQuad);
                    ++tweens;
                }
            }
        }
        loop.RunFrames(2);
    }
    // Members alone would end sceneScope before the scene; the reset destroys the scene while both
    // scopes are still open.
    ~Screen() { scene.reset(); }
};

void BM_FrameUpdateAndDump(benchmark::State& state) {
    Screen screen;
    benchmark::DoNotOptimize(screen.scene->NodeCount());
    for (auto _ : state) {
        screen.loop.Tick(1.0 / 60, 1.0 / 60);
        std::string dump = DumpTree(*screen.scene);
        benchmark::DoNotOptimize(dump);
    }
    state.counters["nodes"] = static_cast<double>(screen.scene->NodeCount());
    state.counters["tweens"] = static_cast<double>(screen.scene->Tweens().ActiveCount());
}
BENCHMARK(BM_FrameUpdateAndDump)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateOnly(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) screen.loop.Tick(1.0 / 60, 1.0 / 60);
}
BENCHMARK(BM_FrameUpdateOnly)->Unit(benchmark::kMicrosecond);

// No Tick runs here, so each pass writes the same unchanged tree.
void BM_DumpOnly(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        std::string dump = DumpTree(*screen.scene);
        benchmark::DoNotOptimize(dump);
    }
}
BENCHMARK(BM_DumpOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
