#pragma once

// The entity ids the program computes rather than reads.

#include <cstdint>

#include "data/class_type.h"
#include "data/pellan_support/difficulty.h"
#include "data/value.h"

namespace qel::GameCommon::Data {

class EidMaker {
  public:
    EidMaker() = delete;

    // 1010000 + unit: gold 1010003, attack 1010101 .. dodge chance 1010107.
    static int32_t Value(Data::Value::UnitType unit);
    // 1060000 + class.
    static int32_t Character(ClassType classType);
    // 2030000 + kind.
    static int32_t Difficulty(Vrel::PellanSupport::GameCommon::Data::Difficulty::Kind kind);
    // 9010000 + phase x 100 + level.
    static int32_t FateLevel(int32_t level, int32_t phase);
    // Phase 1: 9010100 + level.
    static int32_t FateLevel(int32_t level) { return FateLevel(level, 1); }
    // 1080000 + serial.
    static int32_t Scenario(int32_t serialNumber);
    // The shop product selling the scenario: 503200 + the scenario id's data part (1080001 -> 503201).
    static int32_t ScenarioProduct(int32_t scenarioId);
};

}  // namespace qel::GameCommon::Data
