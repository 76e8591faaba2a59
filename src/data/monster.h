#pragma once

// Monsters (table MonsterTable): the opponents of fights, with base stats before the difficulty's rates,
// weighted skills, an emblem and what a won fight gives. Scripts refer to a monster by its alias,
// "Monster:{id}:{name}".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "core/record_declaration.h"
#include "data/aliasable_data_json_converter.h"
#include "data/data_table.h"
#include "data/goods.h"
#include "data/i_aliasable_data.h"
#include "data/i_display.h"
#include "data/i_stats.h"
#include "data/prob_item.h"
#include "data/reward.h"

namespace qel::GameCommon::Data {

struct Monster : DataTable<Monster>, IAliasableData<Monster>, IStats, IDisplay {
    // 2010000 + data.
    int32_t Id = 0;
    // Also the identifier in aliases.
    std::string Name;
    std::string Desc;
    // An E goods whose count is the emblem level.
    std::optional<Goods> Emblem;
    int32_t Attack = 0;
    int32_t Defense = 0;
    // Also the maximum.
    int32_t Hp = 0;
    float CriticalChance = 0;
    float CriticalDamage = 0;
    float DodgeChance = 0;
    // The gold goods of a won fight.
    std::optional<Goods> RewardGold;
    // The random reward of a won fight; the data must name a loaded reward.
    std::optional<RewardAlias> Reward;
    // [skill id, weight] entries.
    std::vector<std::shared_ptr<ProbInt>> Skill;
    // The hint of the monster and boss information.
    std::string Tip;
    // Music of the fight when not empty.
    std::string Bgm;

    int32_t GetAttack() const override { return Attack; }
    int32_t GetDefense() const override { return Defense; }
    float GetCriticalChance() const override { return CriticalChance; }
    float GetCriticalDamage() const override { return CriticalDamage; }
    int32_t GetHp() const override { return Hp; }
    int32_t GetMaxHp() const override { return Hp; }
    float GetDodgeChance() const override { return DodgeChance; }

    std::string GetName() const override { return Name; }
    // "{Id}_{Identifier}": stays the same when Name is translated.
    std::string GetImage() const override { return Format("{0}_{1}", Id, Identifier); }
    std::string GetDescription() const override { return Desc; }

    static auto Members() {
        return DeclareRecord<Monster>(
            "GameCommon.Data.Monster", UseConverter(AliasableDataJsonConverter<Monster>::Instance()),
            Member("Id", &Monster::Id), Member("Name", &Monster::Name), Member("Desc", &Monster::Desc),
            Member("Emblem", &Monster::Emblem), Member("Attack", &Monster::Attack),
            Member("Defense", &Monster::Defense), Member("Hp", &Monster::Hp),
            Member("CriticalChance", &Monster::CriticalChance), Member("CriticalDamage", &Monster::CriticalDamage),
            Member("DodgeChance", &Monster::DodgeChance), Member("RewardGold", &Monster::RewardGold),
            Member("Reward", &Monster::Reward), Member("Skill", &Monster::Skill), Member("Tip", &Monster::Tip),
            Member("Bgm", &Monster::Bgm));
    }
};

using MonsterAlias = Monster::Alias;

}  // namespace qel::GameCommon::Data
