/*
 * Turns hp changes into bar fills, number texts and an optional one-line drawing. Reset stores the
 * maximum first and then normally goes through Hp, which stores the value before AnimateBars,
 * UpdateText and DrawLine read it. The stored hp takes the new value at once while tweens move the
 * fills after it, and Line reads those fills back on each update, so the drawn cells follow the
 * animation.
 */
#include "ui/hp_slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/format.h"
#include "platform/ui/node.h"
#include "platform/ui/tween_shortcuts.h"

namespace qel {

using platform::ui::Ease;

void HpSlider::Init(float maxHp) {
    _maxHp = maxHp;
    _hp = 0;
    _hpAnimation = {};
    _hpDeltaAnimation = {};
}

// Both comparisons need the old _maxHp, so they come before it is overwritten. Going from 50 of
// 100 to 50 of 200 takes the ShowNewMaximum path and sets both bars to 0.25.
void HpSlider::Reset(float hp, float maxHp) {
    if (maxHp > _maxHp) ShowEffectMaxHPIncreased();
    const bool maxChanged = !HPNotChangedSignificantly(_maxHp, maxHp);
    _maxHp = maxHp;
    // Hp stops at an unchanged value, which would leave the bars and numbers on the old maximum.
    if (maxChanged && HPNotChangedSignificantly(_hp, hp)) {
        ShowNewMaximum();
        return;
    }
    Hp(hp);
}

void HpSlider::ShowNewMaximum() {
    if (_hpAnimation.IsActive()) _hpAnimation.Kill();
    if (_hpDeltaAnimation.IsActive()) _hpDeltaAnimation.Kill();
    const float end = Ratio();
    for (platform::ui::Image* bar : {_hpBar.Get(), _hpBarDelta.Get()})
        if (bar != nullptr) bar->SetFillAmount(end);
    UpdateText();
    DrawLine();
}

// No nonzero float difference is smaller than denorm_min, so only equal values count as unchanged,
// and a NaN never does.
bool HpSlider::HPNotChangedSignificantly(float a, float b) {
    return std::fabs(a - b) < std::numeric_limits<float>::denorm_min();
}

float HpSlider::Ratio() const noexcept {
    // Without a maximum nothing is filled; a division would show NaN.
    return _maxHp > 0 ? _hp / _maxHp : 0.0f;
}

void HpSlider::Hp(float value) {
    const float old = _hp;
    _hp = !_allowNegative && value < 0 ? 0 : value;
    if (HPNotChangedSignificantly(old, value)) return;
    AnimateBars(old);
    UpdateText();
    DrawLine();
}

void HpSlider::AnimateBars(float old) {
    platform::ui::Image* bar = _hpBar.Get();
    platform::ui::Image* delta = _hpBarDelta.Get();
    const float end = Ratio();
    // The step is measured against the maximum: with a maximum of 1000, a loss of 0.5 is 0.0005,
    // so the main bar jumps and the trailing bar keeps its own animation.
    const float change = _maxHp > 0 ? std::fabs((_hp - old) / _maxHp) : 0.0f;
    if (change < 0.001f) {
        // A main-bar animation still running would carry the bar on to its older end.
        if (_hpAnimation.IsActive()) _hpAnimation.Kill();
        if (bar != nullptr) bar->SetFillAmount(end);
        return;
    }
    if (_hpAnimation.IsActive()) _hpAnimation.Complete();
    if (_hpDeltaAnimation.IsActive()) _hpDeltaAnimation.Complete();
    platform::ui::Image* fast = old > _hp ? bar : delta;
    platform::ui::Image* slow = old > _hp ? delta : bar;
    platform::ui::Tween fastTween, slowTween;
    if (fast != nullptr) fastTween = platform::ui::FillTo(*fast, end, 0.25).SetEase(Ease::OutQuart);
    if (slow != nullptr) slowTween = platform::ui::FillTo(*slow, end, 1).SetEase(Ease::InSine).SetDelay(0.25);
    // The fields go by bar, not by speed: _hpAnimation holds the main bar's tween in a loss and in
    // a gain, so killing it in the small-step branch stops the right bar.
    _hpAnimation = old > _hp ? fastTween : slowTween;
    _hpDeltaAnimation = old > _hp ? slowTween : fastTween;
}

void HpSlider::UpdateText() {
    platform::ui::Text* front = _hpFront.Get();
    platform::ui::Text* rear = _hpRear.Get();
    if (_useFraction) {
        if (front != nullptr) front->SetText(Format("{0:F0}", _hp));
        if (rear != nullptr) rear->SetText(Format("/{0:F0}", _maxHp));
        return;
    }
    const float ratio = Ratio();
    // At 120 of 100 this shows 100, or 120 with _overflowPercent; a negative ratio shows 0.
    float shown = ratio < 0 ? 0 : ratio * 100;
    if (!_overflowPercent && shown > 100) shown = 100;
    if (front != nullptr) front->SetText(Format("{0:###0}", shown));
    if (rear != nullptr) rear->SetText("%");
}

std::string HpSlider::Line() const {
    const platform::ui::Image* bar = _hpBar.Get();
    const platform::ui::Image* delta = _hpBarDelta.Get();
    const float main = bar != nullptr ? bar->FillAmount() : std::clamp(Ratio(), 0.0f, 1.0f);
    // During a gain the trailing bar leads; either way the shaded cells are the recent change.
    const float trail = delta != nullptr ? std::max(delta->FillAmount(), main) : main;
    const int cells = std::max(_hpLineCells, 1);
    const auto count = [cells](float fill) {
        return static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * static_cast<float>(cells)));
    };
    // With main at 0.5, trail at 0.8 and 10 cells this gives 5 full, 3 shaded and 2 faint cells.
    // Rounding can leave low hp without a full cell: 0.04 is 0.4 of a cell, so 0, though the
    // percent says 4.
    const int full = count(main);
    const int shaded = std::max(count(trail) - full, 0);
    std::string line;
    for (int i = 0; i < full; ++i) line += "█";
    for (int i = 0; i < shaded; ++i) line += "▒";
    if (full + shaded < cells) {
        line += "<color=#FFFFFF80>";
        for (int i = full + shaded; i < cells; ++i) line += "░";
        line += "</color>";
    }
    line += Format(" {0}%", static_cast<int32_t>(std::lround(std::clamp(main, 0.0f, 1.0f) * 100)));
    const platform::ui::Text* front = _hpFront.Get();
    const platform::ui::Text* rear = _hpRear.Get();
    if (front != nullptr || rear != nullptr) {
        line += "  ";
        line += _hpLineLabel;
        if (front != nullptr) line += front->GetText();
        if (rear != nullptr) line += rear->GetText();
    }
    return line;
}

void HpSlider::DrawLine() {
    platform::ui::Text* text = _hpLine.Get();
    if (text == nullptr) return;
    std::string line = Line();
    // DrawLine runs on each update, so the text is set only when the line differs.
    if (text->GetText() != line) text->SetText(std::move(line));
}

void HpSlider::ShowEffectMaxHPIncreased() {
    if (auto* glow = _frameGlow.Get()) glow->Play();
    platform::ui::ScaleTo(GetNode(), 1, 2).From(1.05f).SetEase(Ease::OutQuad);
}

}  // namespace qel
