/*
 * Holds one generator per Owner and draws indexes, ranges and rounded counts from it. Slot creates
 * the generator on first use through the shared RandomSeeds, and SetGenerator swaps it later.
 */
#include "core/random_utility.h"

#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/round.h"
#include "core/random_seeds.h"

namespace qel::detail {

template <class Owner>
std::shared_ptr<IRandomGenerator>& RandomUtilityOperations<Owner>::Slot() {
    static std::shared_ptr<IRandomGenerator> generator = RandomSeeds::Shared().MakeGenerator(Owner::SeedSource);
    return generator;
}

template <class Owner>
std::shared_ptr<IRandomGenerator> RandomUtilityOperations<Owner>::SetGenerator(
    std::shared_ptr<IRandomGenerator> generator) {
    // Made before Slot() is touched: on a first call Slot() takes a seed too, and this order gives
    // the earlier one to the generator put in place.
    if (!generator) generator = RandomSeeds::Shared().MakeGenerator(Owner::SeedSource);
    std::swap(Slot(), generator);
    return generator;
}

template <class Owner>
int32_t RandomUtilityOperations<Owner>::GetRandomIndex(int32_t length) {
    if (length < 0) throw ArgumentOutOfRangeError("length");
    if (length == 0) return 0;
    return Generator().NextInt(0, length);
}

template <class Owner>
int32_t RandomUtilityOperations<Owner>::GetRandomInt(int32_t min, int32_t max) {
    if (min > max) throw ArgumentOutOfRangeError("min");
    if (min == max) return min;
    return Generator().NextInt(min, max);
}

template <class Owner>
int32_t RandomUtilityOperations<Owner>::GetRandomCount(float count) {
    // For 2.3, whole is 2 and the remainder about 0.3, so draws below that give 3. For -1.25 the
    // floor is -2 and the remainder 0.75, giving -1 three times in four.
    const int32_t whole = FloorToInt32(count);
    const float r = static_cast<float>(GetRandomDouble());
    // Saturated at the top: a count beyond the int range stays at the largest int.
    if (count - static_cast<float>(whole) > r && whole < std::numeric_limits<int32_t>::max()) return whole + 1;
    return whole;
}

}  // namespace qel::detail

namespace qel {
// The member bodies are visible only here, so another Owner needs its own instantiation beside
// these.
template class detail::RandomUtilityOperations<RandomUtility>;
template class detail::RandomUtilityOperations<Ostrel::Core::Utility::RandomUtility>;
}  // namespace qel
