/*
 * Implements the subject tests that need a lookup, in the step list, the run's flags or the flag
 * table.
 */
#include "data/stage_event_conditional/conditional_subjects.h"

#include <algorithm>

#include "data/stage_event_flag.h"

namespace qel::GameCommon::Data::StageEventConditional {

bool Progress::IsEqualTo(const IStateParameters& param) const {
    return std::find(Steps.begin(), Steps.end(), param.GetProgress()) != Steps.end();
}

bool Flag::Contains(const IStateParameters& param) const {
    if (!Value) return false;
    const Model::UserStageEventFlag* held = param.GetFlags().Find(Value->Id);
    // Holding 2 when Count is 3 fails, as does having no entry.
    return held != nullptr && held->Amount >= Value->Count;
}

bool Flag::HasProblem() const {
    return !Value || !StageEventFlag::Table()->ContainsKey(Value->Id);
}

bool Flag::DoesNotContain(const IStateParameters& param) const {
    // An unset flag makes both tests false, so "not held" is not assumed.
    if (!Value) return false;
    return !param.GetFlags().ContainsKey(Value->Id);
}

}  // namespace qel::GameCommon::Data::StageEventConditional
