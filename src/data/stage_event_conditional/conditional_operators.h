/*
 * Implements six condition operators that leave the comparison itself to their subject: Evaluate
 * passes the run's state on to Expression. The JSON converter creates an operator empty and then
 * sets Expression, and ConditionalReason later inspects the same pointer to word its text. A null
 * Expression gives false from Evaluate and true from HasProblem in all six, so an incomplete
 * condition keeps its event closed.
 */
#pragma once

// The operators of conditions. Each holds its subject as Expression, of the operator's own nested
// interface, which only the subjects that allow the operator implement (conditional_subjects.h). An
// operator without a subject (its object named none) reports a problem and never holds.

#include <memory>

#include "data/stage_event_conditional/i_conditional.h"
#include "data/stage_event_conditional/i_state_parameters.h"

namespace qel::GameCommon::Data::StageEventConditional {

// "==".
class EqualTo final : public IConditional {
  public:
    // Virtual inheritance leaves a subject with two operator interfaces, such as CharacterId, a
    // single IConditionalExpression base. One HasProblem override then serves both, and the
    // conversion to the base stays unambiguous.
    class IExpression : public virtual IConditionalExpression {
      public:
        virtual bool IsEqualTo(const IStateParameters& param) const = 0;
    };

    std::shared_ptr<const IExpression> Expression;

    bool HasProblem() const override { return !Expression || Expression->HasProblem(); }
    bool Evaluate(const IStateParameters& param) const override { return Expression && Expression->IsEqualTo(param); }
};

// "!=".
class NotEqualTo final : public IConditional {
  public:
    // Kept apart from EqualTo's interface so that a subject can allow "==" alone, as Act does.
    class IExpression : public virtual IConditionalExpression {
      public:
        virtual bool IsNotEqualTo(const IStateParameters& param) const = 0;
    };

    std::shared_ptr<const IExpression> Expression;

    bool HasProblem() const override { return !Expression || Expression->HasProblem(); }
    bool Evaluate(const IStateParameters& param) const override {
        // Not a plain negation of EqualTo: without a subject both are false.
        return Expression && Expression->IsNotEqualTo(param);
    }
};

// ">=".
class GreaterThanOrEqualTo final : public IConditional {
  public:
    class IExpression : public virtual IConditionalExpression {
      public:
        virtual bool IsGreaterThanOrEqualTo(const IStateParameters& param) const = 0;
    };

    std::shared_ptr<const IExpression> Expression;

    bool HasProblem() const override { return !Expression || Expression->HasProblem(); }
    bool Evaluate(const IStateParameters& param) const override {
        return Expression && Expression->IsGreaterThanOrEqualTo(param);
    }
};

// "<=".
class LessThanOrEqualTo final : public IConditional {
  public:
    // Hp and Gold implement this beside the ">=" interface. A range such as 5 to 10 still takes
    // two conditions, as one condition has one operator.
    class IExpression : public virtual IConditionalExpression {
      public:
        virtual bool IsLessThanOrEqualTo(const IStateParameters& param) const = 0;
    };

    std::shared_ptr<const IExpression> Expression;

    bool HasProblem() const override { return !Expression || Expression->HasProblem(); }
    bool Evaluate(const IStateParameters& param) const override {
        return Expression && Expression->IsLessThanOrEqualTo(param);
    }
};

// "Contains".
class Contains final : public IConditional {
  public:
    class IExpression : public virtual IConditionalExpression {
      public:
        virtual bool Contains(const IStateParameters& param) const = 0;
    };

    std::shared_ptr<const IExpression> Expression;

    // The subject's own check matters here: a Flag reports a problem when its row is missing.
    bool HasProblem() const override { return !Expression || Expression->HasProblem(); }
    bool Evaluate(const IStateParameters& param) const override { return Expression && Expression->Contains(param); }
};

// "NotContain".
class NotContain final : public IConditional {
  public:
    class IExpression : public virtual IConditionalExpression {
      public:
        // Not the opposite of Contains: with a Flag asking for 3 while the run holds 1, both are
        // false.
        virtual bool DoesNotContain(const IStateParameters& param) const = 0;
    };

    std::shared_ptr<const IExpression> Expression;

    bool HasProblem() const override { return !Expression || Expression->HasProblem(); }
    bool Evaluate(const IStateParameters& param) const override {
        return Expression && Expression->DoesNotContain(param);
    }
};

}  // namespace qel::GameCommon::Data::StageEventConditional
