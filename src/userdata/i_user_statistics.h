#pragma once

#include <cstdint>

#include "base/date_time.h"
#include "userdata/i_trackable.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// Adventure statistics and fate experience as the account rules see them.
class IUserStatistics : public ITrackablePoco {
  public:
    // Adventures started; a run's play log is stored under the count it reached.
    virtual int32_t PlayCount() const = 0;
    virtual void SetPlayCount(int32_t value) = 0;
    // The hardest difficulty kind ever cleared.
    virtual int32_t HardestCleared() const = 0;
    virtual void SetHardestCleared(int32_t value) = 0;
    // Fate experience within the current fate level.
    virtual int32_t FateExp() const = 0;
    virtual void SetFateExp(int32_t value) = 0;
    // Fate-experience earnings counted on ExpEarnDate.
    virtual int32_t DailyExpEarnCount() const = 0;
    virtual void SetDailyExpEarnCount(int32_t value) = 0;
    virtual DateTime ExpEarnDate() const = 0;
    virtual void SetExpEarnDate(DateTime value) = 0;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
