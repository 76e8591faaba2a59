/*
 * Holds the one generator that shuffles share, made on first use and swapped whole by
 * SetGenerator.
 */
#include "core/collection_extensions.h"

#include "core/random_seeds.h"

namespace qel {
namespace {

std::shared_ptr<IRandomGenerator>& Slot() {
    static std::shared_ptr<IRandomGenerator> generator = RandomSeeds::Shared().MakeGenerator("shuffle");
    return generator;
}

}  // namespace

IRandomGenerator& CollectionExtensions::Generator() {
    return *Slot();
}

std::shared_ptr<IRandomGenerator> CollectionExtensions::SetGenerator(std::shared_ptr<IRandomGenerator> generator) {
    if (!generator) generator = RandomSeeds::Shared().MakeGenerator("shuffle");
    // After the swap the parameter holds the old generator, so a caller can put it back later.
    std::swap(Slot(), generator);
    return generator;
}

}  // namespace qel
