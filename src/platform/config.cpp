/*
 * Answers typed questions about dotted keys from three layers: overrides, the environment and a
 * JSON tree. The getters all go through Lookup, which picks the layer and returns text; the typed
 * ones then parse that text, so a value reads alike wherever it came from. Flatten works the other
 * way, turning the tree into the dotted keys that Keys and Describe list. The free functions at
 * the end derive the data and log paths from the same settings.
 */
#include "platform/config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "base/parse.h"

namespace qel::platform {
namespace {

std::optional<std::string> ReadProcessEnvironment(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
}

// Walks one object level per dotted part: "log.level" finds "log" in the root, then "level" in
// that. A missing part, or a step into something that is not an object, gives null, so array
// elements cannot be addressed. The pointer leads into `root` and lives no longer than it.
const nlohmann::ordered_json* Find(const nlohmann::ordered_json& root, std::string_view key) {
    const nlohmann::ordered_json* node = &root;
    while (!key.empty()) {
        const auto dot = key.find('.');
        const std::string part(key.substr(0, dot));
        if (!node->is_object()) return nullptr;
        const auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
    }
    return node;
}

// Strings come without JSON quotes, so the number 5 and the string "5" read the same to GetInt.
std::string ScalarText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump();
}

// Collects leaves only: {"log":{"level":"info"}} gives "log.level" but not "log". An empty object
// adds nothing, while a null or an array counts as a leaf under its own key.
void Flatten(const nlohmann::ordered_json& node, const std::string& prefix, std::vector<std::string>& keys) {
    if (node.is_object()) {
        for (const auto& [name, child] : node.items())
            Flatten(child, prefix.empty() ? name : prefix + "." + name, keys);
    } else if (!prefix.empty()) {
        keys.push_back(prefix);
    }
}

// A variable that is set but empty counts as unset. With HOME=/home/u and no XDG variable,
// ".local/share" gives /home/u/.local/share/qel; without HOME the path starts at the working
// directory.
std::filesystem::path HomeRelative(const char* xdgVariable, const char* fallback) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return std::filesystem::path(xdg) / "qel";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallback / "qel";
}

// A function-local static is built on first use, so Current() works even during static
// initialisation. SetCurrent assigns into the same object, so references taken earlier see the new
// settings.
Config& CurrentStorage() {
    static Config config;
    return config;
}

}  // namespace

// The environment is consulted at each lookup, not copied here, so later changes to it show.
Config::Config() : _json(nlohmann::ordered_json::object()), _environment(ReadProcessEnvironment) {}

Config Config::LoadFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on disk, so the position in a parse error matches
    // the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Config: cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    Config config;
    try {
        config._json = nlohmann::ordered_json::parse(text.str(), nullptr, /*allow_exceptions=*/true,
                                                     /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("Config: " + file.string() + " is not valid JSON at " + JsonErrorPlace(text.str(), e));
    }
    if (!config._json.is_object()) throw std::runtime_error("Config: " + file.string() + " is not a JSON object");
    config._source = file;
    return config;
}

std::vector<std::string> Config::Keys() const {
    std::vector<std::string> keys;
    Flatten(_json, "", keys);
    return keys;
}

