/*
 * Answers questions about a run's final event from the rule's tables, with no state of its own.
 * Each lookup first maps the event id through EventIdReplacements, so the sets and the point table
 * need to hold only the replaced ids.
 */
#include "data/pellan_support/play_log_rule.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

int32_t PlayLogRuleExtensions::Methods::ReplaceEventIdIfPossible(const PlayLogRule& rule, int32_t eventId) {
    if (const int32_t* replaced = rule.EventIdReplacements.Find(eventId)) return *replaced;
    return eventId;
}

bool PlayLogRuleExtensions::Methods::IsEndingEvent(const PlayLogRule& rule, int32_t eventId) {
    return rule.EndingEventIds.Contains(ReplaceEventIdIfPossible(rule, eventId));
}

bool PlayLogRuleExtensions::Methods::IsFinalAct(const PlayLogRule& rule, int32_t eventId) {
    return rule.FinalActEventIds.Contains(ReplaceEventIdIfPossible(rule, eventId));
}

bool PlayLogRuleExtensions::Methods::HasExp(const PlayLogRule& rule, int32_t eventId) {
    // The callees replace again. With replacements 1 to 2 and 2 to 3, HasExp(1) tests 3 while
    // IsEndingEvent(1) tests 2.
    const int32_t replaced = ReplaceEventIdIfPossible(rule, eventId);
    return IsEndingEvent(rule, replaced) || IsFinalAct(rule, replaced);
}

int32_t PlayLogRuleExtensions::Methods::GetBaseLogPointByEventId(const PlayLogRule& rule, int32_t eventId) {
    if (const int32_t* points = rule.EarningPointByEventId.Find(ReplaceEventIdIfPossible(rule, eventId))) {
        return *points;
    }
    // Negative one tells an unlisted event from one listed with 0 points.
    return -1;
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
