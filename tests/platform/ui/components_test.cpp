/*
 * Tests materials, panels, canvas groups and particles on small node trees in a headless scene.
 * Materials are shared by pointer, so a change to a subtree is checked by asking which components
 * hold the same one. Panel order and group alpha are worked out from the tree at each call, so the
 * tests alter the tree and ask again. Time moves only when a test steps frames.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/material_keep.h"
#include "platform/ui/panel.h"
#include "platform/ui/particle.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_shortcuts.h"

namespace qel::platform::ui {
namespace {

// A property that was not set reads as 0, so HasFloat is the way to tell it from one set to 0.
// Writes to the copy must leave the original's 0.5 alone.
TEST(MaterialTest, CopiesAreIndependentAndUnsetPropertiesReadAsZero) {
    auto shared = std::make_shared<Material>("Illust");
    shared->SetFloat("_GradBlend", 0.5f);
    auto copy = shared->Copy();
    copy->SetFloat("_GradBlend", 0);
    copy->SetColor("_Tint", Color{1, 0, 0, 1});
    EXPECT_EQ(shared->GetFloat("_GradBlend"), 0.5f);
    EXPECT_FALSE(shared->HasColor("_Tint"));
    EXPECT_EQ(copy->GetFloat("_OutlineAlpha"), 0);
    EXPECT_FALSE(copy->HasFloat("_OutlineAlpha"));
    EXPECT_EQ(copy->Name(), "Illust");
}

// MaterialKeep shields its own node and everything below it, even a child without the component,
// such as "Below".
TEST(MaterialTest, SubtreeChangeStopsAtAKeptNode) {
    HeadlessDriver ui;
    Node& row = Node::Create("Row");
    Image& icon = row.AddComponent<Image>("slot");
    Text& label = row.AddChild("Label").AddComponent<Text>("name");
    Node& kept = row.AddChild("Kept");
    kept.AddComponent<MaterialKeep>();
    Image& keptIcon = kept.AddComponent<Image>("gem");
    Image& belowKept = kept.AddChild("Below").AddComponent<Image>("x");
    Node& unkept = row.AddChild("Unkept");
    // The component alone does not shield a node; with its flag off the change passes through.
    unkept.AddComponent<MaterialKeep>(/*keep=*/false);
    Image& unkeptIcon = unkept.AddComponent<Image>("y");
    auto grey = std::make_shared<Material>("Grey");

    SetMaterialInSubtree(row, grey);
    EXPECT_EQ(icon.GetMaterial(), grey);
    EXPECT_EQ(label.GetMaterial(), grey);
    EXPECT_EQ(unkeptIcon.GetMaterial(), grey);
    EXPECT_EQ(keptIcon.GetMaterial(), nullptr);
    EXPECT_EQ(belowKept.GetMaterial(), nullptr);

    // Null is a valid material here and puts the components back to having none.
    SetMaterialInSubtree(row, nullptr);
    EXPECT_EQ(icon.GetMaterial(), nullptr);
}

TEST(MaterialTest, FloatTweenBoundToANode) {
    HeadlessDriver ui;
    // Frames of a quarter second make two steps half of the one-second tween, so the linear ease
    // has gone from 0 to 0.5.
    ui.SetFrameSeconds(0.25);
    Node& picture = Node::Create("Picture");
    auto material = std::make_shared<Material>();
    MaterialFloatTo(material, "_GhostBlend", 1, 1, picture).SetEase(Ease::Linear);
    ui.StepFrames(2);
    EXPECT_FLOAT_EQ(material->GetFloat("_GhostBlend"), 0.5f);
    // The tween is found through the node it was bound to, not through the material. Killing it
    // leaves the value where it was, without a jump to the end.
    KillTweens(picture);
    ui.StepFrames(2);
    EXPECT_FLOAT_EQ(material->GetFloat("_GhostBlend"), 0.5f);
}

TEST(PanelTest, TopmostIsTheLastShownPanelAndGroupsMultiply) {
    HeadlessDriver ui;
    Node& root = Node::Create("Dialogs");
    Node& first = root.AddChild("First");
    first.AddComponent<Panel>();
    first.AddComponent<CanvasGroup>(0.5f);
    Node& second = root.AddChild("Second");
    second.AddComponent<Panel>();
    Node& inner = first.AddChild("Inner");
    inner.AddComponent<CanvasGroup>(0.5f);

    EXPECT_EQ(ShownPanels(ui.GetScene()).size(), 2u);
    EXPECT_EQ(&TopmostPanel(ui.GetScene())->GetNode(), &second);
    second.SetActive(false);
    EXPECT_EQ(&TopmostPanel(ui.GetScene())->GetNode(), &first);
    // Sibling order decides which panel is topmost, not the order of showing: the second panel is
    // shown again afterwards but still lies below the first.
    first.SetAsLastSibling();
    second.SetActive(true);
    EXPECT_EQ(&TopmostPanel(ui.GetScene())->GetNode(), &first);
    // Alphas multiply up the tree, 0.5 * 0.5 = 0.25. A disabled group no longer counts, which
    // leaves the parent's 0.5.
    EXPECT_FLOAT_EQ(EffectiveGroupAlpha(inner), 0.25f);
    inner.GetComponent<CanvasGroup>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(EffectiveGroupAlpha(inner), 0.5f);
}

TEST(ParticleTest, DeactivationStopsIt) {
    HeadlessDriver ui;
    Node& node = Node::Create("Glow");
    Particle& particle = node.AddComponent<Particle>();
    particle.Play();
    EXPECT_TRUE(particle.IsPlaying());
    node.SetActive(false);
    node.SetActive(true);
    // Showing the node again does not resume the effect; Play has to be called again, and the
    // count stays at 1.
    EXPECT_FALSE(particle.IsPlaying());
    EXPECT_EQ(particle.PlayCount(), 1);
}

}  // namespace
}  // namespace qel::platform::ui
