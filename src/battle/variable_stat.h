#pragma once

// A fighter's stat in battle: a base value plus a variant that the fighter recomputes from its stats
// modifiers. The value never reads below 0. VariableMaxHp also remembers the highest variant of the
// battle, so a rise of max HP heals the fighter by the rise only once.
//
//   VariableIntStat defense(3);
//   defense.Add(-5);
//   defense.Value();   // 0, not -2

#include <algorithm>
#include <cstdint>

namespace qel {

class VariableIntStat {
  public:
    explicit VariableIntStat(int32_t base = 0) : _base(base) {}

    int32_t Value() const {
        const int64_t sum = int64_t{_base} + _variant;
        return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    }
    operator int32_t() const { return Value(); }  // NOLINT(google-explicit-constructor): reads as its value

    int32_t Base() const { return _base; }
    int32_t Variant() const { return _variant; }
    void Reset() { _variant = 0; }
    void Add(int32_t v) { _variant = ClampedSum(_variant, v); }

  protected:
    static int32_t ClampedSum(int32_t a, int32_t b) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
    }

    int32_t _base;
    int32_t _variant = 0;
};

class VariableFloatStat {
  public:
    explicit VariableFloatStat(float base = 0) : _base(base) {}

    // A NaN sum reads as 0.
    float Value() const {
        const float sum = _base + _variant;
        return sum > 0.0f ? sum : 0.0f;
    }
    operator float() const { return Value(); }  // NOLINT(google-explicit-constructor): reads as its value

    float Base() const { return _base; }
    float Variant() const { return _variant; }
    void Reset() { _variant = 0; }
    void Add(float v) { _variant += v; }

  private:
    float _base;
    float _variant = 0;
};

class VariableMaxHp : public VariableIntStat {
  public:
    explicit VariableMaxHp(int32_t base = 0) : VariableIntStat(base) {}

    // When the variant is above the highest seen in this battle: highest = variant and the result is the
    // rise; otherwise 0.
    int32_t SettleUp() {
        if (_variant <= _highest) return 0;
        const int32_t rise = ClampedSum(_variant, -_highest);
        _highest = _variant;
        return rise;
    }
    int32_t Highest() const { return _highest; }

  private:
    int32_t _highest = 0;
};

}  // namespace qel
