/*
 * Keeps a playing flag and a count that grows with each Play, even one made while already playing.
 */
#include "platform/ui/particle.h"

namespace qel::platform::ui {

void Particle::Play() noexcept {
    _playing = true;
    ++_playCount;
}

void Particle::Describe(std::string& out) const {
    out += _playing ? " particle=playing" : " particle";
}

}  // namespace qel::platform::ui
