/*
 * Settles chance draws by comparing a rounded threshold with a ticket from one table. Lots::Wins
 * decides certain rates at once, otherwise takes an index from the caller's dice and reads the
 * table through Lottery(), which shuffles it on first access. The table and its built flag are
 * shared by all callers, while the roll sequence belongs to the dice and the no-repeat flag to
 * each InconsecutiveLots.
 */
#include "battle/lots.h"

#include <cstring>
#include <utility>

#include "base/errors.h"
#include "base/format.h"
#include "base/round.h"
#include "core/random_seeds.h"
#include "core/random_utility.h"
#include "platform/crypto/secure_random.h"

namespace qel {
namespace {

// A seed registered under "battle.dice" makes the rolls repeatable; secure random bytes are drawn
// only without one.
uint64_t DiceSeed() {
    if (auto fixed = RandomSeeds::Shared().Next("battle.dice")) return *fixed;
    uint8_t bytes[sizeof(uint64_t)];
    platform::crypto::FillSecureRandom(bytes);
    uint64_t seed = 0;
    std::memcpy(&seed, bytes, sizeof(seed));
    return seed;
}

}  // namespace

ExclusiveDice::ExclusiveDice() : _random(std::make_shared<StdRandomGenerator>(DiceSeed())) {}

ExclusiveDice::ExclusiveDice(std::shared_ptr<IRandomGenerator> random) : _random(std::move(random)) {
    if (!_random) throw ArgumentNullError("random");
}

int32_t ExclusiveDice::Roll(int32_t length) {
    if (length <= 0) return 0;
    return _random->NextInt(0, length);
}

SharedDice& SharedDice::Instance() {
    static SharedDice instance;
    return instance;
}

int32_t SharedDice::Roll(int32_t length) {
    return Ostrel::Core::Utility::RandomUtility::GetRandomIndex(length);
}

std::array<int32_t, Lots::_length>& Lots::Storage() {
    static std::array<int32_t, _length> lottery{};
    return lottery;
}

bool& Lots::Built() {
    static bool built = false;
    return built;
}

const std::array<int32_t, Lots::_length>& Lots::Lottery() {
    if (!Built()) Shuffle();
    return Storage();
}

void Lots::Shuffle() {
    // Storage() and not Lottery(), which would call Shuffle() again while Built() is still false.
    auto& lottery = Storage();
    for (int32_t i = 0; i < _length; ++i) lottery[static_cast<size_t>(i)] = i;
    for (int32_t i = 0; i < _length; ++i) {
        const int32_t j = Ostrel::Core::Utility::RandomUtility::GetRandomIndex(_length);
        std::swap(lottery[static_cast<size_t>(i)], lottery[static_cast<size_t>(j)]);
    }
    Built() = true;
}

bool Lots::Wins(float rate, ILotsDice& dice) {
    if (rate >= 1.0f) return true;
    if (rate <= 0.0f) return false;
    const float scaled = rate * static_cast<float>(_length);
    // A rate of 0.25 gives 250, so tickets 0 to 249 win. A rate of 0.0004 scales to 0.4, rounds to
    // 0 and loses whatever the ticket.
    const int32_t threshold = RoundHalfEvenToInt32(scaled);
    const int32_t roll = dice.Roll(_length);
    if (roll < 0 || roll >= _length) return false;
    return threshold > Lottery()[static_cast<size_t>(roll)];
}

bool Lots::Wins(int32_t percent, ILotsDice& dice) {
    return Wins(static_cast<float>(percent) / 100.0f, dice);
}

void Lots::Validate() {
    const auto& lottery = Lottery();
    std::array<bool, _length> seen{};
    for (int32_t i = 0; i < _length; ++i) {
        const int32_t value = lottery[static_cast<size_t>(i)];
        // The range test comes first, so value is a valid index into seen.
        if (value < 0 || value >= _length || seen[static_cast<size_t>(value)])
            throw InvalidOperationError(Format("Lots.InvalidLottery:{0}:{1}", value, i));
        seen[static_cast<size_t>(value)] = true;
    }
}

bool InconsecutiveLots::Wins(float rate) {
    // Drawn before the flag is consulted, so a suppressed win still uses up its roll. At rate 1
    // the results alternate: win, loss, win.
    const bool won = Lots::Wins(rate, *dice);
    const bool result = won && !isConsecutive;
    isConsecutive = result;
    return result;
}

bool InconsecutiveLots::Wins(int32_t percent) {
    return Wins(static_cast<float>(percent) / 100.0f);
}

}  // namespace qel
