#pragma once

// The subjects of conditions, each with the operators it allows:
//
//   "PlayCount" >=      "Act" ==      "Progress" == (one of Steps)      "Hp" >= <=      "Gold" >= <=
//   "Character" == !=   "Flag" Contains (held with at least the goods' count), NotContain (not held at all)

#include <cstdint>
#include <optional>
#include <vector>

#include "data/goods.h"
#include "data/stage_event_conditional/conditional_operators.h"

namespace qel::GameCommon::Data::StageEventConditional {

class PlayCount final : public GreaterThanOrEqualTo::IExpression {
  public:
    int32_t Value = 0;

    bool IsGreaterThanOrEqualTo(const IStateParameters& param) const override { return param.GetPlayCount() >= Value; }
    bool HasProblem() const override { return false; }
};

class Act final : public EqualTo::IExpression {
  public:
    int32_t Value = 0;

    bool IsEqualTo(const IStateParameters& param) const override { return param.GetAct() == Value; }
    bool HasProblem() const override { return false; }
};

class Progress final : public EqualTo::IExpression {
  public:
    // A missing list holds no step.
    std::vector<int32_t> Steps;

    bool IsEqualTo(const IStateParameters& param) const override;
    bool HasProblem() const override { return false; }
};

class Hp final : public GreaterThanOrEqualTo::IExpression, public LessThanOrEqualTo::IExpression {
  public:
    int32_t Value = 0;

    bool IsGreaterThanOrEqualTo(const IStateParameters& param) const override { return param.GetHp() >= Value; }
    bool HasProblem() const override { return false; }
    bool IsLessThanOrEqualTo(const IStateParameters& param) const override { return param.GetHp() <= Value; }
};

class Gold final : public GreaterThanOrEqualTo::IExpression, public LessThanOrEqualTo::IExpression {
  public:
    int32_t Value = 0;

    bool IsGreaterThanOrEqualTo(const IStateParameters& param) const override { return param.GetGold() >= Value; }
    bool HasProblem() const override { return false; }
    bool IsLessThanOrEqualTo(const IStateParameters& param) const override { return param.GetGold() <= Value; }
};

class CharacterId final : public EqualTo::IExpression, public NotEqualTo::IExpression {
  public:
    int32_t TableId = 0;

    bool IsEqualTo(const IStateParameters& param) const override { return param.GetCharacter() == TableId; }
    bool HasProblem() const override { return false; }
    bool IsNotEqualTo(const IStateParameters& param) const override { return param.GetCharacter() != TableId; }
};

class Flag final : public Contains::IExpression, public NotContain::IExpression {
  public:
    // A stage-event flag goods; a text without count asks for at least one.
    std::optional<Goods> Value;

    bool Contains(const IStateParameters& param) const override;
    // The stage-event flag table has no row of the flag.
    bool HasProblem() const override;
    bool DoesNotContain(const IStateParameters& param) const override;
};

}  // namespace qel::GameCommon::Data::StageEventConditional
