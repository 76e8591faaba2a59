#pragma once

// The install-attribution analytics service, simulated: nothing leaves the machine. Each
// event it is given is appended, with its parameters and the time, as one JSON line to
// "attribution.jsonl" beside the log, so a player or a test can see what would have been
// sent:
//
//   {"time":"2026-12-29T10:00:00.000Z","event":"cashitem_purchased","params":{"af_revenue":"4.99"}}
//
// The developer key is checked, never written anywhere. Callbacks reach the game through the
// frame loop's main-thread queue, never inside the caller. Main thread only.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel::platform {

class Config;
class FrameLoop;

class AttributionService {
  public:
    static constexpr std::string_view FileName = "attribution.jsonl";
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // What the service tells the game; each callback is optional.
    struct Receiver {
        std::function<void(bool started, const std::string& error)> onStarted;
        std::function<void(const std::string& event, bool written)> onEventSent;
    };

    struct Options {
        std::filesystem::path file;
        // The system clock when unset.
        Clock now;
    };

    // The file beside LogFile(config).
    static Options OptionsFromConfig(const Config& config);

    // loop: where callbacks are posted; the current loop when null.
    explicit AttributionService(Options options, FrameLoop* loop = nullptr);
    AttributionService(const AttributionService&) = delete;
    AttributionService& operator=(const AttributionService&) = delete;

    // The process-wide service, from Config::Current() on first use.
    static AttributionService& Current();
    class Scope {
      public:
        explicit Scope(AttributionService& service);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        AttributionService* _previous;
    };

    void SetDebugLog(bool on) { _debugLog = on; }
    bool DebugLog() const { return _debugLog; }

    // InvalidOperationError for an empty developer key or application id, or a second start.
    void Start(std::string_view developerKey, std::string applicationId, Receiver receiver = {});
    void StartTracking();
    bool IsStarted() const { return _started; }
    bool IsTracking() const { return _tracking; }

    // Appends the event's line. InvalidOperationError before StartTracking; an event name
    // that is empty is refused the same way. A file that cannot be written raises an error
    // naming it; the event is lost.
    void SendEvent(const std::string& eventName, const Parameters& parameters);

    const std::filesystem::path& File() const { return _options.file; }

  private:
    void Post(std::function<void()> callback);

    Options _options;
    FrameLoop* _loop;
    Receiver _receiver;
    std::string _applicationId;
    bool _debugLog = false;
    bool _started = false;
    bool _tracking = false;
};

}  // namespace qel::platform
