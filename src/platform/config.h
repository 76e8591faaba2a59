#pragma once

// Run-time settings of the program: config/qel.json, overridden per key by QEL_*
// environment variables and by command-line "--set key=value" flags.
//
// Keys are dotted paths into the JSON ("log.level"); the environment variable of a
// key is "QEL_" followed by the key in upper case with dots as underscores
// ("QEL_LOG_LEVEL").

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel::platform {

class Config {
  public:
    using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

    Config();

    // Reads the file; a missing or malformed file is an error (std::runtime_error naming the file).
    static Config LoadFile(const std::filesystem::path& file);
    static Config FromJson(nlohmann::ordered_json json);
    // --config flag, then QEL_CONFIG, then the shipped config/qel.json.
    static std::filesystem::path DefaultFile();

    void SetEnvironment(EnvironmentLookup lookup) { _environment = std::move(lookup); }
    // A command-line override; wins over the environment and the file.
    void SetOverride(const std::string& key, std::string value) { _overrides[key] = std::move(value); }

    bool Has(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    // A value that is not a whole number in range is an error naming the key.
    int64_t GetInt(std::string_view key, int64_t fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;
    double GetDouble(std::string_view key, double fallback) const;

    const std::filesystem::path& Source() const { return _source; }
    // Every key with its value as read; values of secret keys are masked.
    std::string Describe() const;
    static bool IsSecretKey(std::string_view key);

    static std::string EnvironmentName(std::string_view key);

    // Every key the file holds a value for, in the file's order.
    std::vector<std::string> Keys() const;

    // The process-wide settings, set once at start by the program's main.
    static Config& Current();
    static void SetCurrent(Config config);

  private:
    std::optional<std::string> Lookup(std::string_view key) const;

    nlohmann::ordered_json _json;
    std::filesystem::path _source;
    std::map<std::string, std::string, std::less<>> _overrides;
    EnvironmentLookup _environment;
};

// Where a JSON text fails to parse, as "line L, column C" (counted in bytes from 1); the text itself is
// never quoted, since settings hold pass phrases. Empty for errors that are not parse errors.
std::string JsonErrorPlace(std::string_view text, const nlohmann::json::exception& error);

// Up to count of the candidates closest to name by edit distance, nearest first.
std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      size_t count = 3);

// Where the player's data and the log live (XDG base directories unless configured).
std::filesystem::path DataDirectory(const Config& config);
std::filesystem::path LogFile(const Config& config);

}  // namespace qel::platform
