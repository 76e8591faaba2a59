#pragma once

// Scenarios (table ScenarioTable): the adventures a player can run, their acts and the per-difficulty
// benefits of the scenario's own character.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ordered_dictionary.h"
#include "core/record_declaration.h"
#include "data/data_table.h"
#include "data/goods.h"
#include "data/i_scenario.h"
#include "data/pellan_support/difficulty.h"

namespace qel::GameCommon::Data {

struct Scenario : DataTable<Scenario>, IScenario {
    using DifficultyKind = Vrel::PellanSupport::GameCommon::Data::Difficulty::Kind;

    // 1080000 + serial number; its shop product is EidMaker::ScenarioProduct(Id).
    int32_t Id = 0;
    std::string Name;
    std::string Synopsis;
    // The position in the scenario lists.
    int32_t SortOrder = 0;
    // The scenario's own character, or 0.
    int32_t CharacterId = 0;
    int32_t MaxAct = 0;
    // Stage events per act, the boss event last.
    int32_t ActEventCount = 0;
    int32_t MaxRetreatCount = 0;
    // Music of each act, act 1 first.
    std::vector<std::string> BgmList;
    // Per difficulty, the goods a run of the own character starts with once the account cleared it.
    // Null when the data hold none.
    std::shared_ptr<const OrderedDictionary<DifficultyKind, std::optional<Goods>>> Benefits;
    // Shown as on promotion while the clock's date-line now is before it.
    DateTime PromotionEnd;

    int32_t GetId() const override { return Id; }
    int32_t GetCharacterId() const override { return CharacterId; }
    int32_t GetMaxAct() const override { return MaxAct; }
    int32_t GetActEventCount() const override { return ActEventCount; }
    int32_t GetMaxRetreatCount() const override { return MaxRetreatCount; }
    const std::vector<std::string>& GetBgmList() const override { return BgmList; }
    std::optional<std::vector<BenefitGoods>> GetBenefitGoods(int32_t characterId,
                                                             int32_t hardestCleared) const override;
    std::string GetGainedBenefitDifficulties(int32_t current, int32_t newRecord) const override;

    static auto Members() {
        return DeclareRecord<Scenario>(
            "GameCommon.Data.Scenario", Member("Id", &Scenario::Id), Member("Name", &Scenario::Name),
            Member("Synopsis", &Scenario::Synopsis), Member("SortOrder", &Scenario::SortOrder),
            Member("CharacterId", &Scenario::CharacterId), Member("MaxAct", &Scenario::MaxAct),
            Member("ActEventCount", &Scenario::ActEventCount), Member("MaxRetreatCount", &Scenario::MaxRetreatCount),
            Member("BgmList", &Scenario::BgmList), Member("Benefits", &Scenario::Benefits),
            Member("PromotionEnd", &Scenario::PromotionEnd));
    }
};

}  // namespace qel::GameCommon::Data
