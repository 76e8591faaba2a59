#pragma once

// A generator that returns the draws a test chose, in order, and records every draw it was asked for,
// so a test states both the outcome and the structure of the draws (which happen, with which ranges).
//
//   auto scripted = std::make_shared<ScriptedRandomGenerator>();
//   scripted->Ints({3, 0}).Doubles({0.25});
//   auto previous = RandomUtility::SetGenerator(scripted);
//   ...
//   RandomUtility::SetGenerator(previous);
//
// Asking for a draw that was not scripted, or an int outside the asked range, throws std::logic_error.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/random_generator.h"

namespace qel {

class ScriptedRandomGenerator final : public IRandomGenerator {
  public:
    struct IntDraw {
        int32_t minValue;
        int32_t maxValue;
        friend bool operator==(const IntDraw&, const IntDraw&) = default;
    };

    ScriptedRandomGenerator& Ints(std::initializer_list<int32_t> values) {
        _ints.insert(_ints.end(), values);
        return *this;
    }
    ScriptedRandomGenerator& Doubles(std::initializer_list<double> values) {
        _doubles.insert(_doubles.end(), values);
        return *this;
    }

    int32_t NextInt(int32_t minValue, int32_t maxValue) override {
        _intDraws.push_back({minValue, maxValue});
        // An empty range has one answer, as the original runtime's draw gives: nothing to script.
        if (minValue == maxValue) return minValue;
        if (_ints.empty()) throw std::logic_error("ScriptedRandomGenerator: no int scripted for this draw");
        const int32_t value = _ints.front();
        _ints.pop_front();
        if (value < minValue || value >= maxValue) {
            throw std::logic_error("ScriptedRandomGenerator: " + std::to_string(value) + " is outside [" +
                                   std::to_string(minValue) + ", " + std::to_string(maxValue) + ")");
        }
        return value;
    }

    double NextDouble() override {
        ++_doubleDraws;
        if (_doubles.empty()) throw std::logic_error("ScriptedRandomGenerator: no double scripted for this draw");
        const double value = _doubles.front();
        _doubles.pop_front();
        return value;
    }

    const std::vector<IntDraw>& IntDraws() const { return _intDraws; }
    int DoubleDraws() const { return _doubleDraws; }
    bool Exhausted() const { return _ints.empty() && _doubles.empty(); }

  private:
    std::deque<int32_t> _ints;
    std::deque<double> _doubles;
    std::vector<IntDraw> _intDraws;
    int _doubleDraws = 0;
};

// Puts a generator in for the lifetime of the guard and the previous one back afterwards.
template <class Service>
class ScopedGenerator {
  public:
    explicit ScopedGenerator(std::shared_ptr<IRandomGenerator> generator)
        : _previous(Service::SetGenerator(std::move(generator))) {}
    ~ScopedGenerator() { Service::SetGenerator(std::move(_previous)); }
    ScopedGenerator(const ScopedGenerator&) = delete;
    ScopedGenerator& operator=(const ScopedGenerator&) = delete;

  private:
    std::shared_ptr<IRandomGenerator> _previous;
};

}  // namespace qel
