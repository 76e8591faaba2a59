#pragma once

// Chance draws. A rate from 0 to 1 becomes a threshold out of 1000, and a dice picks one ticket of a
// process-wide shuffled lottery of 0 … 999: the draw wins when the threshold is above the ticket. Each
// fighter rolls its own dice, so its critical, dodge and emblem sequences never disturb each other.
//
//   ExclusiveDice dice;                                    // seeded from the secure random source
//   if (Lots::Wins(0.25f, dice)) ...
//   InconsecutiveLots lots(dice);                          // never two wins in a row
//
// Rates of 1 or more always win and rates of 0 or less never do, without a roll.

#include <array>
#include <cstdint>
#include <memory>

#include "core/random_generator.h"

namespace qel {

class ILotsDice {
  public:
    virtual ~ILotsDice() = default;

    // An index in [0, length).
    virtual int32_t Roll(int32_t length) = 0;

  protected:
    ILotsDice() = default;
    ILotsDice(const ILotsDice&) = default;
    ILotsDice& operator=(const ILotsDice&) = default;
};

// A dice over a generator of its own. The default one is seeded from the secure random source, so dice
// made at the same moment do not share a sequence.
class ExclusiveDice final : public ILotsDice {
  public:
    ExclusiveDice();
    // Tests pass a scripted generator.
    explicit ExclusiveDice(std::shared_ptr<IRandomGenerator> random);

    int32_t Roll(int32_t length) override;

  private:
    std::shared_ptr<IRandomGenerator> _random;
};

// A dice over the shared game-rule random utility. Not used by the battle.
class SharedDice final : public ILotsDice {
  public:
    static SharedDice& Instance();

    int32_t Roll(int32_t length) override;
};

class Lots {
  public:
    static constexpr int32_t _length = 1000;

    // The lottery, shuffled on first use and kept for the life of the process.
    static const std::array<int32_t, _length>& Lottery();
    // Fills the lottery with 0 … 999 and swaps each entry i with an entry drawn from the game-rule random
    // utility (the same entry included).
    static void Shuffle();

    static bool Wins(float rate, ILotsDice& dice);
    // The rate is percent / 100.
    static bool Wins(int32_t percent, ILotsDice& dice);

    // InvalidOperationError "Lots.InvalidLottery:{value}:{index}" for an entry outside 0 … 999 or seen
    // before; every one of 0 … 999 must occur exactly once.
    static void Validate();

  private:
    static std::array<int32_t, _length>& Storage();
    static bool& Built();
};

// A draw that never wins twice in a row: after a win the next draw loses whatever its ticket says (the
// dice is still rolled), and the one after that is normal again.
class InconsecutiveLots {
  public:
    // The dice must outlive the draw.
    explicit InconsecutiveLots(ILotsDice& dice) : dice(&dice) {}

    bool Wins(float rate);
    bool Wins(int32_t percent);

    bool IsConsecutive() const { return isConsecutive; }

  private:
    bool isConsecutive = false;
    ILotsDice* dice;
};

}  // namespace qel
