/*
 * Builds the load-order list of table descriptors. The first call to TableTypes describes each
 * listed record type through TableType::Of, which also enters it in TableRegistry, so later
 * lookups by name can find these types. Callers share one list by reference.
 */
#include "data/table_list.h"

#include "data/achievement.h"
#include "data/character.h"
#include "data/emblem.h"
#include "data/fate_level.h"
#include "data/item.h"
#include "data/localization_info.h"
#include "data/monster.h"
#include "data/pellan_support/difficulty.h"
#include "data/pellan_support/discount_promotion.h"
#include "data/pellan_support/fate_level.h"
#include "data/pellan_support/rewarded_ad.h"
#include "data/pellan_support/shop_product.h"
#include "data/reward.h"
#include "data/scenario.h"
#include "data/skill.h"
#include "data/stage_event.h"
#include "data/stage_event_flag.h"
#include "data/status_effect.h"
#include "data/value.h"

namespace qel {

namespace Client = GameCommon::Data;
namespace Shared = Vrel::PellanSupport::GameCommon::Data;

const std::vector<const TableType*>& TableList::TableTypes() {
    // Built once, on the first call; C++ makes that initialization thread-safe. The entries are
    // plain pointers, so the list owns no descriptor. Client::FateLevel stands before
    // Shared::FateLevel, so unless the shared type was described earlier, a registry lookup by
    // their common simple name gives the client one.
    static const std::vector<const TableType*> types{
        &TableType::Of<Client::Reward>(),           &TableType::Of<Client::Achievement>(),
        &TableType::Of<Client::Character>(),        &TableType::Of<Client::Emblem>(),
        &TableType::Of<Client::FateLevel>(),        &TableType::Of<Client::Item>(),
        &TableType::Of<Client::LocalizationInfo>(), &TableType::Of<Client::Monster>(),
        &TableType::Of<Client::Scenario>(),         &TableType::Of<Client::Skill>(),
        &TableType::Of<Client::StageEvent>(),       &TableType::Of<Client::StageEventFlag>(),
        &TableType::Of<Client::StatusEffect>(),     &TableType::Of<Client::Value>(),
        &TableType::Of<Shared::Difficulty>(),       &TableType::Of<Shared::DiscountPromotion>(),
        &TableType::Of<Shared::FateLevel>(),        &TableType::Of<Shared::RewardedAd>(),
        &TableType::Of<Shared::ShopProduct>(),
    };
    return types;
}

const std::vector<DataLoader::PartialTableType>& TableList::PartialTableTypes() {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<DataLoader::PartialTableType> none;
    return none;
}

}  // namespace qel
