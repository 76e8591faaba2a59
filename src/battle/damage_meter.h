#pragma once

// A fighter's HP arithmetic. Every operation but Clear records one HP snapshot (the new hp and the max
// hp given), which the HP bar replays in order; the counters add up what happened in the battle. Hp is
// never clamped at 0.
//
//   auto [hp, damage, added, defended] = meter.AddDamageBySkill(hp, maxHp, 15.0f, 20, 5);   // 2, 13, 3, 5

#include <cstdint>
#include <deque>
#include <tuple>
#include <utility>

namespace qel {

class IHpHistory {
  public:
    virtual ~IHpHistory() = default;
    virtual int32_t GetHp() const = 0;
    virtual int32_t GetMaxHp() const = 0;

  protected:
    IHpHistory() = default;
    IHpHistory(const IHpHistory&) = default;
    IHpHistory& operator=(const IHpHistory&) = default;
};

struct SimpleHistory final : IHpHistory {
    SimpleHistory(int32_t maxHp, int32_t hp) : MaxHp(maxHp), Hp(hp) {}

    int32_t MaxHp;
    int32_t Hp;

    int32_t GetHp() const override { return Hp; }
    int32_t GetMaxHp() const override { return MaxHp; }
};

// A snapshot kind that tells skill damage apart; the battle records none.
struct DamageDetails final : IHpHistory {
    DamageDetails(int32_t maxHp, int32_t hp, bool isSkill) : MaxHp(maxHp), Hp(hp), IsSkill(isSkill) {}

    int32_t MaxHp;
    int32_t Hp;
    bool IsSkill;

    int32_t GetHp() const override { return Hp; }
    int32_t GetMaxHp() const override { return MaxHp; }
};

class DamageMeter {
  public:
    struct SkillDamage {
        int32_t Hp;
        int32_t Damage;
        // The part of the damage the modifier added; negative when it took some away.
        int32_t Added;
        int32_t Defended;
        friend bool operator==(const SkillDamage&, const SkillDamage&) = default;
    };
    struct Heal {
        int32_t Hp;
        int32_t Healed;
        int32_t Reduced;
        friend bool operator==(const Heal&, const Heal&) = default;
    };

    // a = attack x (modifier / 100 + 1) (attack when modifier is 0); damage = floor(a - defense), and
    // when that is negative the damage is 0 and the defended part floor(a).
    SkillDamage AddDamageBySkill(int32_t hp, int32_t maxHp, float attack, int32_t modifier, int32_t defense);
    // (hp - damage, damage).
    std::pair<int32_t, int32_t> AddDamageByStatusEffect(int32_t hp, int32_t maxHp, int32_t damage);
    // Heals floor(amount - reduced), never above maxHp.
    Heal AddHeal(int32_t hp, int32_t maxHp, float amount, int32_t reduced);
    // Heals ceil(percent / 100 x skillDamage), never above maxHp. (hp, healed).
    std::pair<int32_t, int32_t> AddHealByBloodSucking(int32_t hp, int32_t maxHp, float skillDamage, int32_t percent);
    void TakeSnapshot(int32_t hp, int32_t maxHp);
    // Zeroes the counters and empties the snapshots.
    void Clear();

    const std::deque<SimpleHistory>& HpHistory() const { return _queue; }

    // Totals of a battle can pass 32 bits; the latest damage is one hit.
    int64_t TotalDamage() const { return _totalDamage; }
    int64_t StatusDamage() const { return _statusDamage; }
    int64_t SkillDamageTotal() const { return _skillDamage; }
    int32_t LatestDamage() const { return _latestDamage; }
    int64_t TotalHeal() const { return _totalHeal; }

  private:
    std::pair<int32_t, int32_t> CappedHeal(int32_t hp, int32_t maxHp, int32_t h);

    int64_t _totalDamage = 0;
    int64_t _statusDamage = 0;
    int64_t _skillDamage = 0;
    int32_t _latestDamage = 0;
    int64_t _totalHeal = 0;
    std::deque<SimpleHistory> _queue;
};

}  // namespace qel
