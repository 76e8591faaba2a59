/*
 * Loads a flat JSON file into a sorted map, answers typed reads and edits from that map, and
 * writes the whole map back on request. Construction runs Load, which streams the file through
 * SettingsReader into _values; a rejected file leaves the map empty and is moved aside. Edits
 * touch memory alone, so those made after the last Save are lost at exit. Current and Scope share
 * one static pointer that picks the store callers get.
 */
#include "platform/settings/stored_settings.h"

#include <limits>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/utf16.h"
#include "platform/config.h"
#include "platform/log.h"

namespace qel::platform {
namespace {

using Json = nlohmann::json;

// Accepts exactly what Save writes: one object whose members are strings or 32-bit integers,
// each key once. Anything else, nesting included, stops the parse early, so no input can make
// it recurse or allocate beyond the file's own size.
class SettingsReader : public nlohmann::json_sax<Json> {
  public:
    // Members go straight into the caller's map, so after a failed parse it still holds those read
    // before the error and the caller must clear it.
    explicit SettingsReader(std::map<std::string, std::variant<int32_t, std::string>, std::less<>>& values)
        : _values(values) {}

    std::string reason;

    bool null() override { return Reject("a null value"); }
    bool boolean(bool) override { return Reject("a boolean value"); }
    bool number_integer(number_integer_t value) override {
        // The parser sends negative numbers here and the others to number_unsigned.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return Reject("an integer out of range");
        return Store(static_cast<int32_t>(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        // Checked before the narrowing cast: 2147483647 is stored, while 2147483648 is refused
        // instead of wrapping to a negative number.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<int32_t>::max()))
            return Reject("an integer out of range");
        return Store(static_cast<int32_t>(value));
    }
    bool number_float(number_float_t, const string_t&) override { return Reject("a fractional number"); }
    bool string(string_t& value) override { return Store(std::move(value)); }
    bool binary(binary_t&) override { return Reject("binary data"); }
    bool start_object(std::size_t) override {
        // The outer object takes the depth from 0 to 1; a nested one takes it to 2, so Reject
        // words it as a bad member.
        if (_depth++ != 0) return Reject("a nested object");
        return true;
    }
    bool key(string_t& key) override {
        // For {"a":1,"a":2} the first value is in the map when the second key arrives, so the file
        // is refused before 2 is read.
        if (_values.contains(key)) return Reject("a repeated key");
        _key = std::move(key);
        return true;
    }
    bool end_object() override {
        --_depth;
        return true;
    }
    bool start_array(std::size_t) override { return Reject("an array"); }
    bool end_array() override { return false; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        // The parser's own message quotes the text, which may hold a token: give the place only.
        if (reason.empty()) reason = "not JSON (error at byte " + std::to_string(position) + ")";
        return false;
    }

  private:
    bool Reject(std::string what) {
        // The first cause wins. [1] fails at depth 0 as "not an object", {"a":[1]} at depth 1 as
        // "member with an array".
        if (reason.empty()) reason = _depth == 0 ? "not an object" : "member with " + what;
        return false;
    }
    template <class T>
    bool Store(T value) {
        if (_depth != 1) return Reject("a value outside an object");
        _values.emplace(std::move(_key), std::move(value));
        return true;
    }

    std::map<std::string, std::variant<int32_t, std::string>, std::less<>>& _values;
    std::string _key;
    int _depth = 0;
};

StoredSettings*& CurrentPointer() {
    static StoredSettings* current = nullptr;
    return current;
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path directory) : _file(std::move(directory) / std::string(FileName)) {
    Load();
}

StoredSettings& StoredSettings::Current() {
    // While a Scope is active the pointer is set, so the process store is not opened; if it was
    // null before the Scope, the first call afterwards opens it.
    if (!CurrentPointer()) {
        // Kept for the whole process, like the platform store it stands for.
        static StoredSettings* process = new StoredSettings(DataDirectory(Config::Current()));
        CurrentPointer() = process;
    }
    return *CurrentPointer();
}

StoredSettings::Scope::Scope(StoredSettings& settings) : _previous(CurrentPointer()) {
    // Held by address: the store must outlive the Scope, and nested Scopes must end in reverse
    // order, as each puts back the pointer it found.
    CurrentPointer() = &settings;
}

StoredSettings::Scope::~Scope() {
    CurrentPointer() = _previous;
}

void StoredSettings::Load() {
    _values.clear();
    // A replace that died before its rename leaves a temporary file: the real file is intact.
    RemoveStaleTempFiles(_file);
    std::error_code sizeError;
    // A failed size query, as for a missing file, is left to the read below to classify. A file of
    // exactly MaxFileBytes, 4194304, is still read.
    if (const auto size = std::filesystem::file_size(_file, sizeError); !sizeError && size > MaxFileBytes) {
        KeepAsideUnusable("of " + std::to_string(size) + " bytes, above the " + std::to_string(MaxFileBytes) +
                          " a settings file may have");
        return;
    }
    std::string bytes;
    std::string error;
    switch (ReadWholeFile(_file, bytes, error)) {
        case ReadStatus::Missing:
            return;
        case ReadStatus::Failed:
            Log::Error("StoredSettings: " + error + "; starting empty");
            return;
        case ReadStatus::Read:
            break;
    }
    SettingsReader reader(_values);
    bool ok = false;
    try {
        ok = Json::sax_parse(bytes, &reader, nlohmann::json::input_format_t::json, /*strict=*/true);
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) return;
    _values.clear();
    KeepAsideUnusable(reader.reason.empty() ? "not a settings file" : reader.reason);
}

void StoredSettings::KeepAsideUnusable(const std::string& reason) {
    std::string moveError;
    const auto aside = KeepAside(_file, moveError);
    if (aside.empty()) {
        Log::Error("StoredSettings: " + _file.string() + " is unusable (" + reason + ") and could not be kept aside (" +
                   moveError + "); starting empty");
    } else {
        Log::Error("StoredSettings: " + _file.string() + " is unusable (" + reason + "); kept as " + aside.string() +
                   ", starting empty");
    }
}

bool StoredSettings::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    if (it != _values.end()) {
        // get_if gives null for the other kind, so a key holding the integer 3 falls through to
        // the default instead of throwing.
        if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    }
    return std::string(defaultValue);
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = _values.find(key);
    if (it != _values.end()) {
        if (const auto* number = std::get_if<int32_t>(&it->second)) return *number;
    }
    return defaultValue;
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(SanitizeUtf8(key), Value(SanitizeUtf8(value)));
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
    _values.insert_or_assign(SanitizeUtf8(key), value);
}

void StoredSettings::DeleteKey(std::string_view key) {
    if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

bool StoredSettings::Save() {
    Json json = Json::object();
    for (const auto& entry : _values) {
        // Each value is written as its own kind, 7 as a number and "7" as a string, so Load
        // restores the same kind.
        std::visit([&](const auto& value) { json[entry.first] = value; }, entry.second);
    }
    // dump throws on invalid UTF-8, which the setters have already replaced and the parser refuses
    // on load.
    const std::string text = json.dump() + "\n";
    if (auto error = EnsurePrivateDirectory(_file.parent_path())) {
        Log::Error("StoredSettings: cannot save, " + *error);
        return false;
    }
    if (auto error = ReplaceFile(_file, text, _crashHook)) {
        Log::Error("StoredSettings: cannot save, " + *error);
        return false;
    }
    return true;
}

}  // namespace qel::platform
