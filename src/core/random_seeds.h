#pragma once

// Where the generators of a run get their seeds. With "play.randomSeed" set, every generator is
// seeded from it, so the same keys replay the same run (tests rely on this); empty, each keeps its
// own unpredictable seed.
//
// A seed is derived from the fixed seed, the source's name and how many seeds that name was given
// before: the third battle's dice get the same seed whether or not a reward picker was made first.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/random_generator.h"

namespace qel {
namespace platform {
class Config;
}

class RandomSeeds {
  public:
    static constexpr std::string_view SettingKey = "play.randomSeed";

    explicit RandomSeeds(std::optional<uint64_t> fixed = std::nullopt) : _fixed(fixed) {}

    // The process-wide seeds, fixed or not as the settings say (SetFixed).
    static RandomSeeds& Shared();
    // Fixes or frees the shared seeds and starts their counts again; the shared generators of the
    // rules, the communication and the shuffles are made again from the new seeds.
    static void SetFixed(std::optional<uint64_t> seed);
    // The seed the settings fix: none when the setting is empty; a text that is not a whole number
    // from 0 to 2^64-1 is a std::runtime_error naming the key.
    static std::optional<uint64_t> FromConfig(const platform::Config& config);

    std::optional<uint64_t> Fixed() const { return _fixed; }
    // The next seed for the named source; none when nothing is fixed.
    std::optional<uint64_t> Next(std::string_view source);
    // A generator for the named source: from Next, else seeded from std::random_device.
    std::shared_ptr<IRandomGenerator> MakeGenerator(std::string_view source);

  private:
    std::optional<uint64_t> _fixed;
    std::map<std::string, uint64_t, std::less<>> _counts;
};

}  // namespace qel
