#pragma once

// The sample game in the source tree's content/ folder, loaded as the game loads it, for the tests
// that check the shipped content itself.

#include <gtest/gtest.h>

#include <string>

#include "data/character.h"
#include "data/design_tables.h"
#include "data/emblem.h"
#include "data/game_data_loader.h"
#include "data/monster.h"
#include "data/skill.h"
#include "data/status_effect.h"
#include "data/table_list.h"
#include "data/table_type.h"
#include "support/sample_files.h"

namespace qel::testing {

// The rows a battle reads: status effects (with their stack-down lists), skills, emblems, monsters
// and characters.
inline void LoadSampleBattleTables(DesignTables& tables) {
    using namespace GameCommon::Data;  // NOLINT(google-build-using-namespace): the record types
    tables.Load<StatusEffect>(ReadSampleTable("StatusEffectTable"));
    StatusEffect::FillStackDownAt();
    tables.Load<Skill>(ReadSampleTable("SkillTable"));
    tables.Load<Emblem>(ReadSampleTable("EmblemTable"));
    tables.Load<Monster>(ReadSampleTable("MonsterTable"));
    tables.Load<Character>(ReadSampleTable("CharacterTable"));
}

// A suite with every design table of the sample content loaded by the game's own loader (a table
// without a file is no datum), and every table unloaded after the suite.
class SampleGameDataTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        loader = new GameDataLoader();
        loader->OnLoad = SampleTableDatum;
        ASSERT_TRUE(loader->Load(/*delayedLoad=*/false));
    }
    static void TearDownTestSuite() {
        for (const TableType* type : TableList::TableTypes()) type->StoreTable(nullptr);
        delete loader;
        loader = nullptr;
    }

    static inline GameDataLoader* loader = nullptr;
};

}  // namespace qel::testing
