/*
 * Declares the tracked properties of the statistics record and sends each setter through them. The
 * first setter call builds PropertyTable, which in turn builds PropertyList; later calls only read
 * the stored references. SetTracked receives the descriptor together with the field and the new
 * value.
 */
#include "userdata/trackable_user_statistics.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

const TrackedPropertyTable<IUserStatistics>& TrackableUserStatistics::PropertyList() {
    // Binding the interface's virtual methods means that storing through a descriptor runs the
    // overriding setters below, tracking included.
    static const TrackedPropertyTable<IUserStatistics> table([](auto& t) {
        using S = IUserStatistics;
        t.template Add<int32_t>("PlayCount", &S::PlayCount, &S::SetPlayCount);
        t.template Add<int32_t>("HardestCleared", &S::HardestCleared, &S::SetHardestCleared);
        t.template Add<int32_t>("FateExp", &S::FateExp, &S::SetFateExp);
        t.template Add<int32_t>("DailyExpEarnCount", &S::DailyExpEarnCount, &S::SetDailyExpEarnCount);
        t.template Add<DateTime>("ExpEarnDate", &S::ExpEarnDate, &S::SetExpEarnDate);
    });
    return table;
}

const TrackableUserStatistics::Properties& TrackableUserStatistics::PropertyTable() {
    // The order here must match the fields of Properties, since the compiler cannot tell one
    // descriptor from another. A name that PropertyList lacks throws KeyNotFoundError on first
    // use.
    static const Properties properties{
        PropertyList().At("PlayCount"),         PropertyList().At("HardestCleared"), PropertyList().At("FateExp"),
        PropertyList().At("DailyExpEarnCount"), PropertyList().At("ExpEarnDate"),
    };
    return properties;
}

void TrackableUserStatistics::SetPlayCount(int32_t value) {
    SetTracked(PropertyTable().PlayCount, _playCount, value);
}
void TrackableUserStatistics::SetHardestCleared(int32_t value) {
    SetTracked(PropertyTable().HardestCleared, _hardestCleared, value);
}
void TrackableUserStatistics::SetFateExp(int32_t value) {
    SetTracked(PropertyTable().FateExp, _fateExp, value);
}
void TrackableUserStatistics::SetDailyExpEarnCount(int32_t value) {
    SetTracked(PropertyTable().DailyExpEarnCount, _dailyExpEarnCount, value);
}
void TrackableUserStatistics::SetExpEarnDate(DateTime value) {
    SetTracked(PropertyTable().ExpEarnDate, _expEarnDate, value);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
