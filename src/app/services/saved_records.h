#pragma once

// The small per-end-point records the preferences keep beside the settings: the analytics
// counts, the last play choices and the auxiliary marks. Each saves through the callback the
// preferences attach (never stored), every time Save is called.

#include <cstdint>
#include <functional>

#include "core/record_declaration.h"

namespace qel {

template <class T>
class SavedRecord {
  public:
    std::function<void(T& record)> OnSave;

    // Does nothing without a callback.
    void Save() {
        if (OnSave) OnSave(static_cast<T&>(*this));
    }
};

struct AnalyticsCounter : SavedRecord<AnalyticsCounter> {
    int32_t EnterShop = 0;
    int32_t OpenTutorial = 0;
    int32_t OpenCharInfo = 0;

    static auto Members() {
        return DeclareRecord<AnalyticsCounter>("AnalyticsCounter", Member("EnterShop", &AnalyticsCounter::EnterShop),
                                               Member("OpenTutorial", &AnalyticsCounter::OpenTutorial),
                                               Member("OpenCharInfo", &AnalyticsCounter::OpenCharInfo));
    }
};

struct PlayConfig : SavedRecord<PlayConfig> {
    int32_t PrevScenario = 0;
    int32_t PrevDifficulty = 0;

    static auto Members() {
        return DeclareRecord<PlayConfig>("PlayConfig", Member("PrevScenario", &PlayConfig::PrevScenario),
                                         Member("PrevDifficulty", &PlayConfig::PrevDifficulty));
    }
};

struct AuxConfig : SavedRecord<AuxConfig> {
    // The highest scenario sort order viewed in scenario selection; it only rises.
    int32_t LastScenarioVisited = 0;

    static auto Members() {
        return DeclareRecord<AuxConfig>("AuxConfig", Member("LastScenarioVisited", &AuxConfig::LastScenarioVisited));
    }
};

}  // namespace qel
