#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/prob_item.h"

namespace qel::GameCommon::Data {

// A reward row as the reward dialog and the run read it.
class IReward {
  public:
    virtual ~IReward() = default;

    // A fate reward: the id modulo 1000 lies from 800 to 899.
    virtual bool IsFate() const = 0;
    // How many goods are offered at once.
    virtual int32_t GetPickCount() const = 0;
    // Whether the offer may be refreshed.
    virtual bool GetAgain() const = 0;
    // The title of the reward selection dialog.
    virtual std::string GetTitle() const = 0;
    virtual const std::vector<std::shared_ptr<ProbGoods>>& GetRewards() const = 0;

  protected:
    IReward() = default;
    IReward(const IReward&) = default;
    IReward& operator=(const IReward&) = default;
};

}  // namespace qel::GameCommon::Data
