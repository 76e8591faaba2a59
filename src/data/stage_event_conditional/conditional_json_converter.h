#pragma once

// The JSON form of conditions, read only. A condition is an object with one operator key whose value
// names one subject:
//
//   {"==": {"Act": 2}}     {">=": {"PlayCount": 3}}     {"Contains": {"Flag": "F:1070002:2"}}
//
// The first operator key present in the order "==", "!=", ">=", "<=", "Contains", "NotContain" decides
// (others are ignored); an object with none gives no condition, and a list leaves such entries out.
// Under the operator, the first subject key present in the order "PlayCount", "Act", "Progress", "Hp",
// "Gold", "Character", "Flag" decides; a subject that does not allow its operator ("Hp" under "==")
// fails the read, and so do a list that is not an array and an operand that is not an object.
//
// Bound to the places std::shared_ptr<IConditional> and std::vector<std::shared_ptr<IConditional>>.

#include <memory>

#include "core/json_converter.h"
#include "data/stage_event_conditional/i_conditional.h"

namespace qel::GameCommon::Data::StageEventConditional {

class ConditionalJsonConverter final : public JsonConverter {
  public:
    static const std::shared_ptr<const ConditionalJsonConverter>& Instance();

    bool CanConvert(const JsonType& type) const override;
    bool CanWrite() const override { return false; }
    void ReadJson(const Json& token, const JsonType& type, void* value, JsonSerializer& serializer) const override;

    // The condition the object names, filled; null when it names no operator.
    static std::shared_ptr<IConditional> CreateInstance(const Json& token, JsonSerializer& serializer);
};

}  // namespace qel::GameCommon::Data::StageEventConditional
