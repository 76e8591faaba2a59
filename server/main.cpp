// qel-server: the loopback game server. It serves the service configuration, guest sign-up, the
// gateway and the packed asset directory on a loopback address, keeps accounts in SQLite and
// stops cleanly on SIGINT or SIGTERM. The first line on standard output is
// "qel-server listening on HOST:PORT"; one line per request follows.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "account_service.h"
#include "account_store.h"
#include "asset_manifest.h"
#include "core/clock.h"
#include "core/debug_logger_factory_adapter.h"
#include "core/log_manager.h"
#include "design_tables.h"
#include "fault_plan.h"
#include "game_server.h"
#include "platform/command_line.h"
#include "platform/log.h"
#include "platform/tz/time_zone.h"
#include "request_log.h"
#include "server_options.h"
#include "server_settings.h"

namespace {

using namespace qel;
using namespace qel::server;

ServerSettings LoadSettings(const ServerOptions& options, const platform::Config& config) {
    if (options.settings) return ServerSettings::LoadFile(*options.settings);
    if (!config.Source().empty()) {
        const auto beside = config.Source().parent_path() / "qel-server.json";
        std::error_code ec;
        if (std::filesystem::exists(beside, ec)) return ServerSettings::LoadFile(beside);
    }
    return ServerSettings{};
}

int Run(int argc, char** argv, const sigset_t& stopSignals) {
    if (platform::AsksForHelp(argc, argv)) {
        std::cout << kServerUsage << "\n" << platform::kSharedFlagsUsage;
        return 0;
    }
    platform::CommandLine line = platform::ParseCommandLine(argc, argv);
    const ServerOptions options = ParseServerOptions(line.rest);
    if (options.help) {
        std::cout << kServerUsage;
        return 0;
    }
    platform::Config::SetCurrent(std::move(line.config));
    const platform::Config& config = platform::Config::Current();

    RequestLog log(stdout);
    // The diagnostics of the shared code join the server's own lines, for as long as the log lives.
    struct CaptureScope {
        explicit CaptureScope(RequestLog& log) {
            platform::Log::SetCapture([&log](platform::LogOutput output, std::string_view text) {
                log.Note(std::string(platform::LogOutputName(output)) + ": " + std::string(text));
            });
        }
        ~CaptureScope() { platform::Log::SetCapture(nullptr); }
    } capture(log);
    LogManager::SetAdapter(DebugLoggerFactoryAdapter::FromSettings(config));

    const ServerSettings settings = LoadSettings(options, config);
    const auto zone = platform::TimeZone::FindSystemTimeZoneById(settings.serviceTimeZone);
    if (!zone) throw std::runtime_error("the service time zone \"" + settings.serviceTimeZone + "\" is unknown");
    Clock::SetServiceTimeZone(*zone);
    Clock::SetUtcDateLineOffset(settings.utcDateLineOffset);

    AssetManifest assets;
    if (options.assets) {
        const DesignTablesLoad tables = LoadDesignTables(*options.assets, config);
        for (const auto& problem : tables.problems) log.Note("design tables: " + problem);
        if (!tables.ok) throw std::runtime_error("the design tables of " + options.assets->string() + " do not load");
        std::vector<std::string> skipped;
        assets = AssetManifest::Scan(*options.assets, skipped);
        for (const auto& address : skipped) log.Note("assets: not served: " + address);
    } else {
        log.Note("no asset directory: requests that need the design tables are refused");
    }

    auto faults = std::make_unique<FaultPlan>();
    if (options.faults) faults = std::make_unique<FaultPlan>(FaultPlan::LoadFile(*options.faults));

    AccountStore store(options.db);
    AccountService accounts(settings, store);
    GameServer server(ServerParts{&settings, &accounts, faults.get(), &assets, &log});
    const int port = server.Bind(options.listen);
    std::printf("qel-server listening on %s\n", options.listen.Authority(port).c_str());
    std::fflush(stdout);

    std::atomic<bool> stopping = false;
    std::atomic<bool> finished = false;
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        stopping = true;
        // A stop asked for before the server has begun to listen is lost: ask until it ends.
        while (!finished) {
            server.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const bool served = server.Run();
    finished = true;
    if (!stopping) kill(getpid(), SIGTERM);  // wakes the waiter
    waiter.join();
    log.Note(served ? "stopped" : "the server stopped serving unexpectedly");
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Stop signals are taken by one thread only, never in the middle of a request's work.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that goes away mid-answer must not end the process.
    signal(SIGPIPE, SIG_IGN);
    try {
        return Run(argc, argv, stopSignals);
    } catch (const std::exception& e) {
        std::cerr << "qel-server: " << e.what() << "\n";
        return 2;
    }
}
