#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/goods.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {
struct Difficulty;
}

namespace qel::GameCommon::Data {

// A scenario row as the run and the selection screens read it.
class IScenario {
  public:
    // A difficulty row of the account-side table and the benefit goods of that difficulty.
    using BenefitGoods =
        std::pair<std::shared_ptr<Vrel::PellanSupport::GameCommon::Data::Difficulty>, std::optional<Goods>>;

    virtual ~IScenario() = default;

    virtual int32_t GetId() const = 0;
    // The scenario's own character, or 0.
    virtual int32_t GetCharacterId() const = 0;
    virtual int32_t GetMaxAct() const = 0;
    virtual int32_t GetActEventCount() const = 0;
    virtual int32_t GetMaxRetreatCount() const = 0;
    virtual const std::vector<std::string>& GetBgmList() const = 0;

    // The benefits a run of characterId starts with when the account's hardest cleared difficulty of
    // the scenario is hardestCleared: entries of kinds up to it that have a difficulty row, by kind
    // ascending. None when characterId is not the scenario's own character or the scenario has no
    // benefits.
    virtual std::optional<std::vector<BenefitGoods>> GetBenefitGoods(int32_t characterId,
                                                                     int32_t hardestCleared) const = 0;
    // The names of the difficulty rows of benefit kinds above current and at most newRecord, ascending,
    // joined with ", "; "" when none.
    virtual std::string GetGainedBenefitDifficulties(int32_t current, int32_t newRecord) const = 0;

  protected:
    IScenario() = default;
    IScenario(const IScenario&) = default;
    IScenario& operator=(const IScenario&) = default;
};

}  // namespace qel::GameCommon::Data
