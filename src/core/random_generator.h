#pragma once

// The source of every pseudo-random draw of the game. The draws are what the rules depend on, so a
// generator is asked for them directly: tests replace it by a scripted one that returns chosen values.

#include <cstdint>
#include <random>

namespace qel {

class IRandomGenerator {
  public:
    virtual ~IRandomGenerator() = default;

    // Uniform in [minValue, maxValue); callers guarantee minValue < maxValue.
    virtual int32_t NextInt(int32_t minValue, int32_t maxValue) = 0;
    // Uniform in [0, 1).
    virtual double NextDouble() = 0;
};

// std::mt19937_64, seeded from std::random_device unless a seed is given.
class StdRandomGenerator final : public IRandomGenerator {
  public:
    StdRandomGenerator();
    explicit StdRandomGenerator(uint64_t seed) : _engine(seed) {}

    int32_t NextInt(int32_t minValue, int32_t maxValue) override;
    double NextDouble() override { return static_cast<double>(_engine() >> 11) * 0x1p-53; }

  private:
    std::mt19937_64 _engine;
};

}  // namespace qel
