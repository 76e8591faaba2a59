/*
 * Configures the base DataLoader entirely through its constructor arguments.
 */
#include "data/game_data_loader.h"

#include <memory>

#include "data/game_rule.h"
#include "data/loadable_word_checker.h"
#include "data/pellan_support_game_rule_loader.h"
#include "data/table_list.h"

namespace qel {

// The GameRule object only serves as a loader: its Load puts a newly read rule in the static slot
// and leaves the object itself unchanged.
GameDataLoader::GameDataLoader()
    : DataLoader(TableList::TableTypes(), TableList::PartialTableTypes(),
                 std::make_shared<LoadableWordChecker>("WordCheckList"),
                 {std::make_shared<GameCommon::Data::GameRule>(),
                  std::make_shared<GameCommon::Data::PellanSupportGameRuleLoader>()},
                 nullptr) {}

}  // namespace qel
