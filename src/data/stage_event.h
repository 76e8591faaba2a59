#pragma once

// Stage events (table StageEventTable): the events of a scenario's stages. The data part of the id also
// tells the scenario; the event's script is the asset named by the id in decimal. Scripts refer to an
// event by its alias, "StageEvent:{id}:{name}".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/record_declaration.h"
#include "data/aliasable_data_json_converter.h"
#include "data/data_table.h"
#include "data/i_aliasable_data.h"
#include "data/stage_event_conditional/conditional_json_converter.h"
#include "data/stage_event_conditional/i_conditional.h"
#include "data/stage_event_type.h"

namespace qel::GameCommon::Data {

struct StageEvent : DataTable<StageEvent>, IAliasableData<StageEvent> {
    // 10000000 + data.
    int32_t Id = 0;
    // Also the identifier in aliases.
    std::string Name;
    StageEventType Type = StageEventType::None;
    // All must hold for the event to be eligible.
    std::vector<std::shared_ptr<StageEventConditional::IConditional>> Conditions;
    // Among eligible events the lowest value is chosen first.
    int32_t Priority = 0;
    // Times the event may occur in one run.
    int32_t AllowedCount = 0;

    static auto Members() {
        return DeclareRecord<StageEvent>(
            "GameCommon.Data.StageEvent", UseConverter(AliasableDataJsonConverter<StageEvent>::Instance()),
            Member("Id", &StageEvent::Id), Member("Name", &StageEvent::Name), Member("Type", &StageEvent::Type),
            Member("Conditions", &StageEvent::Conditions)
                .Converter(StageEventConditional::ConditionalJsonConverter::Instance()),
            Member("Priority", &StageEvent::Priority), Member("AllowedCount", &StageEvent::AllowedCount));
    }
};

using StageEventAlias = StageEvent::Alias;

}  // namespace qel::GameCommon::Data
