/*
 * Words a condition in two rounds of dynamic_cast: Of finds the operator class, then that
 * operator's helper finds the concrete subject behind Expression. Whatever matches neither round
 * ends in the general text. The run's state is not consulted, so the text is the same whether or
 * not the condition holds. A new operator or subject needs a branch here to get a text of its own.
 */
#include "data/stage_event_conditional/conditional_reason.h"

#include "core/nls.h"
#include "data/goods_type.h"
#include "data/stage_event_conditional/conditional_subjects.h"
#include "data/stage_event_flag.h"
#include "data/value.h"

namespace qel::GameCommon::Data::StageEventConditional {

namespace {

// Goods without a display are named by their id in digits, so the text still points at something.
std::string NameOf(const Goods& goods) {
    const auto display = goods.Display();
    if (display) return display->GetName();
    return std::to_string(goods.Id);
}

// Flags have no display of their own: the row's name.
std::string FlagName(const Goods& flag) {
    // A missing row and an empty name both fall through to the id: flag 1070002 without a row
    // reads "1070002".
    if (const auto row = StageEventFlag::Table()->TryGet(flag.Id); row && !row->Name.empty()) return row->Name;
    return std::to_string(flag.Id);
}

// The amount is 0 because only the name is taken from these goods.
std::string ValueName(int32_t valueId) {
    return NameOf(Goods::MakeValue(valueId, 0));
}

// Shared by the Hp and Gold bounds, flags needed more than once and the price text, so their
// wording stays the same.
std::string AtLeastText(const std::string& name, int32_t amount) {
    return Nls::TryFormat("{0} {1} 이상 필요", name, amount);
}

std::string AtMostText(const std::string& name, int32_t amount) {
    return Nls::TryFormat("{0} {1} 이하 필요", name, amount);
}

// A null subject needs no check of its own: dynamic_cast of a null pointer gives null, so each
// test fails and the general text is returned. The other helpers rely on this too.
std::string GreaterThanOrEqualReason(const GreaterThanOrEqualTo::IExpression* subject) {
    if (const auto* count = dynamic_cast<const PlayCount*>(subject))
        return Nls::TryFormat("플레이 {0}회 이상 필요", count->Value);
    if (const auto* hp = dynamic_cast<const Hp*>(subject)) return AtLeastText(ValueName(Value::TableId::Hp), hp->Value);
    if (const auto* gold = dynamic_cast<const Gold*>(subject))
        return AtLeastText(ValueName(Value::TableId::Gold), gold->Value);
    return ConditionalReason::General();
}

std::string LessThanOrEqualReason(const LessThanOrEqualTo::IExpression* subject) {
    if (const auto* hp = dynamic_cast<const Hp*>(subject)) return AtMostText(ValueName(Value::TableId::Hp), hp->Value);
    if (const auto* gold = dynamic_cast<const Gold*>(subject))
        return AtMostText(ValueName(Value::TableId::Gold), gold->Value);
    return ConditionalReason::General();
}

std::string EqualReason(const EqualTo::IExpression* subject) {
    if (const auto* act = dynamic_cast<const Act*>(subject)) return Nls::TryFormat("{0}막에서만 가능", act->Value);
    if (const auto* progress = dynamic_cast<const Progress*>(subject)) {
        // An empty list never holds: there is no stage to name.
        if (progress->Steps.empty()) return Nls::Str("지금은 불가능");
        std::string steps;
        // Steps {1, 3} become "1, 3", filling the one placeholder.
        for (const int32_t step : progress->Steps) {
            if (!steps.empty()) steps += ", ";
            steps += std::to_string(step);
        }
        return Nls::TryFormat("{0}번째 단계에서만 가능", steps);
    }
    // The count of 1 only completes the goods; the text uses the name alone.
    if (const auto* character = dynamic_cast<const CharacterId*>(subject))
        return Nls::TryFormat("{0} 전용", NameOf(Goods(GoodsType::Character, character->TableId, 1)));
    return ConditionalReason::General();
}

std::string NotEqualReason(const NotEqualTo::IExpression* subject) {
    if (const auto* character = dynamic_cast<const CharacterId*>(subject))
        return Nls::TryFormat("{0} 불가", NameOf(Goods(GoodsType::Character, character->TableId, 1)));
    return ConditionalReason::General();
}

std::string ContainsReason(const Contains::IExpression* subject) {
    const auto* flag = dynamic_cast<const Flag*>(subject);
    // The dereferences below depend on this check, as Value is optional.
    if (flag == nullptr || !flag->Value) return ConditionalReason::General();
    // A count of 0 or 1 is worded as simply needing the flag; a count of 3 goes on to the "at
    // least 3" text.
    if (flag->Value->Count <= 1) return Nls::TryFormat("{0} 필요", FlagName(*flag->Value));
    return AtLeastText(FlagName(*flag->Value), flag->Value->Count);
}

std::string NotContainReason(const NotContain::IExpression* subject) {
    const auto* flag = dynamic_cast<const Flag*>(subject);
    if (flag == nullptr || !flag->Value) return ConditionalReason::General();
    // The count is left out because DoesNotContain ignores it: holding even one closes the action.
    return Nls::TryFormat("{0} 있으면 불가", FlagName(*flag->Value));
}

}  // namespace

// The order of the tests does not matter, since the operator classes are final and an object
// matches at most one.
std::string ConditionalReason::Of(const IConditional& condition) {
    if (const auto* op = dynamic_cast<const GreaterThanOrEqualTo*>(&condition))
        return GreaterThanOrEqualReason(op->Expression.get());
    if (const auto* op = dynamic_cast<const LessThanOrEqualTo*>(&condition))
        return LessThanOrEqualReason(op->Expression.get());
    if (const auto* op = dynamic_cast<const EqualTo*>(&condition)) return EqualReason(op->Expression.get());
    if (const auto* op = dynamic_cast<const NotEqualTo*>(&condition)) return NotEqualReason(op->Expression.get());
    if (const auto* op = dynamic_cast<const Contains*>(&condition)) return ContainsReason(op->Expression.get());
    if (const auto* op = dynamic_cast<const NotContain*>(&condition)) return NotContainReason(op->Expression.get());
    return General();
}

// The amount stated is the argument; the count inside goods is not read here.
std::string ConditionalReason::AtLeast(const Goods& goods, int32_t amount) {
    return AtLeastText(NameOf(goods), amount);
}

std::string ConditionalReason::General() {
    return Nls::Str("조건 미충족");
}

}  // namespace qel::GameCommon::Data::StageEventConditional
