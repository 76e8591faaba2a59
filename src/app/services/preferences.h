#pragma once

// The player's local settings in the stored key-value settings: one device-wide record (the
// language) and four records per server end point:
//   "Qel:{0}:Settings"    ApplicationConfig   written only when dirty
//   "Qel:{0}:Analytics"   AnalyticsCounter    written on every Save
//   "Qel:{0}:PlayConfig"  PlayConfig          written on every Save
//   "Qel:{0}:AuxConfig"   AuxConfig           written on every Save
// A stored text that does not read (truncated, wrong types, not JSON) is logged and the
// record keeps its defaults; the next save overwrites it, so the game always starts.
//
// At start: SetEndPointName, then LoadApplicationConfig, LoadAnalyticsCounter,
// LoadPlayConfig, LoadAuxConfig. The settings record is loaded in place, so whoever holds it
// (the audio manager, the settings dialog) sees the loaded values; the other three records
// are replaced by a load: read them through the accessors afterwards. Main thread only.

#include <memory>
#include <string>

#include "app/services/application_config.h"
#include "app/services/device_config.h"
#include "app/services/saved_records.h"
#include "core/i_log.h"
#include "platform/ui/component.h"

namespace qel {

class Preferences final : public platform::ui::Component {
  public:
    Preferences();

    const std::string& EndPointName() const { return _endPointName; }
    void SetEndPointName(std::string name) { _endPointName = std::move(name); }

    std::string SettingsKey() const;
    std::string AnalyticsKey() const;
    std::string PlayConfigKey() const;
    std::string AuxConfigKey() const;

    qel::ApplicationConfig& ApplicationConfig() { return *_applicationConfig; }
    const std::shared_ptr<qel::ApplicationConfig>& SharedApplicationConfig() const { return _applicationConfig; }
    qel::AnalyticsCounter& AnalyticsCounter() { return *_analyticsCounter; }
    qel::PlayConfig& PlayConfig() { return *_playConfig; }
    qel::AuxConfig& AuxConfig() { return *_auxConfig; }
    const qel::DeviceConfig& DeviceConfig() const { return _deviceConfig; }

    void LoadApplicationConfig();
    void SaveApplicationConfig();
    void SetupInitialLanguage();
    void LoadAnalyticsCounter();
    void SaveAnalyticsCounter(const qel::AnalyticsCounter& counter);
    void LoadPlayConfig();
    void SavePlayConfig(const qel::PlayConfig& config);
    void LoadAuxConfig();
    void SaveAuxConfig(const qel::AuxConfig& config);

    // The title screen fills the device record from the system language on the first start.
    void SetDeviceLanguage(LanguageCode language);

  private:
    template <class T>
    void LoadRecord(const std::string& key, std::shared_ptr<T>& record);
    void Bind(qel::AnalyticsCounter& record);
    void Bind(qel::PlayConfig& record);
    void Bind(qel::AuxConfig& record);

    std::shared_ptr<ILog> _log;
    std::string _endPointName;
    qel::DeviceConfig _deviceConfig;
    std::shared_ptr<qel::ApplicationConfig> _applicationConfig;
    std::shared_ptr<qel::AnalyticsCounter> _analyticsCounter;
    std::shared_ptr<qel::PlayConfig> _playConfig;
    std::shared_ptr<qel::AuxConfig> _auxConfig;
};

}  // namespace qel
