// The game. For now it reports its version and the settings it loaded.
#include <cstdio>
#include <exception>
#include <iostream>

#include "build_info.h"
#include "core/debug_logger_factory_adapter.h"
#include "core/log_manager.h"
#include "platform/command_line.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    using namespace qel::platform;
    try {
        CommandLine line = ParseCommandLine(argc, argv);
        for (const auto& arg : line.rest) {
            if (arg == "--version") {
                std::cout << "qel " << QEL_VERSION << "\n";
                return 0;
            }
            std::cerr << "qel: unknown argument " << arg << "\n";
            return 2;
        }
        std::cout << "qel " << QEL_VERSION << " (" << QEL_BUILD_TYPE << ")\n";
        std::cout << "settings: " << line.config.Source().string() << "\n" << line.config.Describe();
        std::cout << "data: " << DataDirectory(line.config).string() << "\n";
        std::cout << "log: " << LogFile(line.config).string() << "\n";
        Config::SetCurrent(std::move(line.config));
        Log::SetFile(LogFile(Config::Current()));
        qel::LogManager::SetAdapter(qel::DebugLoggerFactoryAdapter::FromSettings(Config::Current()));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "qel: " << e.what() << "\n";
        return 2;
    }
}
