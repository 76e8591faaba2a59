/*
 * Recurses through a subtree and sets one material on the first Image and the first Text of each
 * node it reaches, testing the node's first MaterialKeep before descending.
 */
#include "platform/ui/material_keep.h"

#include "platform/ui/image.h"
#include "platform/ui/node.h"
#include "platform/ui/text.h"

namespace qel::platform::ui {

void SetMaterialInSubtree(Node& root, const std::shared_ptr<Material>& material) {
    if (auto* keep = root.GetComponent<MaterialKeep>(); keep != nullptr && keep->Keep()) return;
    for (Node* child : root.Children()) SetMaterialInSubtree(*child, material);
    if (auto* image = root.GetComponent<Image>()) image->SetMaterial(material);
    if (auto* text = root.GetComponent<Text>()) text->SetMaterial(material);
}

}  // namespace qel::platform::ui
