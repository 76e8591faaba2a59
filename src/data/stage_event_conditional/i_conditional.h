#pragma once

// One condition over the running game: an operator ("==", ">=", "Contains", ...) over one subject of the
// run's state. A stage event is eligible only while all its conditions hold.

namespace qel::GameCommon::Data::StageEventConditional {

class IStateParameters;

class IConditional {
  public:
    virtual ~IConditional() = default;

    // A data check (a flag that names no row); no step of a run asks it.
    virtual bool HasProblem() const = 0;
    virtual bool Evaluate(const IStateParameters& param) const = 0;

  protected:
    IConditional() = default;
    IConditional(const IConditional&) = default;
    IConditional& operator=(const IConditional&) = default;
};

// The subject side of a condition.
class IConditionalExpression {
  public:
    virtual ~IConditionalExpression() = default;

    virtual bool HasProblem() const = 0;

  protected:
    IConditionalExpression() = default;
    IConditionalExpression(const IConditionalExpression&) = default;
    IConditionalExpression& operator=(const IConditionalExpression&) = default;
};

}  // namespace qel::GameCommon::Data::StageEventConditional
