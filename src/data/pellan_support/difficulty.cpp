/*
 * Implements a difficulty's recordable test and its one-line log text.
 */
#include "data/pellan_support/difficulty.h"

#include "base/format.h"
#include "data/pellan_support/eid_helper.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

// The kind is the id's data part: 2030001 gives 1, false; 2030002 gives 2, true.
bool Difficulty::IsRecordable() const {
    return EidHelper::GetData(Id) > 1;
}

std::string Difficulty::ToLogString() const {
    return Format("{0}:{1}:{2}:{3}:{4}", Name, AttackRate, HpRate, CriticalChanceRate, DodgeChanceRate);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
