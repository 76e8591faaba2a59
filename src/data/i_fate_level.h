#pragma once

#include <cstdint>

namespace qel::GameCommon::Data {

// A fate level as the client's and the account's fate-level rows share it.
class IFateLevel {
  public:
    virtual ~IFateLevel() = default;

    virtual int32_t GetId() const = 0;
    // No level follows.
    virtual bool GetIsFinal() const = 0;
    // Fate experience needed for the next level.
    virtual int32_t GetExpToNext() const = 0;

  protected:
    IFateLevel() = default;
    IFateLevel(const IFateLevel&) = default;
    IFateLevel& operator=(const IFateLevel&) = default;
};

}  // namespace qel::GameCommon::Data
