/*
 * Appends each event as one JSON line to a local file and reports back through callbacks queued on
 * a frame loop. Calls have to come in order: Start checks its arguments and keeps the receiver,
 * StartTracking opens the gate, and SendEvent throws until that has happened. Current gives the
 * service installed by the innermost Scope, or else a process-wide one built on first use.
 */
#include "platform/services/attribution_service.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

#include "base/errors.h"
#include "platform/config.h"
#include "platform/json/json.h"
#include "platform/log.h"
#include "platform/task/frame_loop.h"

namespace qel::platform {

namespace {

// Returned by reference so that Scope can both read and replace the pointer; null means no
// override is installed.
AttributionService*& CurrentSlot() {
    static AttributionService* current = nullptr;
    return current;
}

// strftime has no milliseconds, so they are split off and appended: 1500 ms after the epoch gives
// 1 second and remainder 500, printed as 1970-01-01T00:00:01.500Z.
std::string UtcText(std::chrono::system_clock::time_point time) {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(millis % 1000));
    return out;
}

}  // namespace

AttributionService::Options AttributionService::OptionsFromConfig(const Config& config) {
    Options options;
    options.file = LogFile(config).parent_path() / std::string(FileName);
    return options;
}

AttributionService::AttributionService(Options options, FrameLoop* loop) : _options(std::move(options)), _loop(loop) {
    if (!_options.now) _options.now = [] { return std::chrono::system_clock::now(); };
}

AttributionService& AttributionService::Current() {
    if (AttributionService* current = CurrentSlot()) return *current;
    static AttributionService process(OptionsFromConfig(Config::Current()));
    return process;
}

// Remembering the previous service lets scopes nest, provided they end in reverse order. Only a
// pointer is kept, so the service must outlive its scope.
AttributionService::Scope::Scope(AttributionService& service) : _previous(CurrentSlot()) {
    CurrentSlot() = &service;
}

AttributionService::Scope::~Scope() {
    CurrentSlot() = _previous;
}

void AttributionService::Post(std::function<void()> callback) {
    // Looked up at each post, so a service built without a loop follows whichever loop is current
    // at that moment.
    FrameLoop& loop = _loop != nullptr ? *_loop : FrameLoop::Current();
    loop.Post(std::move(callback));
}

void AttributionService::Start(std::string_view developerKey, std::string applicationId, Receiver receiver) {
    if (_started) throw InvalidOperationError("AttributionService: already started");
    if (developerKey.empty()) throw InvalidOperationError("AttributionService: no developer key is configured");
    if (applicationId.empty()) throw InvalidOperationError("AttributionService: no application id");
    _applicationId = std::move(applicationId);
    _receiver = std::move(receiver);
    _started = true;
    if (_debugLog) Log::Info("AttributionService: started for " + _applicationId);
    if (_receiver.onStarted) {
        // The callback is copied into the queued call, which therefore does not touch the service
        // when it runs.
        Post([callback = _receiver.onStarted] { callback(true, std::string()); });
    }
}

void AttributionService::StartTracking() {
    if (!_started) throw InvalidOperationError("AttributionService: not started");
    _tracking = true;
}

void AttributionService::SendEvent(const std::string& eventName, const Parameters& parameters) {
    if (!_tracking) throw InvalidOperationError("AttributionService: not tracking");
    if (eventName.empty()) throw InvalidOperationError("AttributionService: an event needs a name");
    json::Json params = json::Json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    json::Json line = json::Json::object();
    line["time"] = UtcText(_options.now());
    line["event"] = eventName;
    line["params"] = std::move(params);
    const std::string text = json::Dump(line) + "\n";

    std::error_code error;
    if (const auto directory = _options.file.parent_path(); !directory.empty()) {
        std::filesystem::create_directories(directory, error);
    }
    std::ofstream out(_options.file, std::ios::binary | std::ios::app);
    if (out) out << text;
    // Buffered text can still fail on its way to the file, so the flush comes before the stream
    // state is read.
    if (out) out.flush();
    const bool written = static_cast<bool>(out);
    // Queued before the throw below, so a failed write is reported both ways: written is false and
    // the caller gets an error.
    if (_receiver.onEventSent) {
        Post([callback = _receiver.onEventSent, eventName, written] { callback(eventName, written); });
    }
    if (!written) {
        throw Error("AttributionService: cannot write " + _options.file.string() + ": " + std::strerror(errno));
    }
    if (_debugLog) Log::Info("AttributionService: " + text.substr(0, text.size() - 1));
}

}  // namespace qel::platform
