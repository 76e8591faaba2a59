/*
 * Defines the states a fighter's view can be told to play, with the tables that give their names
 * as text. EnumMembers and EnumTypeName are overloads chosen by the enum type of their argument,
 * whose value is ignored. Both are constexpr, so the names are usable at compile time.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/enum_names.h"

namespace qel {

// What a fighter's view is told to play.
enum class EntryViewState : int32_t {
    // Zero, so a value-initialised state is None.
    None = 0,
    OnStart = 1,
    OnTurn = 2,
    OnTurnAgain = 3,
    CastEffect = 4,
    Attack = 5,
    Attacked = 6,
    Damaged = 7,
    DamagedByStatus = 8,
    Healed = 9,
    Dodged = 10,
    Defensed = 11,
    GetDefense = 12,
    Defeated = 13,
    Revived = 14,
    MaxHPIncreased = 15,
    Charged = 16,
};

constexpr auto EnumMembers(EntryViewState) {
    using S = EntryViewState;
    // A new state needs its own row here as well as its enumerator. The array takes its length
    // from this list, so a forgotten row does not show up as a size mismatch.
    return std::to_array<EnumMember<S>>({{S::None, "None"},
                                         {S::OnStart, "OnStart"},
                                         {S::OnTurn, "OnTurn"},
                                         {S::OnTurnAgain, "OnTurnAgain"},
                                         {S::CastEffect, "CastEffect"},
                                         {S::Attack, "Attack"},
                                         {S::Attacked, "Attacked"},
                                         {S::Damaged, "Damaged"},
                                         {S::DamagedByStatus, "DamagedByStatus"},
                                         {S::Healed, "Healed"},
                                         {S::Dodged, "Dodged"},
                                         {S::Defensed, "Defensed"},
                                         {S::GetDefense, "GetDefense"},
                                         {S::Defeated, "Defeated"},
                                         {S::Revived, "Revived"},
                                         {S::MaxHPIncreased, "MaxHPIncreased"},
                                         {S::Charged, "Charged"}});
}
constexpr std::string_view EnumTypeName(EntryViewState) {
    return "EntryViewState";
}

}  // namespace qel
