/*
 * Adds to the count of an owned record, refusing a total that an int cannot hold.
 */
#include "userdata/user_simple_data.h"

#include <limits>

#include "base/errors.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

void UserSimpleData::GainCards(int32_t count) {
    if (count == 0) return;
    if (count < 0) throw ArgumentOutOfRangeError("count");
    // The limit is lowered by the gain instead of raising Count, so the test itself cannot
    // overflow.
    if (Count > std::numeric_limits<int32_t>::max() - count)
        throw OverflowError("Arithmetic operation resulted in an overflow.");
    Count += count;
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
