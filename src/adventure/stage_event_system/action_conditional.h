#pragma once

// Prices of actions. An action's condition list may hold "Spend" conditions besides the ordinary
// ones: {"Spend": {"Hp": 5}} can be taken only with at least 5 hp, and taking it charges the run its
// Price, a value goods of -5 hp.

#include <memory>

#include "data/goods.h"
#include "data/stage_event_conditional/i_conditional.h"
#include "data/stage_event_conditional/i_state_parameters.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

namespace Conditional = qel::GameCommon::Data::StageEventConditional;

// A condition that also costs something.
class IActionConditional : public Conditional::IConditional {
  public:
    virtual GameCommon::Data::Goods Price() const = 0;
};

class Spend final : public IActionConditional {
  public:
    class IExpression {
      public:
        virtual ~IExpression() = default;
        virtual bool CanSpend(const Conditional::IStateParameters& param) const = 0;
        virtual GameCommon::Data::Goods Price() const = 0;
    };

    // Never null once read: a "Spend" without a price fails the script.
    std::shared_ptr<const IExpression> Expression;

    GameCommon::Data::Goods Price() const override;
    bool HasProblem() const override { return false; }
    bool Evaluate(const Conditional::IStateParameters& param) const override {
        return Expression && Expression->CanSpend(param);
    }
};

// A price in hp.
class Hp final : public Spend::IExpression {
  public:
    int32_t Value = 0;

    bool CanSpend(const Conditional::IStateParameters& param) const override { return param.GetHp() >= Value; }
    // A loss of Value hp.
    GameCommon::Data::Goods Price() const override;
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
