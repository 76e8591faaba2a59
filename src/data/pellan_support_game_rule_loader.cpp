/*
 * Reads the shared rule from its datum into a new immutable object and installs that through
 * SetData.
 */
#include "data/pellan_support_game_rule_loader.h"

#include "data/detail/game_rule_datum.h"
#include "data/pellan_support/game_rule.h"

namespace qel::GameCommon::Data {

void PellanSupportGameRuleLoader::Load(const std::any& data) {
    using SharedRule = Vrel::PellanSupport::GameCommon::Data::GameRule;
    // Should the read throw, SetData is not reached.
    SharedRule::SetData(std::make_shared<const SharedRule>(detail::ReadGameRuleDatum<SharedRule>(Name(), data)));
}

}  // namespace qel::GameCommon::Data
