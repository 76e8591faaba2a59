#pragma once

// What the terminal shows of a UI tree, before it is laid out on the screen: layers
// (the screen's own content, then each shown Panel in draw order, the last one live), and
// in each layer its items top to bottom in draw order.
//
// Texts become paragraphs of styled spans (rich-text bold, italic and strike, colours,
// links underlined, characters the typewriter has not revealed kept as hidden space so
// the layout does not move while text types out). Buttons become a line "[key] label",
// the key given only in the live layer; a button that cannot be pressed is dimmed. Images
// show as their sprite key in brackets, filled images as a bar. A horizontal layout
// group puts its children on one line, unless some of them are columns (vertical layout
// groups): then it is a row of columns that the painter sets side by side or, when the
// width does not allow it, one below another. A scroll view is an item of its own whose
// lines the painter scrolls. What a canvas group or a colour makes nearly transparent is
// left out; what it makes faint is dimmed.
//
// Keys: a button that declares keys (Button::SetKeys) shows its first one; the others are
// numbered 1-9, a-z, A-Z by their place among all the buttons of their layer, the hidden
// ones included, skipping keys declared there. So a layer's keys stay put when one of its
// buttons appears or goes.
//
// Motion, which cells cannot draw smoothly, shows while its tween runs: a shake as a
// flash (reverse video), a move as a short offset (two columns), a scale as emphasis
// (bold); a node left scaled up stays bold. On a panel they mark its box, elsewhere the
// items of the node.

#include <utility>
#include <vector>

#include "platform/term/wrap.h"
#include "platform/ui/button.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"
#include "platform/ui/scroll_rect.h"

namespace qel::platform::ui {
class Scene;
}

namespace qel::platform::term {

struct ViewItem {
    enum class Kind { Paragraph, Bar, Scroll, Columns };

    Kind kind = Kind::Paragraph;
    // A paragraph that is a button's line.
    bool button = false;
    // Paragraph: the text. Bar: what goes before the bar.
    std::vector<Span> spans;
    // Bar: the fill amount in [0, 1] and the style of the filled part.
    float fill = 0;
    Style barStyle;
    // Scroll: the content's items.
    std::vector<ViewItem> children;
    ui::WeakRef<ui::ScrollRect> scroll;
    // Columns: each column's items, and the narrowest a column may be side by side.
    std::vector<std::vector<ViewItem>> columns;
    int minColumnWidth = 0;
    // Columns of blank space before the item (a node being moved).
    int indent = 0;
    // A line of a centred row: centred in its width.
    bool centred = false;

    static ViewItem Paragraph(std::vector<Span> spans, bool button = false) {
        ViewItem item;
        item.spans = std::move(spans);
        item.button = button;
        return item;
    }
    static ViewItem Bar(std::vector<Span> label, float fill, Style style) {
        ViewItem item;
        item.kind = Kind::Bar;
        item.spans = std::move(label);
        item.fill = fill;
        item.barStyle = style;
        return item;
    }
    static ViewItem Scroll(ui::ScrollRect& scroll) {
        ViewItem item;
        item.kind = Kind::Scroll;
        item.scroll = &scroll;
        return item;
    }
};

// A button of the live layer and the keys that press it (the first one is shown).
struct KeyedButton {
    ui::WeakRef<ui::Button> button;
    std::u32string keys;
};

struct ViewLayer {
    // The panel's node; empty for the screen's own content.
    ui::WeakRef<ui::Node> node;
    std::vector<ViewItem> items;
    // The live layer's buttons that show, in draw order.
    std::vector<KeyedButton> buttons;
    // Attributes of the box while the panel moves (Reverse, Bold) and its offset.
    uint16_t boxAttrs = 0;
    int offset = 0;
    // The panel's title (a text marked PanelTitle), for the top edge of its box.
    std::vector<Span> title;
};

struct View {
    // Bottom first; the last is live. The screen's own layer is left out when it has no items.
    std::vector<ViewLayer> layers;
};

View BuildView(const ui::Scene& scene);

// The spans of a bar of the given width: filled cells in style, the rest faint.
std::vector<Span> BarSpans(float fill, int width, Style style);

// How a declared key reads on the screen: "Enter" for Enter, else the character.
std::string KeyName(char32_t key);

}  // namespace qel::platform::term
