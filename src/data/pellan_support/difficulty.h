/*
 * Ties together a difficulty's numeric kind, its table record and the interface through which its
 * rates are read. The kind is not stored as a field: it is the data part of Id, and IsRecordable
 * works it out from there. The getters hand out the record's fields unchanged, and the friend
 * functions beside Kind give the enumeration its text form.
 */
#pragma once

// Difficulties (table DifficultyTable, keyed by EidMaker::Difficulty of the kind): the monster rates and
// the play-log bonus of each.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_names.h"
#include "core/record_declaration.h"
#include "data/pellan_support/i_difficulty_spec.h"
#include "data/table_owner.h"
#include "data/template_table.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

// The table and the record's base name each other's type, so one of them has to be declared first.
struct Difficulty;

class DifficultyTable final : public TemplateTable<int32_t, Difficulty> {};

struct Difficulty : TableOwner<DifficultyTable>, IDifficultySpec {
    // The numbers are part of the ids: Doom is 6, so its record is 2030006. Renumbering would
    // detach kinds from their records and shift the limit in IsRecordable, which accepts Hard (2)
    // but not Practice (1).
    enum class Kind : int32_t {
        None = 0,
        Practice = 1,
        Hard = 2,
        VeryHard = 3,
        Extream = 4,
        Impossible = 5,
        Doom = 6,
        End = 7,
        EndOfImpossible = 8,
        OutOfRange = 9,
    };

    // 2030000 + kind.
    int32_t Id = 0;
    std::string Name;
    // [0] shown while the difficulty can be chosen, [1] while it is locked.
    std::vector<std::string> Text;
    int32_t ExtraPoint = 0;
    float AttackRate = 0;
    float HpRate = 0;
    float CriticalChanceRate = 0;
    float DodgeChanceRate = 0;

    bool IsRecordable() const override;
    int32_t GetExtraPoint() const override { return ExtraPoint; }
    float GetAttackRate() const override { return AttackRate; }
    float GetHpRate() const override { return HpRate; }
    float GetCriticalChanceRate() const override { return CriticalChanceRate; }
    float GetDodgeChanceRate() const override { return DodgeChanceRate; }
    std::string ToLogString() const override;

    // The unnamed parameter only selects the overload by type. A new kind needs an entry here as
    // well as in Kind; the texts repeat the enumerator spelling exactly, Extream included.
    friend constexpr auto EnumMembers(Kind) {
        return std::to_array<EnumMember<Kind>>({
            {Kind::None, "None"},
            {Kind::Practice, "Practice"},
            {Kind::Hard, "Hard"},
            {Kind::VeryHard, "VeryHard"},
            {Kind::Extream, "Extream"},
            {Kind::Impossible, "Impossible"},
            {Kind::Doom, "Doom"},
            {Kind::End, "End"},
            {Kind::EndOfImpossible, "EndOfImpossible"},
            {Kind::OutOfRange, "OutOfRange"},
        });
    }
    friend constexpr std::string_view EnumTypeName(Kind) { return "Kind"; }
    // Goes through the names listed above, so Kind::Hard gives "Hard" rather than 2.
    friend std::string FormatValue(Kind kind) { return EnumToString(kind); }

    static auto Members() {
        return DeclareRecord<Difficulty>(
            "Vrel.PellanSupport.GameCommon.Data.Difficulty", Member("Id", &Difficulty::Id),
            Member("Name", &Difficulty::Name), Member("Text", &Difficulty::Text),
            Member("ExtraPoint", &Difficulty::ExtraPoint), Member("AttackRate", &Difficulty::AttackRate),
            Member("HpRate", &Difficulty::HpRate), Member("CriticalChanceRate", &Difficulty::CriticalChanceRate),
            Member("DodgeChanceRate", &Difficulty::DodgeChanceRate));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
