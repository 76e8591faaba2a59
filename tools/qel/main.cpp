// The game: the title screen, the start-up and the "starting" screen in the terminal.
//   qel             plays
//   qel --version   the version
//   qel --settings  the settings it loaded and where its files are
//   qel --ui-demo   the terminal demo of the UI layer
//   qel --event-demo  one stage event played on its own
#include <cstdio>
#include <exception>
#include <iostream>

#include "app/services/build_settings.h"
#include "app/title/title_scene.h"
#include "build_info.h"
#include "core/debug_logger_factory_adapter.h"
#include "core/log_manager.h"
#include "core/random_seeds.h"
#include "platform/assets/asset_loader.h"
#include "platform/command_line.h"
#include "platform/device/device.h"
#include "platform/log.h"
#include "platform/term/presenter.h"
#include "platform/ui/scene.h"
#include "ui_demo_main.h"

namespace {

// Runs the game until the exit hook fires. The build target is set and the title screens are
// registered before the "entry" screen is loaded, and the presenter then drives the scene.
int Play(const qel::platform::Config& config) {
    using namespace qel::platform;
    qel::BuildSettings::SetTarget(config.GetString("build.target", std::string(qel::BuildSettings::PublicTarget)));
    ui::Scene& scene = ui::Scene::Current();
    AssetLoader loader(AssetLoader::OptionsFromConfig(config));
    qel::RegisterTitleScreens(loader, qel::TitleScene::Options{});
    term::Presenter presenter(scene);
    bool quit = false;
    // The hook only sets a flag; the presenter stops when its condition, "not quit", turns false,
    // and the clean-up below still runs.
    Device::Current().SetExitHook([&quit] { quit = true; });
    loader.LoadScreen("entry");
    presenter.Run([&quit] { return !quit; });
    // The loader and the presenter still exist here, as locals are destroyed only on return.
    scene.Clear();
    return 0;
}

void PrintUsage(std::ostream& out) {
    out << "usage: qel [--config FILE] [--set KEY=VALUE]... [--settings | --ui-demo | --event-demo | --version]\n\n"
        << "  (no flag)          plays: the title screen, the start-up and the starting screen\n"
        << "  --settings         prints the settings loaded and where the game's files are\n"
        << "  --ui-demo          shows the terminal UI layer instead of the game\n"
        << "  --event-demo       plays one stage event instead of the game\n"
        << "  --version          prints the version\n"
        << qel::platform::kSharedFlagsUsage;
}

}  // namespace

// Reads the flags first, then installs the process-wide configuration, log and random seeds, and
// last picks one mode. Unknown arguments and exceptions derived from std::exception give status 2.
int main(int argc, char** argv) {
    using namespace qel::platform;
    try {
        if (AsksForHelp(argc, argv)) {
            PrintUsage(std::cout);
            return 0;
        }
        CommandLine line = ParseCommandLine(argc, argv);
        bool uiDemo = false;
        bool eventDemo = false;
        bool describe = false;
        // The mode flags are only noted here, because the modes need the set-up that follows the
        // loop.
        for (const auto& arg : line.rest) {
            // Acts at once, so the order of arguments counts: "--version --bogus" prints the
            // version and succeeds, while "--bogus --version" stops at the unknown argument.
            if (arg == "--version") {
                std::cout << "qel " << QEL_VERSION << "\n";
                return 0;
            }
            if (arg == "--ui-demo") {
                uiDemo = true;
                continue;
            }
            if (arg == "--event-demo") {
                eventDemo = true;
                continue;
            }
            if (arg == "--settings") {
                describe = true;
                continue;
            }
            std::cerr << "qel: unknown argument " << arg << "\n";
            PrintUsage(std::cerr);
            return 2;
        }
        // The configuration is moved out of the command line, so line.config must not be used
        // after this; the code below reads the current one.
        Config::SetCurrent(std::move(line.config));
        const Config& config = Config::Current();
        Log::SetFile(LogFile(config));
        qel::LogManager::SetAdapter(qel::DebugLoggerFactoryAdapter::FromSettings(config));
        qel::RandomSeeds::SetFixed(qel::RandomSeeds::FromConfig(config));
        // With several mode flags the first test wins: the UI demo, then the event demo, then the
        // settings, whatever their order on the command line.
        if (uiDemo) return qel::RunUiDemo();
        if (eventDemo) return qel::RunEventDemo();
        // Prints from the same installed configuration the game would use, including values given
        // on the command line, and returns without starting the presenter.
        if (describe) {
            std::cout << "qel " << QEL_VERSION << " (" << QEL_BUILD_TYPE << ")\n";
            std::cout << "settings: " << config.Source().string() << "\n" << config.Describe();
            std::cout << "data: " << DataDirectory(config).string() << "\n";
            std::cout << "log: " << LogFile(config).string() << "\n";
            return 0;
        }
        return Play(config);
    } catch (const std::exception& e) {
        std::cerr << "qel: " << e.what() << "\n";
        return 2;
    }
}
