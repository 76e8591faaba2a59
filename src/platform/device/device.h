#pragma once

// Device services: what the phone told the game about itself. Main thread only.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/config.h"
#include "platform/settings/atomic_file.h"

namespace qel::platform {

class Device {
  public:
    using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
    using ExitHook = std::function<void()>;

    static constexpr std::string_view IdFileName = "device_id";

    // Takes "device.platform", "device.identifier" and "device.reachable" from `config`. The id
    // file lives in `dataDirectory`, beside the stored settings. The locale is read through
    // `environment` (the process environment when none is given).
    Device(const Config& config, std::filesystem::path dataDirectory, EnvironmentLookup environment = {});
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The process-wide device, built from Config::Current() on first use.
    static Device& Current();
    // Makes another device current for its lifetime (tests).
    class Scope {
      public:
        explicit Scope(Device& device);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Device* _previous;
    };

    // 128 random bits as 32 lowercase hex digits, made once and kept in a 0600 file. It is the
    // pass phrase of the stored guest token, which is why the world-readable machine id is not
    // used. A file that does not hold an id is kept aside and a new id made.
    const std::string& UniqueIdentifier();

    // The platform's name of the system language ("Korean", "English", "ChineseTraditional", …)
    // from LC_ALL, LC_MESSAGES or LANG, the first one set; "Unknown" when none names a language.
    std::string SystemLanguage() const;

    // "Android" unless configured: the store and achievement code take their real branches.
    const std::string& PlatformName() const { return _platform; }
    static std::string_view ApplicationVersion();
    const std::string& ApplicationIdentifier() const { return _identifier; }
    static bool IsDebugBuild();

    // Quitting goes through the exit the application installs; without one it is only recorded.
    void SetExitHook(ExitHook hook) { _exitHook = std::move(hook); }
    void Quit();
    bool QuitRequested() const { return _quitRequested; }

    // Links are recorded and logged, never handed to a shell or another program.
    void OpenUrl(std::string_view url);
    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

    bool IsNetworkReachable() const { return _reachable; }
    void SetNetworkReachable(bool reachable) { _reachable = reachable; }

    // Tests: lets the id file's replace stop part-way as if the process had died.
    void SetCrashHook(CrashHook hook) { _crashHook = std::move(hook); }

  private:
    std::string LoadOrMakeIdentifier();

    std::filesystem::path _dataDirectory;
    EnvironmentLookup _environment;
    std::string _platform;
    std::string _identifier;
    bool _reachable = true;
    std::optional<std::string> _uniqueIdentifier;
    ExitHook _exitHook;
    bool _quitRequested = false;
    bool _inExitHook = false;
    std::vector<std::string> _openedUrls;
    CrashHook _crashHook;
};

}  // namespace qel::platform
