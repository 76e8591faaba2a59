/*
 * Turns JSON conditions into operator objects, each holding a typed subject. ReadJson serves a
 * single place or a list and hands each object to CreateInstance, which picks the operator by its
 * key. MakeOperator then builds that operator, and ReadExpression reads the subject and casts it
 * to the one interface the operator accepts. The pairing of operators and subjects is thus decided
 * by the classes' inheritance, while the key names live only in the chains here. A new operator or
 * subject needs a branch in them.
 */
#include "data/stage_event_conditional/conditional_json_converter.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/json_serializer.h"
#include "data/stage_event_conditional/conditional_subjects.h"

namespace qel::GameCommon::Data::StageEventConditional {

namespace {

using Conditions = std::vector<std::shared_ptr<IConditional>>;

// The result points into object, so it is valid only while that JSON lives. Null means the key is
// absent; a key holding JSON null still gives a pointer, so {"==": null} selects EqualTo and then
// fails on its operand.
const Json* Field(const Json& object, std::string_view name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// The member pointer lets one template fill Value, Steps or TableId, with the field's type
// choosing the conversion.
template <class Subject, class M>
std::shared_ptr<Subject> Read(const Json& token, M Subject::*member, JsonSerializer& serializer) {
    auto subject = std::make_shared<Subject>();
    serializer.ReadValue(token, (*subject).*member, JsonReadMode::Create);
    return subject;
}

// The subject the operand object names, as the operator's expression interface T; null when it names
// none.
template <class T>
std::shared_ptr<const T> ReadExpression(const Json& operand, std::string_view operatorKey, JsonSerializer& serializer) {
    if (!operand.is_object()) serializer.Fail("the operand of \"" + std::string(operatorKey) + "\" is not an object");
    std::shared_ptr<const IConditionalExpression> subject;
    std::string_view subjectKey;
    // The order is the precedence: {"Hp": 5, "Act": 2} reads as Act 2. A key added here without
    // its own branch below would fall into the last else and be read as a Flag.
    static constexpr std::string_view kSubjects[] = {"PlayCount", "Act", "Progress", "Hp", "Gold", "Character", "Flag"};
    for (const std::string_view key : kSubjects) {
        const Json* value = Field(operand, key);
        if (value == nullptr) continue;
        subjectKey = key;
        if (key == "PlayCount") {
            subject = Read(*value, &PlayCount::Value, serializer);
        } else if (key == "Act") {
            subject = Read(*value, &Act::Value, serializer);
        } else if (key == "Progress") {
            subject = Read(*value, &Progress::Steps, serializer);
        } else if (key == "Hp") {
            subject = Read(*value, &Hp::Value, serializer);
        } else if (key == "Gold") {
            subject = Read(*value, &Gold::Value, serializer);
        } else if (key == "Character") {
            subject = Read(*value, &CharacterId::TableId, serializer);
        } else {
            subject = Read(*value, &Flag::Value, serializer);
        }
        break;
    }
    // An unknown subject is not a failed read: the operator is still made, with a null Expression.
    if (!subject) return nullptr;
    // The cast must be dynamic, since the operator interfaces derive virtually from
    // IConditionalExpression. Hp implements only the ">=" and "<=" interfaces, so under "==" the
    // result is null.
    auto expression = std::dynamic_pointer_cast<const T>(subject);
    if (!expression) {
        serializer.Fail("\"" + std::string(subjectKey) + "\" does not allow the operator \"" +
                        std::string(operatorKey) + "\"");
    }
    return expression;
}

template <class Operator>
std::shared_ptr<IConditional> MakeOperator(const Json& operand, std::string_view key, JsonSerializer& serializer) {
    auto condition = std::make_shared<Operator>();
    condition->Expression = ReadExpression<typename Operator::IExpression>(operand, key, serializer);
    return condition;
}

}  // namespace

const std::shared_ptr<const ConditionalJsonConverter>& ConditionalJsonConverter::Instance() {
    static const auto instance = std::make_shared<const ConditionalJsonConverter>();
    return instance;
}

bool ConditionalJsonConverter::CanConvert(const JsonType& type) const {
    // These two types match the two branches of ReadJson, whose second one casts to the vector
    // unchecked. A type added here needs a branch there.
    return type.Is<std::shared_ptr<IConditional>>() || type.Is<Conditions>();
}

std::shared_ptr<IConditional> ConditionalJsonConverter::CreateInstance(const Json& token, JsonSerializer& serializer) {
    if (!token.is_object()) serializer.Fail("a condition is not an object");
    if (const Json* operand = Field(token, "==")) return MakeOperator<EqualTo>(*operand, "==", serializer);
    if (const Json* operand = Field(token, "!=")) return MakeOperator<NotEqualTo>(*operand, "!=", serializer);
    if (const Json* operand = Field(token, ">=")) return MakeOperator<GreaterThanOrEqualTo>(*operand, ">=", serializer);
    if (const Json* operand = Field(token, "<=")) return MakeOperator<LessThanOrEqualTo>(*operand, "<=", serializer);
    if (const Json* operand = Field(token, "Contains")) return MakeOperator<Contains>(*operand, "Contains", serializer);
    if (const Json* operand = Field(token, "NotContain")) {
        return MakeOperator<NotContain>(*operand, "NotContain", serializer);
    }
    // ReadJson leaves such an entry out of a list, but stores the null in a single place.
    return nullptr;
}

void ConditionalJsonConverter::ReadJson(const Json& token, const JsonType& type, void* value,
                                        JsonSerializer& serializer) const {
    if (type.Is<std::shared_ptr<IConditional>>()) {
        auto& place = *static_cast<std::shared_ptr<IConditional>*>(value);
        place = token.is_null() ? nullptr : CreateInstance(token, serializer);
        return;
    }
    auto& list = *static_cast<Conditions*>(value);
    // Clearing first makes a read replace the old conditions, and makes JSON null give an empty
    // list.
    list.clear();
    if (token.is_null()) return;
    if (!token.is_array()) serializer.Fail("the conditions are not an array");
    for (const auto& element : token) {
        // A null element is not skipped: it reaches CreateInstance and fails there as a
        // non-object.
        if (auto condition = CreateInstance(element, serializer)) list.push_back(std::move(condition));
    }
}

}  // namespace qel::GameCommon::Data::StageEventConditional
