#pragma once

// The platform game services, simulated: sign-in, the server-side access code and
// achievements, with nothing leaving the machine.
//
// Sign-in hands out an access code signed under "signing.gameServicesSecret" (the form of
// signed_code.h), which the game server redeems at login. What sign-in does is a setting,
// so every road of the game can be reached:
//   "gameServices.signIn"   "success" (default), "failure" (status 1), "emptyCode" (signed
//                           in, but the access code is empty) or "silent" (no answer ever)
//   "gameServices.player"   the player id the codes name (default "player-" + device id)
//   "gameServices.timeoutSeconds"  how long a caller waits for an answer (default 120)
// Reported achievements are kept in "achievements.json" beside the stored settings:
//   {"achievements": [{"id": "CgkI...", "progress": 100, "time": "2026-12-29T10:00:00Z"}]}
//
// Every answer reaches the game through the frame loop's main-thread queue, never inside the
// caller. No code ever reaches a log. Main thread only.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::platform {
class Config;
class FrameLoop;
}  // namespace qel::platform

namespace qel::platform::services {

class GameServices {
  public:
    static constexpr std::string_view FileName = "achievements.json";
    static constexpr double DefaultTimeoutSeconds = 120;

    enum class SignInMode { Success, Failure, EmptyCode, Silent };

    struct Options {
        SignInMode signIn = SignInMode::Success;
        std::string player;
        // The signing secret; without one sign-in fails (there is nothing to sign with).
        std::optional<std::string> secret;
        std::filesystem::path achievementsFile;
        double timeoutSeconds = DefaultTimeoutSeconds;
        std::function<std::chrono::system_clock::time_point()> now;
    };

    struct Reported {
        std::string id;
        double progress = 0;
        std::string time;
    };

    // An unknown sign-in mode is refused with InvalidOperationError naming the setting.
    static SignInMode ParseSignInMode(std::string_view text);
    // The achievements file lives in dataDirectory; the player defaults to "player-" + deviceId.
    static Options OptionsFromConfig(const Config& config, const std::filesystem::path& dataDirectory,
                                     std::string_view deviceId);

    // loop: where answers are posted; the current loop when null.
    explicit GameServices(Options options, FrameLoop* loop = nullptr);
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // The process-wide services, from Config::Current() and the current device on first use.
    static GameServices& Current();
    class Scope {
      public:
        explicit Scope(GameServices& services);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        GameServices* _previous;
    };

    const Options& GetOptions() const { return _options; }
    void SetSignInMode(SignInMode mode) { _options.signIn = mode; }
    double TimeoutSeconds() const { return _options.timeoutSeconds; }

    bool IsAuthenticated() const { return _authenticated; }
    void SetDebugLog(bool on) { _debugLog = on; }
    bool DebugLog() const { return _debugLog; }
    void Activate() { _activated = true; }
    bool IsActivated() const { return _activated; }

    // status 0 is success.
    void Authenticate(std::function<void(int status)> onStatus);
    // The one-time code for the game server; empty when not signed in (or in EmptyCode mode).
    void RequestServerSideAccess(bool forceRefreshToken, std::function<void(std::string code)> onCode);
    // Keeps the report in the file; false when not signed in or the file cannot be written.
    void ReportProgress(std::string achievementId, double progress, std::function<void(bool ok)> onDone);

    // What has been reported, from the file (a file that does not read lists nothing); the
    // game's achievement panel lists these.
    std::vector<Reported> ReportedAchievements() const;

  private:
    void Post(std::function<void()> callback);
    bool Store(const std::string& id, double progress);

    Options _options;
    FrameLoop* _loop;
    bool _authenticated = false;
    bool _activated = false;
    bool _debugLog = false;
};

}  // namespace qel::platform::services
