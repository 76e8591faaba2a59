#pragma once

// Weighted random picks over ProbItem entries: an entry is picked with probability AdjustedWeight / sum,
// an entry of weight 0 never. The entries are only read.
//
//   int32_t skill = ProbItemPicker<int32_t>::PickSingle(monster.Skill);              // 0 when none
//   auto offer = ProbItemPicker<std::optional<Goods>>::PickMultiple(reward.Rewards, 3); // none when short
//
// Each item type has one shared generator, seeded with the millisecond part of the time at first use
// (from RandomSeeds when the seeds are fixed);
// tests replace it with SetSharedRandom or pass their own to PickItem.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/random_generator.h"
#include "core/random_seeds.h"
#include "data/prob_item.h"

namespace qel::GameCommon::Data {

template <class T>
class ProbItemPicker {
  public:
    ProbItemPicker() = delete;

    // The picked entry, or null for no entries or weights that sum to 0 or less. Every pick over entries
    // draws exactly once, also when nothing can be picked (the draw over an empty range gives 0), so the
    // draws that follow do not shift with the weights. Null entries count as weight 0.
    template <class Entries>
    static typename Entries::value_type PickItem(const Entries& items, IRandomGenerator& random) {
        if (items.begin() == items.end()) return nullptr;
        int64_t total = 0;
        for (const auto& entry : items) {
            if (entry) total += entry->AdjustedWeight;
        }
        if (total <= 0) {
            (void)random.NextInt(0, 0);
            return nullptr;
        }
        int64_t r = total <= std::numeric_limits<int32_t>::max()
                        ? random.NextInt(0, static_cast<int32_t>(total))
                        : static_cast<int64_t>(random.NextDouble() * static_cast<double>(total));
        for (const auto& entry : items) {
            if (!entry) continue;
            r -= entry->AdjustedWeight;
            if (r < 0) return entry;
        }
        return nullptr;
    }

    // The picked entry's item, or T's default.
    template <class Entries>
    static T Pick(const Entries& items) {
        const auto entry = PickItem(items, SharedRandom());
        return entry ? entry->Item : T{};
    }
    template <class Entries>
    static T PickSingle(const Entries& items) {
        return Pick(items);
    }
    template <class Entries>
    static T PickSingleWithCustomRandom(const Entries& items, IRandomGenerator& random) {
        const auto entry = PickItem(items, random);
        return entry ? entry->Item : T{};
    }

    // count distinct entries (equal items in different entries are distinct), in pick order; none when
    // there are fewer entries than count or a draw finds only weight 0 (no partial result).
    template <class Entries>
    static std::optional<std::vector<T>> PickMultiple(const Entries& items, int count) {
        std::vector<typename Entries::value_type> working(items.begin(), items.end());
        if (count < 0 || working.size() < static_cast<size_t>(count)) return std::nullopt;
        std::vector<T> picked;
        picked.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto entry = PickItem(working, SharedRandom());
            if (!entry) return std::nullopt;
            picked.push_back(entry->Item);
            working.erase(std::find(working.begin(), working.end(), entry));
        }
        return picked;
    }

    static IRandomGenerator& SharedRandom() {
        auto& slot = Slot();
        if (!slot) {
            if (auto fixed = RandomSeeds::Shared().Next(std::string("pick:") + typeid(T).name())) {
                slot = std::make_shared<StdRandomGenerator>(*fixed);
                return *slot;
            }
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            const auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
            slot = std::make_shared<StdRandomGenerator>(static_cast<uint64_t>(millisecond));
        }
        return *slot;
    }
    // Returns the generator it replaces; null makes the next use seed a new one.
    static std::shared_ptr<IRandomGenerator> SetSharedRandom(std::shared_ptr<IRandomGenerator> random) {
        return std::exchange(Slot(), std::move(random));
    }

  private:
    static std::shared_ptr<IRandomGenerator>& Slot() {
        static std::shared_ptr<IRandomGenerator> random;
        return random;
    }
};

}  // namespace qel::GameCommon::Data
