/*
 * Keeps the player's records as JSON text in the platform's stored settings. Records are read
 * through ReadStored, which turns absent, empty or unreadable text into nothing so that the caller
 * falls back on defaults, and written through WriteStored. The three small records save themselves
 * through a callback bound here, whereas the settings record is written only while its dirty flag
 * is set. Four of the keys contain the end point name, so it has to be set before those records
 * are loaded or saved.
 */
#include "app/services/preferences.h"

#include <exception>
#include <optional>

#include "base/format.h"
#include "core/json_helper.h"
#include "core/log_manager.h"
#include "platform/config.h"
#include "platform/settings/stored_settings.h"

namespace qel {

namespace {

const std::shared_ptr<ILog>& Log() {
    static const auto log = LogManager::GetLogger("Preferences");
    return log;
}

// The settings record names all five members even when they equal their defaults.
const JsonSerializerSettings& WriteEveryMember() {
    // Static because the serializer is handed a pointer to it; the lambda builds it on the first
    // call only.
    static const JsonSerializerSettings settings = [] {
        JsonSerializerSettings made = JsonHelper::SerializerSettings();
        made.DefaultValues = DefaultValueHandling::Include;
        return made;
    }();
    return settings;
}

// The stored text under key read as T: nothing when absent or empty, and nothing (logged)
// when it does not read as the record.
template <class T>
std::optional<T> ReadStored(const std::string& key) {
    const std::string text = platform::StoredSettings::Current().GetString(key);
    if (text.empty()) return std::nullopt;
    try {
        return JsonHelper::DeserializeObject<T>(text);
    } catch (const std::exception& e) {
        Log()->ErrorFormat("Preferences: the stored '{0}' does not read and is replaced by defaults: {1}", key,
                           std::string(e.what()));
        return std::nullopt;
    }
}

void WriteStored(const std::string& key, const std::string& text) {
    auto& settings = platform::StoredSettings::Current();
    settings.SetString(key, text);
    settings.Save();
}

}  // namespace

DeviceConfig DeviceConfig::Load() {
    if (auto stored = ReadStored<DeviceConfig>(std::string(DeviceConfigKey))) return *stored;
    return DeviceConfig{};
}

void DeviceConfig::Save() const {
    WriteStored(std::string(DeviceConfigKey), JsonHelper::SerializeObject(*this));
}

// The device record can be read already here because its key doesn't depend on the end point; the
// other four hold defaults until their load methods run.
Preferences::Preferences()
    : _log(Log()),
      _deviceConfig(DeviceConfig::Load()),
      _applicationConfig(std::make_shared<qel::ApplicationConfig>()),
      _analyticsCounter(std::make_shared<qel::AnalyticsCounter>()),
      _playConfig(std::make_shared<qel::PlayConfig>()),
      _auxConfig(std::make_shared<qel::AuxConfig>()) {
    Bind(*_analyticsCounter);
    // LoadRecord replaces this object only when a stored text reads, so without one the player
    // keeps scenario 1 and difficulty 2 rather than the struct's zeros.
    _playConfig->PrevScenario = 1;
    _playConfig->PrevDifficulty = 2;
    Bind(*_playConfig);
    Bind(*_auxConfig);
}

// With the end point "eu" the key is "Qel:eu:Settings"; while the name is empty it is
// "Qel::Settings".
std::string Preferences::SettingsKey() const {
    return Format("Qel:{0}:Settings", _endPointName);
}
std::string Preferences::AnalyticsKey() const {
    return Format("Qel:{0}:Analytics", _endPointName);
}
std::string Preferences::PlayConfigKey() const {
    return Format("Qel:{0}:PlayConfig", _endPointName);
}
std::string Preferences::AuxConfigKey() const {
    return Format("Qel:{0}:AuxConfig", _endPointName);
}

void Preferences::LoadApplicationConfig() {
    const std::string key = SettingsKey();
    // Asked separately because ReadStored gives nothing both for no text and for a text that does
    // not read, and only the second must be overwritten.
    const bool stored = !platform::StoredSettings::Current().GetString(key).empty();
    // Loaded in place: the audio manager and the settings dialog keep the same record.
    if (auto config = ReadStored<qel::ApplicationConfig>(key)) {
        *_applicationConfig = *config;
        // The record now equals the stored text, so the next save has nothing to write.
        _applicationConfig->SetDirty(false);
    } else {
        if (stored) {
            // Unreadable: start from the defaults and overwrite the stored text at the next save.
            *_applicationConfig = qel::ApplicationConfig();
            _applicationConfig->SetDirty(true);
        }
        // A player without settings of their own starts at the pace the program's settings name.
        if (platform::Config::Current().GetBool("play.fastPace", false)) _applicationConfig->SetTEXTFX(false);
    }
    // Runs after both branches, so a stored record without a language takes the device's too.
    if (_applicationConfig->GetLanguageCode() == LanguageCode::None) SetupInitialLanguage();
}

void Preferences::SetupInitialLanguage() {
    _applicationConfig->SetLanguageCode(_deviceConfig.LanguageCode);
    // The dirty flag still decides whether this writes anything.
    SaveApplicationConfig();
}

void Preferences::SaveApplicationConfig() {
    if (!_applicationConfig->IsDirty()) return;
    WriteStored(SettingsKey(), JsonHelper::SerializeObject(*_applicationConfig, Formatting::None, &WriteEveryMember()));
    // Cleared only after the write: if serializing or storing throws, the record stays dirty and a
    // later save tries again.
    _applicationConfig->SetDirty(false);
    // The device record follows the language last saved, so an end point without a language of its
    // own starts in it. A clean record returned above and never gets here.
    if (_deviceConfig.LanguageCode != _applicationConfig->GetLanguageCode()) {
        _deviceConfig.LanguageCode = _applicationConfig->GetLanguageCode();
        _deviceConfig.Save();
    }
}

// Changes the device record alone; settings already loaded keep their language until
// SetupInitialLanguage copies this one.
void Preferences::SetDeviceLanguage(LanguageCode language) {
    _deviceConfig.LanguageCode = language;
    _deviceConfig.Save();
}

// Without a readable text the current object stays, with its values and its callback. Otherwise a
// new object takes its place, and a reference obtained earlier no longer points to the record in
// use.
template <class T>
void Preferences::LoadRecord(const std::string& key, std::shared_ptr<T>& record) {
    if (auto stored = ReadStored<T>(key)) {
        record = std::make_shared<T>(std::move(*stored));
        // The new object comes without a callback, and its Save would do nothing.
        Bind(*record);
    }
}

void Preferences::LoadAnalyticsCounter() {
    LoadRecord(AnalyticsKey(), _analyticsCounter);
}
void Preferences::LoadPlayConfig() {
    LoadRecord(PlayConfigKey(), _playConfig);
}
void Preferences::LoadAuxConfig() {
    LoadRecord(AuxConfigKey(), _auxConfig);
}

void Preferences::SaveAnalyticsCounter(const qel::AnalyticsCounter& counter) {
    WriteStored(AnalyticsKey(), JsonHelper::SerializeObject(counter));
}
void Preferences::SavePlayConfig(const qel::PlayConfig& config) {
    WriteStored(PlayConfigKey(), JsonHelper::SerializeObject(config));
}
void Preferences::SaveAuxConfig(const qel::AuxConfig& config) {
    WriteStored(AuxConfigKey(), JsonHelper::SerializeObject(config));
}

// The callback holds a plain this, so the record may call Save only while these preferences exist.
// It writes the record that asked.
void Preferences::Bind(qel::AnalyticsCounter& record) {
    record.OnSave = [this](qel::AnalyticsCounter& saved) { SaveAnalyticsCounter(saved); };
}
void Preferences::Bind(qel::PlayConfig& record) {
    record.OnSave = [this](qel::PlayConfig& saved) { SavePlayConfig(saved); };
}
void Preferences::Bind(qel::AuxConfig& record) {
    record.OnSave = [this](qel::AuxConfig& saved) { SaveAuxConfig(saved); };
}

}  // namespace qel
