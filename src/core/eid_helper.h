#pragma once

// Entity ids: every design row is keyed by one 32-bit integer holding a category and a data part, in
// three magnitude bands:
//
//   category c < 1000          c * 10,000 + d               d in 0 .. 9,999
//   1000 <= c < 2000           (c - 1000) * 10,000,000 + d  d in 0 .. 9,999,999
//   c >= 2000                  (c - 2000) * 100,000,000 + d d in 0 .. 99,999,999
//
// The arithmetic wraps at 32 bits and checks no range, as the ids were built that way.
//
// A set of ids of one category packs into flag groups: data part d (1 or more) is bit (d - 1) % 64 of
// group (d - 1) / 64, so one map holds data parts 1 to 16,384.

#include <concepts>
#include <cstdint>
#include <span>
#include <vector>

#include "base/ordered_dictionary.h"
#include "core/enumeration.h"

namespace qel::Ostrel::GameCommon::Data {

class EidHelper {
  public:
    EidHelper() = delete;

    static constexpr int NumPerGroup = 64;

    // The base of every id category; it has no values of its own.
    class Category : public Enumeration {
      public:
        using Enumeration::Enumeration;
        static std::span<const Category* const> All() { return {}; }
    };

    // Group number to mask; groups enumerate in the order they were first set.
    using FlagDatas = OrderedDictionary<uint8_t, uint64_t>;

    static int MakeId(const Category& category, int data);
    // The remainder takes the sign of eid, so a negative id gives zero or a negative data part.
    static int GetData(int eid);
    // The category number of an id, looked up among the values of T (InvalidOperationError when none).
    template <std::derived_from<Category> T>
    static const T& GetCategory(int eid) {
        return Enumeration::FromValue<T>(GetCategoryNumber(eid));
    }
    static int GetCategoryNumber(int eid);

    // Ids whose data part is 0 or less are skipped. A data part above 16,384 has no group number and is
    // refused with ArgumentOutOfRangeError("ids") rather than folded onto a smaller one.
    static FlagDatas GetFlagDatas(std::span<const int> ids);
    // Set bits in ascending order.
    static std::vector<int> MakeIdsFromFlagData(const Category& category, uint8_t groupNo, uint64_t mask);
    // Groups in the map's enumeration order.
    static std::vector<int> MakeIdsFromFlagData(const Category& category, const FlagDatas& flagDatas);
};

}  // namespace qel::Ostrel::GameCommon::Data
