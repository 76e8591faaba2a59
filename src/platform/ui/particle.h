#pragma once

// A particle effect: only whether it plays. Deactivating its node stops it.

#include <string>

#include "platform/ui/component.h"

namespace qel::platform::ui {

class Particle : public Component {
  public:
    void Play() noexcept;
    void Stop() noexcept { _playing = false; }
    bool IsPlaying() const noexcept { return _playing; }
    // How many times Play started it.
    int PlayCount() const noexcept { return _playCount; }

    void Describe(std::string& out) const override;

  protected:
    void OnDisable() override { _playing = false; }

  private:
    bool _playing = false;
    int _playCount = 0;
};

}  // namespace qel::platform::ui