std::string JsonErrorPlace(std::string_view text, const nlohmann::json::exception& error) {
    const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&error);
    if (parse == nullptr) return {};
    // byte is the position of the last character read, from 1; past the end when the text stopped short.
    const size_t end = std::min(parse->byte == 0 ? 0 : parse->byte - 1, text.size());
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& candidates, size_t count) {
    // Edit distance with a single row. After round i, row[j] is the cost of turning the first i
    // characters of name into the first j of other; `diagonal` saves the previous round's row[j -
    // 1] before it is overwritten. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, so the
    // distance is 1.
    const auto distance = [name](std::string_view other) {
        std::vector<size_t> row(other.size() + 1);
        for (size_t j = 0; j <= other.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= name.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= other.size(); ++j) {
                const size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (name[i - 1] == other[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[other.size()];
    };
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const auto& candidate : candidates) ranked.emplace_back(distance(candidate), candidate);
    // A stable sort leaves equally near candidates in the order they were given.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> nearest;
    for (size_t i = 0; i < ranked.size() && i < count; ++i) nearest.push_back(ranked[i].second);
    return nearest;
}

// Takes the tree as it is, without LoadFile's check for an object, and leaves Source() empty.
Config Config::FromJson(nlohmann::ordered_json json) {
    Config config;
    config._json = std::move(json);
    return config;
}

std::filesystem::path Config::DefaultFile() {
    // Reads the real process environment, not a lookup given to SetEnvironment, since no Config
    // exists yet at this point.
    if (const char* file = std::getenv("QEL_CONFIG"); file && *file) return file;
    return std::filesystem::path(QEL_SOURCE_DIR) / "config" / "qel.json";
}

std::string Config::EnvironmentName(std::string_view key) {
    std::string name = "QEL_";
    // The cast matters because toupper is undefined for negative char values. Dots and underscores
    // fall together: "a.b" and "a_b" both give QEL_A_B.
    for (const char c : key) name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The first layer that has the key wins, even with an empty string. In the file, a null, an object
// or an array counts as absent, so callers get their fallback.
std::optional<std::string> Config::Lookup(std::string_view key) const {
    if (const auto it = _overrides.find(key); it != _overrides.end()) return it->second;
    if (_environment) {
        if (auto value = _environment(EnvironmentName(key))) return value;
    }
    if (const auto* node = Find(_json, key); node && !node->is_null() && !node->is_structured()) {
        return ScalarText(*node);
    }
    return std::nullopt;
}

bool Config::Has(std::string_view key) const {
    return Lookup(key).has_value();
}

std::optional<std::string> Config::GetString(std::string_view key) const {
    return Lookup(key);
}

std::string Config::GetString(std::string_view key, std::string_view fallback) const {
    auto value = Lookup(key);
    return value ? *value : std::string(fallback);
}

// The fallback is for an absent key only; a value that is present but does not parse throws, so
// that a typing error is not hidden by a default.
int64_t Config::GetInt(std::string_view key, int64_t fallback) const {
    const auto value = Lookup(key);
    if (!value) return fallback;
    const auto number = TryParseInt64(*value);
    if (!number)
        throw std::runtime_error("Config: " + std::string(key) + " is not a whole number" +
                                 (IsSecretKey(key) ? std::string() : ": " + *value));
    return *number;
}

bool Config::GetBool(std::string_view key, bool fallback) const {
    const auto value = Lookup(key);
    if (!value) return fallback;
    // Only these four spellings are accepted, in lower case: "True" or "yes" throws.
    if (*value == "true" || *value == "1") return true;
    if (*value == "false" || *value == "0") return false;
    throw std::runtime_error("Config: " + std::string(key) + " is not true or false: " + *value);
}

double Config::GetDouble(std::string_view key, double fallback) const {
    const auto value = Lookup(key);
    if (!value) return fallback;
    const auto number = TryParseDouble(*value);
    if (!number) throw std::runtime_error("Config: " + std::string(key) + " is not a number: " + *value);
    return *number;
}

bool Config::IsSecretKey(std::string_view key) {
    std::string lower;
    for (const char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matches anywhere in the whole dotted key, so "input.keyboard" counts as secret because it
    // contains "key". Such a match costs only a hidden value in the output.
    for (const char* word : {"phrase", "secret", "password", "token", "key"}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string Config::Describe() const {
    std::vector<std::string> keys;
    Flatten(_json, "", keys);
    // Overrides may name keys the file lacks, so they are added here. A variable set for a key
    // that neither holds is not listed.
    for (const auto& [key, value] : _overrides) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    std::string text;
    for (const auto& key : keys) {
        const auto value = Lookup(key);
        // Absence is tested first, so a secret key without a value shows "(null)" and not as set.
        text += key + " = " + (!value ? "(null)" : IsSecretKey(key) ? "(set, hidden)" : *value) + "\n";
    }
    return text;
}

Config& Config::Current() {
    return CurrentStorage();
}

void Config::SetCurrent(Config config) {
    CurrentStorage() = std::move(config);
}

std::filesystem::path DataDirectory(const Config& config) {
    // An empty setting means "not configured" and falls through to the XDG path.
    if (auto dir = config.GetString("paths.data"); dir && !dir->empty()) return *dir;
    return HomeRelative("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path LogFile(const Config& config) {
    if (auto file = config.GetString("paths.log"); file && !file->empty()) return *file;
    return HomeRelative("XDG_STATE_HOME", ".local/state") / "qel.log";
}

}  // namespace qel::platform
