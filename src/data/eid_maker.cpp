/*
 * Turns enum values, levels and serial numbers into entity ids by pairing each with its category
 * in EidHelper::MakeId.
 */
#include "data/eid_maker.h"

#include "base/round.h"
#include "core/eid_helper.h"
#include "data/eid_category.h"

namespace qel::GameCommon::Data {

using Ostrel::GameCommon::Data::EidHelper;

int32_t EidMaker::Value(Data::Value::UnitType unit) {
    return EidHelper::MakeId(EidCategory::Value, static_cast<int32_t>(unit));
}

int32_t EidMaker::Character(ClassType classType) {
    return EidHelper::MakeId(EidCategory::Character, static_cast<int32_t>(classType));
}

int32_t EidMaker::Difficulty(Vrel::PellanSupport::GameCommon::Data::Difficulty::Kind kind) {
    return EidHelper::MakeId(EidCategory::Difficulty, static_cast<int32_t>(kind));
}

int32_t EidMaker::FateLevel(int32_t level, int32_t phase) {
    // The sum is formed in 64 bits, so a large phase cannot overflow before WrapInt32 narrows it.
    // Phase 2 with level 5 gives 205, hence id 9010205.
    return EidHelper::MakeId(EidCategory::FateLevel, WrapInt32(int64_t{phase} * 100 + level));
}

int32_t EidMaker::Scenario(int32_t serialNumber) {
    return EidHelper::MakeId(EidCategory::Scenario, serialNumber);
}

int32_t EidMaker::ScenarioProduct(int32_t scenarioId) {
    // GetData drops the scenario's category, leaving its serial to offset.
    return EidHelper::MakeId(EidCategory::ShopProduct, WrapInt32(int64_t{3200} + EidHelper::GetData(scenarioId)));
}

}  // namespace qel::GameCommon::Data
