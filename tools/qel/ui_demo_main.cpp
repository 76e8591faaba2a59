/*
 * Runs the two terminal demos, each of which builds its content into the shared current scene,
 * lets a presenter run it and clears the scene afterwards. The UI demo also plays looping music
 * and reads the current configuration, which must be installed before the call.
 */
#include "ui_demo_main.h"

#include "adventure/script_player/event_demo.h"
#include "app/services/build_settings.h"
#include "platform/assets/asset_loader.h"
#include "platform/config.h"
#include "platform/audio/audio_sink.h"
#include "platform/audio/audio_source.h"
#include "platform/term/presenter.h"
#include "platform/ui/scene.h"
#include "ui/dialogs/shop_demo.h"
#include "ui/ui_demo.h"

namespace qel {

namespace ui = platform::ui;

int RunUiDemo() {
    ui::Scene& scene = ui::Scene::Current();
    // Registers the clip name before the source below refers to it.
    platform::AudioSink::Current().Clips().Register("bgm_demo", 90);
    platform::AudioSource music("music");
    music.SetClip("bgm_demo");
    music.SetLoop(true);
    music.Play();

    // The shop runs the game's start-up against the server the settings name.
    const platform::Config& config = platform::Config::Current();
    BuildSettings::SetTarget(config.GetString("build.target", std::string(BuildSettings::PublicTarget)));
    platform::AssetLoader loader(platform::AssetLoader::OptionsFromConfig(config));
    // The callback holds the loader by reference, so the loader has to outlive the presenter's
    // run.
    BuildUiDemo(scene, [&loader] { OpenShopDemo(loader); });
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
