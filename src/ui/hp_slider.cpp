#include "ui/hp_slider.h"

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

void HpSlider::Reset(float hp, float maxHp) {
    if (maxHp > _maxHp) ShowEffectMaxHPIncreased();
    _maxHp = maxHp;
    Hp(hp);
}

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
}

void HpSlider::AnimateBars(float old) {
    platform::ui::Image* bar = _hpBar.Get();
    platform::ui::Image* delta = _hpBarDelta.Get();
    const float end = Ratio();
    const float change = _maxHp > 0 ? std::fabs((_hp - old) / _maxHp) : 0.0f;
    if (change < 0.001f) {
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
    float shown = ratio < 0 ? 0 : ratio * 100;
    if (!_overflowPercent && shown > 100) shown = 100;
    if (front != nullptr) front->SetText(Format("{0:###0}", shown));
    if (rear != nullptr) rear->SetText("%");
}

void HpSlider::ShowEffectMaxHPIncreased() {
    if (auto* glow = _frameGlow.Get()) glow->Play();
    platform::ui::ScaleTo(GetNode(), 1, 2).From(1.05f).SetEase(Ease::OutQuad);
}

}  // namespace qel
