#pragma once

// The hp bar: a main bar, a trailing bar that shows a recent change, and the number text
// (a percent, or hp over max). A loss moves the main bar fast and the trailing bar slowly
// after it; a gain the other way round. A maximum of 0 (or less) shows 0.
//
// A screen that draws characters binds _hpLine: the slider then draws itself there as one line
// (both bars in cells, the main bar's percent, then _hpLineLabel and the number texts). Such a
// template leaves the bars' and the number texts' own components disabled so nothing shows twice;
// they still hold the values the line is drawn from.

#include <string>

#include "platform/ui/component.h"
#include "platform/ui/image.h"
#include "platform/ui/object.h"
#include "platform/ui/particle.h"
#include "platform/ui/text.h"
#include "platform/ui/tween.h"

namespace qel {

class HpSlider : public platform::ui::Component {
  public:
    // Bound by the template.
    platform::ui::WeakRef<platform::ui::Image> _hpBar;
    platform::ui::WeakRef<platform::ui::Image> _hpBarDelta;
    platform::ui::WeakRef<platform::ui::Text> _hpFront;
    platform::ui::WeakRef<platform::ui::Text> _hpRear;
    platform::ui::WeakRef<platform::ui::Particle> _frameGlow;
    bool _overflowPercent = false;
    bool _useFraction = false;
    bool _allowNegative = false;
    platform::ui::WeakRef<platform::ui::Text> _hpLine;
    std::string _hpLineLabel;
    int _hpLineCells = 10;

    // Sets the maximum; hp becomes 0 and the running animations are forgotten (not stopped).
    void Init(float maxHp);
    // A larger maximum than before shows the max-hp effect first. A new maximum with the same hp
    // moves both bars and the numbers to it at once.
    void Reset(float hp, float maxHp);
    float Hp() const noexcept { return _hp; }
    void Hp(float value);
    float MaxHp() const noexcept { return _maxHp; }

    void ShowEffectMaxHPIncreased();
    static bool HPNotChangedSignificantly(float a, float b);
    // Kept for the views that call it; the counters are shown elsewhere.
    void ShowHpCounterEffect(float, float) {}

    // What _hpLine shows: the main bar's cells full, the cells the trailing bar still covers in a
    // lighter shade, the rest faint.
    std::string Line() const;

  protected:
    // The bars move in the tween phase; the line follows them here.
    void OnUpdate() override { DrawLine(); }

  private:
    void DrawLine();
    void AnimateBars(float old);
    void ShowNewMaximum();
    void UpdateText();
    float Ratio() const noexcept;

    float _maxHp = 0;
    float _hp = 0;
    platform::ui::Tween _hpAnimation;
    platform::ui::Tween _hpDeltaAnimation;
};

}  // namespace qel
