#pragma once

// Why a condition keeps an action closed, as a short text in the current language, built from the
// condition itself (its subject, operator and operand): conditions carry no text of their own.
//
//   ConditionalReason::Of(condition)   // ">=" over "Hp" 5: "체력 5 이상 필요"
//
// Names (a value, a character, a flag) come from the design tables, so they follow the language
// as the tables do. A condition of a kind this file does not know gives the general text.

#include <string>

#include "data/goods.h"
#include "data/stage_event_conditional/i_conditional.h"

namespace qel::GameCommon::Data::StageEventConditional {

class ConditionalReason {
  public:
    static std::string Of(const IConditional& condition);
    // The text of a condition that needs at least `amount` of the goods' kind and id (a price).
    static std::string AtLeast(const Goods& goods, int32_t amount);
    // A condition without an operand, or of an unknown kind.
    static std::string General();
};

}  // namespace qel::GameCommon::Data::StageEventConditional
