#pragma once

// The player characters (table CharacterTable).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/record_declaration.h"
#include "data/class_type.h"
#include "data/data_table.h"
#include "data/goods.h"
#include "data/i_character.h"
#include "data/i_display.h"
#include "data/i_stats.h"

namespace qel::GameCommon::Data {

struct Character : DataTable<Character>, ICharacter, IStats, IDisplay {
    // 1060000 + class (EidMaker::Character).
    int32_t Id = 0;
    std::string Name;
    // Rewards of another class are not offered in its runs.
    ClassType Class = ClassType::None;
    // Gained in order when a new run starts with the character.
    std::vector<std::optional<Goods>> Supplies;
    int32_t Attack = 0;
    int32_t Defense = 0;
    float CriticalChance = 0;
    float CriticalDamage = 0;
    float DodgeChance = 0;
    // Starting hp and maximum hp.
    int32_t Hp = 0;
    // Carried only: the client shows and charges the price of the character's shop product.
    int32_t Price = 0;
    std::string Desc;
    std::string Ability;

    int32_t GetId() const override { return Id; }
    std::string GetAbility() const override { return Ability; }

    int32_t GetAttack() const override { return Attack; }
    int32_t GetDefense() const override { return Defense; }
    float GetCriticalChance() const override { return CriticalChance; }
    float GetCriticalDamage() const override { return CriticalDamage; }
    int32_t GetHp() const override { return Hp; }
    int32_t GetMaxHp() const override { return Hp; }
    float GetDodgeChance() const override { return DodgeChance; }

    std::string GetName() const override { return Name; }
    std::string GetImage() const override { return std::to_string(Id); }
    std::string GetDescription() const override { return Desc; }

    static auto Members() {
        return DeclareRecord<Character>(
            "GameCommon.Data.Character", Member("Id", &Character::Id), Member("Name", &Character::Name),
            Member("Class", &Character::Class), Member("Supplies", &Character::Supplies),
            Member("Attack", &Character::Attack), Member("Defense", &Character::Defense),
            Member("CriticalChance", &Character::CriticalChance), Member("CriticalDamage", &Character::CriticalDamage),
            Member("DodgeChance", &Character::DodgeChance), Member("Hp", &Character::Hp),
            Member("Price", &Character::Price), Member("Desc", &Character::Desc),
            Member("Ability", &Character::Ability));
    }
};

}  // namespace qel::GameCommon::Data
