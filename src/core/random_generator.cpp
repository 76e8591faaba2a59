#include "core/random_generator.h"

namespace qel {

StdRandomGenerator::StdRandomGenerator() {
    std::random_device device;
    const uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    _engine.seed(seed);
}

int32_t StdRandomGenerator::NextInt(int32_t minValue, int32_t maxValue) {
    // The range fits in 32 bits; multiply-and-reject (Lemire) on 32-bit draws is unbiased and
    // takes one draw in the usual case.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxValue) - minValue);
    uint64_t m = (_engine() >> 32) * range;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < range) {
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - range) % range);
        while (low < threshold) {
            m = (_engine() >> 32) * range;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int32_t>(minValue + static_cast<int64_t>(m >> 32));
}

}  // namespace qel
