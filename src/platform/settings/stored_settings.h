#pragma once

// Stored key-value settings: the device's small persistent store of strings and integers
// (the player's preferences, the guest token, the saved run). Everything lives in one JSON
// file in the data directory; changes stay in memory until Save, which replaces the file
// atomically. Main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/settings/atomic_file.h"

namespace qel::platform {

class StoredSettings {
  public:
    static constexpr std::string_view FileName = "settings.json";
    // A file above this is no settings file the game wrote: it is kept aside unread, so that a
    // runaway or planted file cannot take the memory of every start.
    static constexpr uintmax_t MaxFileBytes = 4u << 20;

    // Reads <directory>/settings.json. A missing file is an empty store; a file that cannot be
    // read as settings is renamed aside with a timestamp, logged, and the store starts empty.
    // Nothing is created on disk until Save.
    explicit StoredSettings(std::filesystem::path directory);
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // The process-wide store, in DataDirectory(Config::Current()), opened on first use.
    static StoredSettings& Current();
    // Makes another store current for its lifetime (tests).
    class Scope {
      public:
        explicit Scope(StoredSettings& settings);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        StoredSettings* _previous;
    };

    // Strings and integers are distinct kinds: reading a key as the other kind gives the default.
    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    // Invalid UTF-8 in keys and values is stored as U+FFFD, as the file cannot hold it.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);
    void DeleteKey(std::string_view key);

    // Writes every key to disk (directory 0700, file 0600). A failure is logged and returns
    // false; the file then keeps its previous content and the store keeps its values.
    bool Save();

    const std::filesystem::path& File() const { return _file; }
    size_t Count() const { return _values.size(); }
    // Tests: lets a Save stop part-way as if the process had died.
    void SetCrashHook(CrashHook hook) { _crashHook = std::move(hook); }

  private:
    using Value = std::variant<int32_t, std::string>;

    void Load();
    // Renames the file aside with a log line saying why; the settings start empty.
    void KeepAsideUnusable(const std::string& reason);

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    CrashHook _crashHook;
};

}  // namespace qel::platform
