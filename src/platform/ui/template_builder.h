#pragma once

// Declares the tree of a template (or any subtree) in one place and hands back typed
// handles, so a dialog binds its fields to what it built instead of looking nodes up by
// path:
//
//   NodeTemplates::Register("MessageBox", [](Node& root) {
//       TemplateBuilder box(root);
//       auto& dialog = box.Add<MessageBox>();
//       box.AsPanel().Hidden();
//       dialog._title = box.AddText("Title");
//       TemplateBuilder buttons = box.AddRow("Buttons");
//       dialog._yes = buttons.AddButton("Yes", "예", U"y\r");
//   });
//
// The pieces, and how the terminal shows them:
//   panel   a Panel with a CanvasGroup: a box of its own, the topmost one live
//   title   a Text marked PanelTitle: written into the top edge of its panel's box
//   text    a Text: a paragraph
//   button  a Button with a "Label" text: a line "[key] label"; keys as Button::SetKeys
//   image   an Image: its sprite key in brackets
//   bar     a filled Image: a bar of cells
//   row     a horizontal LayoutGroup: its items on one line; when it holds columns, the
//           columns side by side while each gets its minimum width, else one below another
//   column  a vertical LayoutGroup: items one below another (a column inside a row)
//   list    a vertical ScrollRect over a column: a window of lines the arrows scroll
// Handles are the components themselves; a dialog keeps them as WeakRef fields.

#include <string>
#include <utility>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/node.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace qel::platform::ui {

// On a row: the narrowest a column may be before the row stacks its columns (terminal
// cells). A row without one uses kDefaultMinWidth.
class ColumnRow : public Component {
  public:
    static constexpr int kDefaultMinWidth = 30;

    explicit ColumnRow(int minColumnWidth = kDefaultMinWidth) : _minColumnWidth(minColumnWidth) {}
    int MinColumnWidth() const noexcept { return _minColumnWidth; }
    void SetMinColumnWidth(int width) noexcept { _minColumnWidth = width; }

  private:
    int _minColumnWidth;
};

class TemplateBuilder {
  public:
    explicit TemplateBuilder(Node& node) noexcept : _node(&node) {}

    Node& GetNode() const noexcept { return *_node; }

    // A component on this builder's node.
    template <std::derived_from<Component> T, class... Args>
    T& Add(Args&&... args) const {
        return _node->AddComponent<T>(std::forward<Args>(args)...);
    }

    // Makes this node a panel (a box of its own in the terminal) with a group opacity.
    const TemplateBuilder& AsPanel() const;
    // Leaves this node inactive: a template root built hidden wakes when shown.
    const TemplateBuilder& Hidden() const;

    // Containers: a builder for the new child.
    TemplateBuilder AddGroup(std::string name) const;
    TemplateBuilder AddPanel(std::string name) const;
    TemplateBuilder AddRow(std::string name, float spacing = 0) const;
    // A row whose columns stack below minColumnWidth cells each.
    TemplateBuilder AddColumns(std::string name, int minColumnWidth = ColumnRow::kDefaultMinWidth) const;
    TemplateBuilder AddColumn(std::string name, float spacing = 0) const;
    // A scrolling list; the builder adds to its content column ("Name/Content").
    TemplateBuilder AddList(std::string name) const;

    // Leaves.
    Text& AddText(std::string name, std::string text = {}) const;
    // A text that titles the panel it is in (drawn in the box's top edge).
    Text& AddTitle(std::string name, std::string text = {}) const;
    Button& AddButton(std::string name, std::string label, std::u32string keys = {}) const;
    Image& AddImage(std::string name, std::string sprite = {}) const;
    Image& AddBar(std::string name, float fill = 1, std::string sprite = {}) const;

  private:
    Node* _node;
};

// The label text a builder gave a button, or nullptr.
Text* ButtonLabel(const Button& button);

// Binds a click of button to a method of a component as a template listener (it stays when
// run-time listeners are removed); the click does nothing once the component is gone.
template <std::derived_from<Component> T>
void BindClick(Button& button, T& target, void (T::*method)()) {
    WeakRef<T> ref(&target);
    button.AddPersistentClickListener([ref, method] {
        if (T* component = ref.Get()) (component->*method)();
    });
}

}  // namespace qel::platform::ui
