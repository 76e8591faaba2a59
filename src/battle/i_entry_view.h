#pragma once

// What the fighters' rules tell a fighter's view. The battle screen's view implements it; a fighter
// without a view tells nobody.

#include <cstdint>

#include "battle/entry_view_state.h"

namespace qel {

class IEntryView {
  public:
    virtual ~IEntryView() = default;

    virtual void SetState(EntryViewState state, int32_t value, bool isCritical) = 0;
    // Pulses the status card of that status id (called only for ids of 0 or more).
    virtual void EmblemActivate(int32_t id) = 0;

  protected:
    IEntryView() = default;
    IEntryView(const IEntryView&) = default;
    IEntryView& operator=(const IEntryView&) = default;
};

}  // namespace qel
