#pragma once

#include <functional>

namespace qel::Vrel::Game {

// The interstitial advertisement between runs, as the restart needs it of the ad manager.
class INewAdventureAd {
  public:
    virtual ~INewAdventureAd() = default;
    // Calls onClosed exactly once: false at once when no advertisement can be shown, true after a
    // shown one has closed.
    virtual void RunNewAdventureInterstitialAd(std::function<void(bool shown)> onClosed) = 0;
};

}  // namespace qel::Vrel::Game
