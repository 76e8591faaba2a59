#pragma once

// Stops subtree material changes: SetMaterialInSubtree leaves a node that holds a keeping
// MaterialKeep, and everything below it, untouched.

#include <memory>

#include "platform/ui/component.h"
#include "platform/ui/material.h"

namespace qel::platform::ui {

class Node;

class MaterialKeep : public Component {
  public:
    explicit MaterialKeep(bool keep = true) : _keep(keep) {}

    bool Keep() const noexcept { return _keep; }
    void SetKeep(bool keep) noexcept { _keep = keep; }

  private:
    bool _keep;
};

// Gives material (none: the default) to the image and the text of root and of every node
// below it, children first, in child order; a keeping MaterialKeep ends the descent.
void SetMaterialInSubtree(Node& root, const std::shared_ptr<Material>& material);

}  // namespace qel::platform::ui
