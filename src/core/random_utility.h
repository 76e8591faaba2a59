#pragma once

// The two shared random-number services. Ostrel::Core::Utility::RandomUtility serves the game rules
// (stage-event selection, the battle's draws); the root RandomUtility serves communication and dialogs
// (request ids, reward pass phrases). Each has a generator of its own, so one side's draws never move
// the other's; tests replace either with SetGenerator.
//
// A draw happens only where a value is actually random: an empty index range and min == max return at
// once without drawing.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/random_generator.h"

namespace qel {
namespace detail {

template <class Owner>
class RandomUtilityOperations {
  public:
    // 0 … length - 1; 0 for length 0; ArgumentOutOfRangeError for a negative length.
    static int32_t GetRandomIndex(int32_t length);
    // min … max - 1; min when they are equal; ArgumentOutOfRangeError when min > max.
    static int32_t GetRandomInt(int32_t min, int32_t max);
    // [0, 1).
    static double GetRandomDouble() { return Generator().NextDouble(); }
    // min < max, or neither is 0.
    static bool IsValidMinMax(int32_t min, int32_t max) { return min < max || (min != 0 && max != 0); }
    // A whole number whose expected value is count: 2.3 gives 3 three times in ten, else 2. Always draws.
    static int32_t GetRandomCount(float count);

    static IRandomGenerator& Generator() { return *Slot(); }
    // Returns the generator it replaces; null puts in a fresh one seeded as RandomSeeds says.
    static std::shared_ptr<IRandomGenerator> SetGenerator(std::shared_ptr<IRandomGenerator> generator);

  private:
    static std::shared_ptr<IRandomGenerator>& Slot();
};

}  // namespace detail

class RandomUtility : public detail::RandomUtilityOperations<RandomUtility> {
  public:
    static constexpr std::string_view SeedSource = "communication";
};

namespace Ostrel::Core::Utility {
class RandomUtility : public qel::detail::RandomUtilityOperations<RandomUtility> {
  public:
    static constexpr std::string_view SeedSource = "rules";
};
}  // namespace Ostrel::Core::Utility

extern template class detail::RandomUtilityOperations<RandomUtility>;
extern template class detail::RandomUtilityOperations<Ostrel::Core::Utility::RandomUtility>;

}  // namespace qel
