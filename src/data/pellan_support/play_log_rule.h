#pragma once

// How finished runs are scored in the play log and how much fate experience they earn; held by both
// game-rule objects.

#include <cstdint>

#include "base/ordered_dictionary.h"
#include "core/record_declaration.h"
#include "data/detail/ordered_set_json_converter.h"
#include "data/pellan_support/log_point_grade.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

struct PlayLogRule {
    // Finished runs per day that earn fate experience.
    int32_t DailyExpLimit = 0;
    // The package product whose valid ownership doubles the fate experience earned.
    int32_t ExpAmplifier = 0;
    // Stage-event id to the id under which it counts.
    OrderedDictionary<int32_t, int32_t> EventIdReplacements;
    // Act to the event id recorded when the player gives up in it.
    OrderedDictionary<int32_t, int32_t> EventIdSettingByGiveupAct;
    // Final event id to its base log points.
    OrderedDictionary<int32_t, int32_t> EarningPointByEventId;
    // Final events that count as an ending.
    OrderedSet<int32_t> EndingEventIds;
    // Final events of a scenario's last act.
    OrderedSet<int32_t> FinalActEventIds;
    // Point threshold to the grade reached at it, in the data's order.
    OrderedDictionary<int32_t, LogPointGrade> GradePointMap;

    static auto Members() {
        return DeclareRecord<PlayLogRule>("Vrel.PellanSupport.GameCommon.Data.PlayLogRule",
                                          Member("DailyExpLimit", &PlayLogRule::DailyExpLimit),
                                          Member("ExpAmplifier", &PlayLogRule::ExpAmplifier),
                                          Member("EventIdReplacements", &PlayLogRule::EventIdReplacements),
                                          Member("EventIdSettingByGiveupAct", &PlayLogRule::EventIdSettingByGiveupAct),
                                          Member("EarningPointByEventId", &PlayLogRule::EarningPointByEventId),
                                          Member("EndingEventIds", &PlayLogRule::EndingEventIds)
                                              .Converter(qel::detail::OrderedSetJsonConverter<int32_t>::Instance()),
                                          Member("FinalActEventIds", &PlayLogRule::FinalActEventIds)
                                              .Converter(qel::detail::OrderedSetJsonConverter<int32_t>::Instance()),
                                          Member("GradePointMap", &PlayLogRule::GradePointMap));
    }
};

class PlayLogRuleExtensions {
  public:
    PlayLogRuleExtensions() = delete;

    class Methods {
      public:
        Methods() = delete;

        // EventIdReplacements[eventId] when present, else eventId.
        static int32_t ReplaceEventIdIfPossible(const PlayLogRule& rule, int32_t eventId);
        // The replaced id is in EndingEventIds.
        static bool IsEndingEvent(const PlayLogRule& rule, int32_t eventId);
        // The replaced id is in FinalActEventIds.
        static bool IsFinalAct(const PlayLogRule& rule, int32_t eventId);
        // Either, of the replaced id; so a replacement chain is followed two steps.
        static bool HasExp(const PlayLogRule& rule, int32_t eventId);
        // EarningPointByEventId of the replaced id, or -1.
        static int32_t GetBaseLogPointByEventId(const PlayLogRule& rule, int32_t eventId);
    };
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
