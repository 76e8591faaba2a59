#pragma once

// Keeps and advances the top-level tweens of a scene.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/ui/detail/tween_core.h"

namespace qel::platform::ui {

class Scene;

class TweenRunner {
  public:
    explicit TweenRunner(Scene& scene);
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    Scene& GetScene() const noexcept { return _scene; }

    void Add(std::shared_ptr<detail::TweenCore> tween);
    // Moves every top-level tween by dt seconds.
    void Update(double dt);

    size_t KillTweensOf(const Node& root, bool complete);
    void KillAll();
    // Top-level tweens not killed.
    size_t ActiveCount() const noexcept;
    // The strongest motion a running tween gives node now (see Motion).
    Motion MotionOf(const Node& node) const;

    // Shakes draw their directions from here; tests seed it.
    std::mt19937_64& Random() noexcept { return _random; }
    void Seed(uint64_t seed) { _random.seed(seed); }

    // Runs a tween's on-complete, reporting what it throws.
    void RunCallback(detail::TweenCore& tween);
    // Puts a tween at its end, runs its on-complete and kills it.
    void Finish(detail::TweenCore& tween);

  private:
    void Compact();

    Scene& _scene;
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    std::mt19937_64 _random;
    bool _updating = false;
};

}  // namespace qel::platform::ui
