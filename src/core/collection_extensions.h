#pragma once

// In-place shuffle with a generator of its own (replaceable in tests, like RandomUtility's).

#include <memory>
#include <utility>
#include <vector>

#include "core/random_generator.h"

namespace qel {

class CollectionExtensions {
  public:
    CollectionExtensions() = delete;

    // Fisher-Yates from the end: for n from the size down to 2, swap element n - 1 with a uniform pick
    // in 0 … n - 1.
    template <class T, class A>
    static void Shuffle(std::vector<T, A>& list) {
        IRandomGenerator& generator = Generator();
        for (auto n = static_cast<int32_t>(list.size()); n > 1; --n) {
            const int32_t i = generator.NextInt(0, n);
            using std::swap;
            swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(n - 1)]);
        }
    }

    static IRandomGenerator& Generator();
    // Returns the generator it replaces; null puts in a fresh one seeded as RandomSeeds says.
    static std::shared_ptr<IRandomGenerator> SetGenerator(std::shared_ptr<IRandomGenerator> generator);
};

}  // namespace qel
