/*
 * Collects warnings about loaded design data in one pass, then logs and returns them. Unresolved
 * aliases come from the loader passed in, but the rows come from the global tables, so those must
 * be filled before Run is called. The order of the warnings is fixed: aliases, monsters, emblems,
 * status effects, language.
 */
#include "data/post_load_check.h"

#include "base/format.h"
#include "core/language_code.h"
#include "core/log_manager.h"
#include "data/emblem.h"
#include "data/localization_info.h"
#include "data/monster.h"
#include "data/status_effect.h"

namespace qel {

namespace Client = GameCommon::Data;

std::vector<std::string> PostLoadCheck::Run(const DataLoader& loader) {
    std::vector<std::string> warnings;
    for (const auto& unresolved : loader.UnresolvedAliases()) {
        warnings.push_back(Format("{0}{1}: the alias '{2}' names no row.", unresolved.DataName, unresolved.Alias.Path,
                                  unresolved.Alias.Text));
    }
    for (const auto& monster : Client::Monster::Table()->Values()) {
        // The row pointer is tested first, here and in the loops below, so an empty entry is
        // skipped without a warning.
        if (monster && !monster->Reward)
            warnings.push_back(Format("MonsterTable: monster {0} has no reward.", monster->Id));
    }
    for (const auto& emblem : Client::Emblem::Table()->Values()) {
        if (emblem && emblem->Effects.empty()) {
            warnings.push_back(Format("EmblemTable: emblem {0} has no effects.", emblem->Id));
        }
    }
    for (const auto& effect : Client::StatusEffect::Table()->Values()) {
        if (effect && effect->StackDownTypes.empty()) {
            warnings.push_back(Format("StatusEffectTable: status effect {0} has no stack-down types.", effect->Id));
        }
    }
    if (!Client::LocalizationInfo::GetLocalizationInfo(LanguageCode::English)) {
        warnings.push_back("LocalizationInfoTable: there is no row for English.");
    }

    // The logger is fetched only when there is something to report; a run without findings logs
    // nothing and returns an empty list.
    if (!warnings.empty()) {
        const auto log = LogManager::GetLogger("PostLoadCheck");
        for (const auto& warning : warnings) log->Warn(warning);
    }
    return warnings;
}

}  // namespace qel
