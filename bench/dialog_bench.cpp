// The dialog framework: a message box shown and closed through the pool, and one frame of
// layout of three reward cards in a row of columns over which a box is open.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/task/frame_loop.h"
#include "platform/term/char_width.h"
#include "platform/term/renderer.h"
#include "platform/term/screen.h"
#include "platform/ui/scene.h"
#include "platform/ui/template_builder.h"
#include "ui/message_box.h"
#include "ui/ui_dialog_canvas.h"
#include "ui/ui_dialog_manager.h"

namespace {

using namespace qel;
namespace ui = qel::platform::ui;

// Members are built in the order declared, and the scene and the scopes each take an object
// declared above them, so reordering would hand them something not yet constructed. A benchmark
// needs its own Screen alive for as long as it shows boxes.
struct Screen {
    platform::FrameLoop loop;
    platform::FrameLoop::Scope loopScope{loop};
    std::unique_ptr<ui::Scene> scene = std::make_unique<ui::Scene>(loop);
    ui::Scene::Scope sceneScope{*scene};
    UiDialogManager manager;
    UiDialogManager::Scope managerScope{manager};

    Screen() {
        // Comes before any text is added: the Korean and the stars below need a UTF-8 locale to be
        // measured in terminal cells.
        platform::term::EnsureUtf8Locale();
        MessageBox::RegisterTemplate();
        // MessageBox::Show is static and is given no template, so this has to be set before the
        // first call.
        MessageBox::SetTemplate(ui::ObjectTemplate<MessageBox>(MessageBox::kTemplateAddress));
        ui::TemplateBuilder root(ui::Node::Create("Rewards"));
        root.AddTitle("Title", "전리품을 하나 고르세요");
        ui::TemplateBuilder cards = root.AddColumns("Cards", 30);
        for (int i = 0; i < 3; ++i) {
            ui::TemplateBuilder card = cards.AddColumn("Card");
            card.AddImage("Icon", "icon_" + std::to_string(i));
            // Markup, wide characters and symbols in one line, so layout can't treat a byte as a
            // cell.
            card.AddText("Name", "<b>화염 베기</b> ★★★");
            card.AddText("Text", "적에게 공격력의 130% 피해, 화상 2 부여 (3회)");
            card.AddButton("Pick", "고르기");
        }
        UiDialogCanvas::Build(nullptr);
    }
    ~Screen() {
        // The template is static and would outlive this Screen, so it is emptied before the scene
        // goes.
        MessageBox::SetTemplate({});
        // Dropped here by hand, while the manager and the loop still exist.
        scene.reset();
    }
};

// No frame is stepped between Show and Close, so neither layout nor drawing is in the figure. The
// box is closed without an answer, and all passes share one Screen.
void BM_MessageBoxShowAndClose(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        auto handle = MessageBox::Show("알림", "다시 시도하시겠습니까?", MessageBox::Type::YesNo);
        handle->Close();
        benchmark::DoNotOptimize(handle->Result());
    }
}
BENCHMARK(BM_MessageBoxShowAndClose)->Unit(benchmark::kMicrosecond);

void BM_RenderCardsUnderABox(benchmark::State& state) {
    Screen screen;
    auto handle = MessageBox::Show("알림", "다시 시도하시겠습니까?", MessageBox::Type::YesNo);
    // Gives the box 30 frames to open and settle before timing starts.
    screen.loop.RunFrames(30);
    platform::term::Renderer renderer;
    platform::term::Screen cells(static_cast<int>(state.range(0)), 40);
    for (auto _ : state) {
        // The loop does not advance between passes, so the same scene is drawn into the same cells
        // each time.
        renderer.Render(*screen.scene, cells);
        benchmark::DoNotOptimize(cells.At(0, 0));
    }
    handle->Close();
}
BENCHMARK(BM_RenderCardsUnderABox)->Arg(80)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace
