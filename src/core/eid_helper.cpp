/*
 * Packs a category number and a data part into one int, takes them apart again, and converts lists
 * of ids to 64-bit masks and back. Packing picks its band from the category but unpacking from the
 * size of the id, so a data part too large for its band reads back under another category. The
 * masks keep no category, so the caller must supply it again.
 */
#include "core/eid_helper.h"

#include <string>

#include "base/errors.h"
#include "base/round.h"

namespace qel::Ostrel::GameCommon::Data {

namespace {

constexpr int kBand1Limit = 10'000'000;
constexpr int kBand2Limit = 100'000'000;
constexpr int kMaxGroup = 255;

}  // namespace

int EidHelper::MakeId(const Category& category, int data) {
    // The sum is formed in 64 bits and narrowed last, since signed overflow in int is undefined.
    const int64_t c = category.Id();
    if (c < 1000) return WrapInt32(c * 10'000 + data);
    if (c < 2000) return WrapInt32((c - 1000) * 10'000'000 + data);
    return WrapInt32((c - 2000) * 100'000'000 + data);
}

int EidHelper::GetData(int eid) {
    if (eid < kBand1Limit) return eid % 10'000;
    if (eid < kBand2Limit) return eid % 10'000'000;
    return eid % 100'000'000;
}

int EidHelper::GetCategoryNumber(int eid) {
    if (eid < kBand1Limit) return eid / 10'000;
    // 30,000,007 gives 3 + 1000 = 1003 here, and GetData gives 7.
    if (eid < kBand2Limit) return eid / 10'000'000 + 1000;
    return eid / 100'000'000 + 2000;
}

EidHelper::FlagDatas EidHelper::GetFlagDatas(std::span<const int> ids) {
    FlagDatas flags;
    for (const int id : ids) {
        const int data = GetData(id);
        if (data <= 0) continue;
        // Data part 65 is bit 0 of group 1; 16,384 is bit 63 of group 255.
        const int group = (data - 1) / NumPerGroup;
        if (group > kMaxGroup)
            throw ArgumentOutOfRangeError("ids", "Flag id " + std::to_string(id) + " is beyond the last flag group.");
        const uint64_t bit = uint64_t{1} << ((data - 1) % NumPerGroup);
        const auto key = static_cast<uint8_t>(group);
        if (uint64_t* mask = flags.Find(key))
            *mask |= bit;
        else
            flags.Add(key, bit);
    }
    return flags;
}

std::vector<int> EidHelper::MakeIdsFromFlagData(const Category& category, uint8_t groupNo, uint64_t mask) {
    std::vector<int> ids;
    for (int bit = 0; bit < NumPerGroup; ++bit) {
        // The + 1 undoes the - 1 used in packing: group 1, bit 0 is data part 65 again.
        if (mask & (uint64_t{1} << bit)) ids.push_back(MakeId(category, groupNo * NumPerGroup + bit + 1));
    }
    return ids;
}

std::vector<int> EidHelper::MakeIdsFromFlagData(const Category& category, const FlagDatas& flagDatas) {
    std::vector<int> ids;
    for (const auto& [groupNo, mask] : flagDatas) {
        const std::vector<int> group = MakeIdsFromFlagData(category, groupNo, mask);
        ids.insert(ids.end(), group.begin(), group.end());
    }
    return ids;
}

}  // namespace qel::Ostrel::GameCommon::Data
