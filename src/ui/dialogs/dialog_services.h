#pragma once

// What the selection, settings and play-log dialogs call in the purchase road, the play-log
// rules and the shop, as small interfaces the opener hands over. Each call keeps the name and
// the arguments of the component that will serve it, so wiring it is one line.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "data/pellan_support/i_difficulty_spec.h"
#include "data/pellan_support/log_point_grade.h"
#include "data/scenario.h"
#include "userdata/i_user_context.h"

namespace qel {

class UiDialog;

// The gem-price purchase road: asks, checks, sends the buy request and shows the outcome.
class IBuyShopProductProcess {
  public:
    virtual ~IBuyShopProductProcess() = default;

    // Set by the caller before Begin and cleared by it on completion; run after the server
    // granted the purchase, before the success notice.
    std::function<void()> OnRefreshState;

    // onComplete(true) when the server granted the purchase, (false) on every other end.
    virtual void Begin(int32_t productId, int32_t promotion,
                       std::shared_ptr<Vrel::PellanSupport::GameCommon::Model::IUserContext> remoteUc,
                       std::function<void(bool)> onComplete) = 0;
};

// The play-log rules the dialogs read.
class IPlayLogRules {
  public:
    using LogPointGrade = Vrel::PellanSupport::GameCommon::Data::LogPointGrade;
    using IDifficultySpec = Vrel::PellanSupport::GameCommon::Data::IDifficultySpec;

    virtual ~IPlayLogRules() = default;

    // The event a give-up in act records; -1 when the rules have none.
    virtual int32_t CalculateEventIDbyAct(int32_t act) const = 0;
    // The log points of eventId at difficulty (no bonus without one).
    virtual int32_t CalculateLogPoint(int32_t eventId, const IDifficultySpec* difficulty) const = 0;
    // The account owns the character, or it is the scenario's own.
    virtual bool CheckIfValidPlayLog(const Vrel::PellanSupport::GameCommon::Model::IUserContext& logUc,
                                     const GameCommon::Data::Scenario* scenario, int32_t characterTableId) const = 0;
    virtual LogPointGrade CalculateGradeByPoint(int32_t point) const = 0;
    // None when the grade map is empty.
    virtual std::optional<std::pair<int32_t, LogPointGrade>> CalculateNextGradeByPoint(int32_t point) const = 0;
};

// Opens the shop over runner (the gem button of a selection dialog).
using OpenShopAction = std::function<void(UiDialog& runner)>;

}  // namespace qel
