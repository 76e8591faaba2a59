#include "core/log_manager.h"

#include <mutex>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/format.h"
#include "core/debug_logger_factory_adapter.h"

namespace qel {
namespace {

void ReportFormatError(std::string_view format, std::string_view message) {
    std::string text(message);
    text += " Format=\"";
    text += format;
    text += '"';
    LogManager::GetLogger("Format")->Error(text);
}

struct FacadeState {
    FacadeState() { SetFormatErrorSink(&ReportFormatError); }
    std::mutex loadLock;
    std::shared_ptr<ILoggerFactoryAdapter> adapter;
};

// Never destroyed: objects destroyed at exit may still log.
FacadeState& State() {
    static FacadeState* state = new FacadeState;
    return *state;
}

// TryFormat may run before anything asks for a logger.
[[maybe_unused]] const bool kSinkInstalled = (State(), true);

}  // namespace

std::shared_ptr<ILoggerFactoryAdapter> LogManager::Adapter() {
    FacadeState& state = State();
    std::lock_guard lock(state.loadLock);
    if (!state.adapter) state.adapter = BuildLoggerFactoryAdapter();
    return state.adapter;
}

void LogManager::SetAdapter(std::shared_ptr<ILoggerFactoryAdapter> adapter) {
    if (!adapter) throw ArgumentNullError("Adapter");
    FacadeState& state = State();
    std::lock_guard lock(state.loadLock);
    state.adapter = std::move(adapter);
}

std::shared_ptr<ILog> LogManager::GetLogger(std::string_view key) {
    return Adapter()->GetLogger(key);
}

void LogManager::Reset() {
    auto adapter = BuildLoggerFactoryAdapter();
    FacadeState& state = State();
    std::lock_guard lock(state.loadLock);
    state.adapter = std::move(adapter);
}

std::shared_ptr<ILoggerFactoryAdapter> LogManager::BuildLoggerFactoryAdapter() {
    return std::make_shared<DebugLoggerFactoryAdapter>(LogLevel::All, true, true, true);
}

}  // namespace qel
