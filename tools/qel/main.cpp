// The game. For now it reports its version and the settings it loaded, or runs the UI demo.
#include <cstdio>
#include <exception>
#include <iostream>

#include "build_info.h"
#include "core/debug_logger_factory_adapter.h"
#include "core/log_manager.h"
#include "platform/command_line.h"
#include "platform/log.h"
#include "ui_demo_main.h"

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: qel [--config FILE] [--set KEY=VALUE]... [--ui-demo | --version]\n\n"
        << "  --ui-demo          shows the terminal UI layer instead of the game\n"
        << "  --event-demo       plays one stage event instead of the game\n"
        << "  --version          prints the version\n"
        << qel::platform::kSharedFlagsUsage;
}

}  // namespace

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
        for (const auto& arg : line.rest) {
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
            std::cerr << "qel: unknown argument " << arg << "\n";
            PrintUsage(std::cerr);
            return 2;
        }
        Config::SetCurrent(std::move(line.config));
        const Config& config = Config::Current();
        Log::SetFile(LogFile(config));
        qel::LogManager::SetAdapter(qel::DebugLoggerFactoryAdapter::FromSettings(config));
        if (uiDemo) return qel::RunUiDemo();
        if (eventDemo) return qel::RunEventDemo();

        std::cout << "qel " << QEL_VERSION << " (" << QEL_BUILD_TYPE << ")\n";
        std::cout << "settings: " << config.Source().string() << "\n" << config.Describe();
        std::cout << "data: " << DataDirectory(config).string() << "\n";
        std::cout << "log: " << LogFile(config).string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "qel: " << e.what() << "\n";
        return 2;
    }
}
