/*
 * Declares the record of one player character together with the table class that holds such
 * records by an int32_t key. The record is plain data: its fields start at zero or empty, and
 * Members ties each one to the text name under which the record declaration knows it. The record
 * is linked to its table type through the TableOwner base.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/record_declaration.h"
#include "data/pellan_support/goods.h"
#include "data/table_owner.h"
#include "data/template_table.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

// Declared ahead because the table takes the record as a template argument while the record's base
// takes the table.
struct Character;

class CharacterTable final : public TemplateTable<int32_t, Character> {};

// The server's view of the player characters (table CharacterTable). The client never loads it.
struct Character : TableOwner<CharacterTable> {
    int32_t Id = 0;
    std::string Name;
    std::vector<Goods> Supplies;
    int32_t Attack = 0;
    int32_t Defense = 0;
    float CriticalChance = 0;
    float CriticalDamage = 0;
    float DodgeChance = 0;
    int32_t Hp = 0;
    int32_t Price = 0;
    std::string Desc;
    std::string Ability;

    // A field added above also needs an entry here, or the record declaration does not know it.
    static auto Members() {
        return DeclareRecord<Character>("Vrel.PellanSupport.GameCommon.Data.Character", Member("Id", &Character::Id),
                                        Member("Name", &Character::Name), Member("Supplies", &Character::Supplies),
                                        Member("Attack", &Character::Attack), Member("Defense", &Character::Defense),
                                        Member("CriticalChance", &Character::CriticalChance),
                                        Member("CriticalDamage", &Character::CriticalDamage),
                                        Member("DodgeChance", &Character::DodgeChance), Member("Hp", &Character::Hp),
                                        Member("Price", &Character::Price), Member("Desc", &Character::Desc),
                                        Member("Ability", &Character::Ability));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
