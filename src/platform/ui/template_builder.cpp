/*
 * Builds template trees piece by piece. The container methods add a child and return a builder for
 * it, so calls nest, while the leaf methods return the component for the caller to bind. A builder
 * is only a pointer to a node: copies build into the same node, and const methods still change the
 * tree.
 */
#include "platform/ui/template_builder.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/panel.h"

namespace qel::platform::ui {

const TemplateBuilder& TemplateBuilder::AsPanel() const {
    // Adds just what is missing, so a second call leaves one component of each kind.
    if (_node->GetComponent<Panel>() == nullptr) _node->AddComponent<Panel>();
    if (_node->GetComponent<CanvasGroup>() == nullptr) _node->AddComponent<CanvasGroup>();
    return *this;
}

const TemplateBuilder& TemplateBuilder::Hidden() const {
    _node->SetActive(false);
    return *this;
}

TemplateBuilder TemplateBuilder::AddGroup(std::string name) const {
    return TemplateBuilder(_node->AddChild(std::move(name)));
}

TemplateBuilder TemplateBuilder::AddPanel(std::string name) const {
    TemplateBuilder panel = AddGroup(std::move(name));
    panel.AsPanel();
    return panel;
}

TemplateBuilder TemplateBuilder::AddRow(std::string name, float spacing) const {
    TemplateBuilder row = AddGroup(std::move(name));
    row.Add<LayoutGroup>(LayoutGroup::Axis::Horizontal).SetSpacing(spacing);
    return row;
}

TemplateBuilder TemplateBuilder::AddColumns(std::string name, int minColumnWidth) const {
    TemplateBuilder row = AddRow(std::move(name));
    // The minimum width sits on the row's own node, beside its LayoutGroup.
    row.Add<ColumnRow>(minColumnWidth);
    return row;
}

TemplateBuilder TemplateBuilder::AddColumn(std::string name, float spacing) const {
    TemplateBuilder column = AddGroup(std::move(name));
    column.Add<LayoutGroup>(LayoutGroup::Axis::Vertical).SetSpacing(spacing);
    return column;
}

TemplateBuilder TemplateBuilder::AddList(std::string name) const {
    TemplateBuilder list = AddGroup(std::move(name));
    // Two levels: the outer node holds the ScrollRect and the Content column below it moves. No
    // viewport is set, so the outer node serves as the view.
    TemplateBuilder content = list.AddColumn("Content");
    auto& scroll = list.Add<ScrollRect>();
    scroll.SetContent(&content.GetNode());
    scroll.SetVertical(true);
    // The caller gets the column, not the outer node, so that what it adds scrolls. The ScrollRect
    // is on the parent of the returned node.
    return content;
}

Text& TemplateBuilder::AddText(std::string name, std::string text) const {
    return _node->AddChild(std::move(name)).AddComponent<Text>(std::move(text));
}

Text& TemplateBuilder::AddTitle(std::string name, std::string text) const {
    Text& title = AddText(std::move(name), std::move(text));
    // A title is an ordinary text plus this marker component on the same node.
    title.GetNode().AddComponent<PanelTitle>();
    return title;
}

Button& TemplateBuilder::AddButton(std::string name, std::string label, std::u32string keys) const {
    Node& node = _node->AddChild(std::move(name));
    // ButtonLabel finds the text by this child name, so the two must change together.
    node.AddChild("Label").AddComponent<Text>(std::move(label));
    auto& button = node.AddComponent<Button>();
    button.SetKeys(std::move(keys));
    return button;
}

Image& TemplateBuilder::AddImage(std::string name, std::string sprite) const {
    return _node->AddChild(std::move(name)).AddComponent<Image>(std::move(sprite));
}

Image& TemplateBuilder::AddBar(std::string name, float fill, std::string sprite) const {
    // The Filled type is given at construction, as the fill amount set next is meant for a filled
    // image.
    auto& image = _node->AddChild(std::move(name)).AddComponent<Image>(std::move(sprite), Image::Type::Filled);
    image.SetFillAmount(fill);
    return image;
}

Text* ButtonLabel(const Button& button) {
    Node* label = button.GetNode().Find("Label");
    // Null both when there is no such child and when the child holds no Text.
    return label != nullptr ? label->GetComponent<Text>() : nullptr;
}

}  // namespace qel::platform::ui
