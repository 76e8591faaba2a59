#include "core/collection_extensions.h"

namespace qel {
namespace {

std::shared_ptr<IRandomGenerator>& Slot() {
    static std::shared_ptr<IRandomGenerator> generator = std::make_shared<StdRandomGenerator>();
    return generator;
}

}  // namespace

IRandomGenerator& CollectionExtensions::Generator() {
    return *Slot();
}

std::shared_ptr<IRandomGenerator> CollectionExtensions::SetGenerator(std::shared_ptr<IRandomGenerator> generator) {
    if (!generator) generator = std::make_shared<StdRandomGenerator>();
    std::swap(Slot(), generator);
    return generator;
}

}  // namespace qel
