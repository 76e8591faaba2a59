/*
 * Keeps the statistics record as plain fields behind the IUserStatistics interface, with a
 * descriptor for each property. Reads return the field by value, and writes go through setters
 * that hand the matching descriptor to the tracking base class.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "userdata/i_user_statistics.h"
#include "userdata/trackable_poco.h"
#include "userdata/tracked_property.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// The statistics record, tracked like the user record.
class TrackableUserStatistics final : public TrackablePoco<IUserStatistics, TrackableUserStatistics> {
  public:
    // References to the descriptors PropertyList owns. The field order matters, because the struct
    // is initialised by position.
    struct Properties {
        const TrackedProperty& PlayCount;
        const TrackedProperty& HardestCleared;
        const TrackedProperty& FateExp;
        const TrackedProperty& DailyExpEarnCount;
        const TrackedProperty& ExpEarnDate;
    };
    // The table lives in a function-local static, so references to its entries stay valid after
    // the call.
    static const TrackedPropertyTable<IUserStatistics>& PropertyList();
    static const Properties& PropertyTable();

    TrackableUserStatistics() = default;
    // Used by Clone; copies the fields without calling the setters.
    TrackableUserStatistics(const TrackableUserStatistics&) = default;

    int32_t PlayCount() const override { return _playCount; }
    void SetPlayCount(int32_t value) override;
    int32_t HardestCleared() const override { return _hardestCleared; }
    void SetHardestCleared(int32_t value) override;
    int32_t FateExp() const override { return _fateExp; }
    void SetFateExp(int32_t value) override;
    int32_t DailyExpEarnCount() const override { return _dailyExpEarnCount; }
    void SetDailyExpEarnCount(int32_t value) override;
    DateTime ExpEarnDate() const override { return _expEarnDate; }
    void SetExpEarnDate(DateTime value) override;

    // The copy is a separate object, so later writes to it leave this record's fields as they
    // were.
    std::shared_ptr<TrackableUserStatistics> Clone() const { return std::make_shared<TrackableUserStatistics>(*this); }

  private:
    int32_t _playCount = 0;
    int32_t _hardestCleared = 0;
    int32_t _fateExp = 0;
    int32_t _dailyExpEarnCount = 0;
    // Has no initialiser here, so it starts at whatever DateTime's default constructor gives.
    DateTime _expEarnDate;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
