/*
 * Packs a category and a data number into one id by decimal place, and takes them apart again by
 * the id's size.
 */
#include "data/pellan_support/eid_helper.h"

#include "base/round.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

int32_t EidHelper::MakeId(Category category, int32_t data) {
    // Held in 64 bits so that the products below cannot overflow before WrapInt32 brings them to
    // 32.
    const int64_t c = static_cast<int32_t>(category);
    if (c < 1000) return WrapInt32(c * 10'000 + data);
    if (c < 2000) return WrapInt32((c - 1000) * 10'000'000 + data);
    return WrapInt32((c - 2000) * 100'000'000 + data);
}

EidHelper::Category EidHelper::GetCategory(int32_t eid) {
    if (eid < 10'000'000) return static_cast<Category>(eid / 10'000);
    if (eid <= 99'999'999) return static_cast<Category>(eid / 10'000'000 + 1000);
    return static_cast<Category>(eid / 100'000'000 + 2000);
}

int32_t EidHelper::GetData(int32_t eid) {
    if (eid < 10'000'000) return eid % 10'000;
    if (eid > 99'999'999) return eid % 100'000'000;
    return eid % 10'000'000;
}

// Level 5 of phase 2 gives data 205 and so the id 9010205.
int32_t EidHelper::MakeFateLevelId(int32_t level, int32_t phase) {
    return MakeId(Category::FateLevel, WrapInt32(int64_t{phase} * 100 + level));
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
