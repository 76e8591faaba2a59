/*
 * Pairs a tier with a grade number, the value type that PlayLogRule::GradePointMap stores under
 * each point threshold. The tier is an enumeration with a name table, and the record declaration
 * lists both fields under the names "Tier" and "Grade". Nothing here picks a grade from points.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/enum_names.h"
#include "core/record_declaration.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

enum class LogPointTier : int32_t {
    None = 0,
    Bronze = 1,
    Silver = 2,
    Gold = 3,
    Platinum = 4,
    Diamond = 5,
    Master = 6,
    GrandMaster = 7,
};

// Must be kept in step with the enumeration by hand; a tier without a row still compiles.
constexpr auto EnumMembers(LogPointTier) {
    return std::to_array<EnumMember<LogPointTier>>({
        {LogPointTier::None, "None"},
        {LogPointTier::Bronze, "Bronze"},
        {LogPointTier::Silver, "Silver"},
        {LogPointTier::Gold, "Gold"},
        {LogPointTier::Platinum, "Platinum"},
        {LogPointTier::Diamond, "Diamond"},
        {LogPointTier::Master, "Master"},
        {LogPointTier::GrandMaster, "GrandMaster"},
    });
}
constexpr std::string_view EnumTypeName(LogPointTier) {
    return "LogPointTier";
}

// The grade a play-log mean reaches at a point threshold.
struct LogPointGrade {
    LogPointTier Tier = LogPointTier::None;
    int32_t Grade = 0;

    // Declaring the two-argument constructor suppresses the implicit default one, so it is asked
    // for here; it gives (None, 0).
    LogPointGrade() = default;
    LogPointGrade(LogPointTier tier, int32_t grade) : Tier(tier), Grade(grade) {}

    // Memberwise: the same tier with another grade number is a different grade.
    friend bool operator==(const LogPointGrade&, const LogPointGrade&) = default;

    static auto Members() {
        return DeclareRecord<LogPointGrade>("Vrel.PellanSupport.GameCommon.Data.LogPointGrade",
                                            Member("Tier", &LogPointGrade::Tier),
                                            Member("Grade", &LogPointGrade::Grade));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
