#include "ui_demo_main.h"

#include "adventure/script_player/event_demo.h"
#include "platform/audio/audio_sink.h"
#include "platform/audio/audio_source.h"
#include "platform/term/presenter.h"
#include "platform/ui/scene.h"
#include "ui/ui_demo.h"

namespace qel {

namespace ui = platform::ui;

int RunUiDemo() {
    ui::Scene& scene = ui::Scene::Current();
    platform::AudioSink::Current().Clips().Register("bgm_demo", 90);
    platform::AudioSource music("music");
    music.SetClip("bgm_demo");
    music.SetLoop(true);
    music.Play();

    BuildUiDemo(scene);
    platform::term::Presenter presenter(scene);
    presenter.Run();
    scene.Clear();
    return 0;
}

int RunEventDemo() {
    ui::Scene& scene = ui::Scene::Current();
    Vrel::Game::Data::StageEventSystem::BuildEventDemo(scene);
    platform::term::Presenter presenter(scene);
    presenter.Run();
    scene.Clear();
    return 0;
}

}  // namespace qel
