#pragma once

// Group opacity: the alpha of a node and everything below it, multiplied down the tree.

#include <string>

#include "platform/ui/component.h"

namespace qel::platform::ui {

class Node;

class CanvasGroup : public Component {
  public:
    CanvasGroup() = default;
    explicit CanvasGroup(float alpha) : _alpha(alpha) {}

    float Alpha() const noexcept { return _alpha; }
    void SetAlpha(float alpha) noexcept { _alpha = alpha; }

    void Describe(std::string& out) const override;

  private:
    float _alpha = 1;
};

// The product of the alphas of the enabled canvas groups on the node and its ancestors.
float EffectiveGroupAlpha(const Node& node);

}  // namespace qel::platform::ui
