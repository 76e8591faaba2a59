/*
 * Creating the component starts a task that initialises the online-services runtime and turns the
 * outcome, success or exception, into the two flags behind IOnlineServicesState.
 */
#include "app/services/online_services_manager.h"

#include "app/g.h"
#include "platform/config.h"
#include "platform/services/online_services_runtime.h"
#include "platform/task/awaitables.h"

namespace qel {

OnlineServicesManager::OnlineServicesManager() : _logger(G::GetLogger("OnlineServicesManager")) {}

OnlineServicesManager::~OnlineServicesManager() {
    // The task runs on this object's members, so it has to end before they are destroyed.
    StopAllTasks();
}

void OnlineServicesManager::OnCreate() {
    platform::StartTask(*this, Start());
}

platform::Task<void> OnlineServicesManager::Start() {
    co_await Init();
    co_await platform::Seconds(0);
}

platform::Task<void> OnlineServicesManager::Init() {
    // Once per process: a second call changes nothing.
    if (_started) co_return;
    // Set before the first suspension, so a call arriving while initialisation is still pending
    // also returns at once.
    _started = true;
    std::string environment(EnvironmentName);
    if (environment.empty()) environment = "none";
    _logger->TraceFormat("EnvironmentName: {0}", environment);
    try {
        co_await platform::OnlineServicesRuntime::InitializeAsync(environment, platform::Config::Current());
        _isInitialized = true;
        _isInitFailed = false;
    } catch (const std::exception& error) {
        // The exception ends here; callers see only the flags, and both stay false until an
        // outcome is known.
        _logger->Error("Init Failed", error);
        _isInitialized = false;
        _isInitFailed = true;
    }
}

}  // namespace qel
