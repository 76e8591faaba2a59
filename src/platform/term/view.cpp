/*
 * Turns the scene's node tree into a View: layers of items made of styled spans, without
 * positions. BuildView makes one layer for what lies outside the panels and one for each shown
 * panel, and a Collector walks each layer's nodes depth first. On the way it turns opacity and
 * motion into attributes and indents, and lets buttons, scroll areas and rows swallow their
 * subtrees into single items. Just one layer is live, the last panel or, with no panel shown, the
 * base; its buttons get keys and are listed in the layer.
 */
#include "platform/term/view.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "base/utf16.h"
#include "platform/term/key_map.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/panel.h"
#include "platform/ui/scene.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_runner.h"

namespace qel::platform::term {
namespace {

// Below this a graphic counts as gone, below kFaint as faint.
constexpr float kInvisible = 0.05f;
// ButtonItem uses this limit too: a button fainter than this is drawn as one that cannot be
// pressed.
constexpr float kFaint = 0.6f;
constexpr int kInlineBarWidth = 10;
constexpr int kMoveOffset = 2;
// Above this scale a node reads as emphasised.
constexpr float kScaledUp = 1.01f;

// Clamped first, since a value outside 0 to 1 would not fit the byte. 0.5 gives 127.5, which
// rounds to 128.
uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// Near white and near black are the terminal's own foreground: a game's white text on a
// dark picture reads best that way on a dark and on a light terminal.
TermColor ToTermColor(const ui::Color& color) {
    float high = std::max({color.r, color.g, color.b});
    float low = std::min({color.r, color.g, color.b});
    // The darkest channel decides near white and the brightest near black. Pure red has low 0 and
    // high 1, passes both tests and stays 0xFF0000.
    if (low > 0.9f || high < 0.12f) return kDefaultColor;
    return Rgb(Channel(color.r), Channel(color.g), Channel(color.b));
}

// The attributes that show how opaque something is.
uint16_t AlphaAttrs(float alpha) {
    // An alpha of 0.04 gives Hidden, 0.3 gives Dim, and 0.6 or more gives no attribute.
    if (alpha < kInvisible) return Attr::Hidden;
    if (alpha < kFaint) return Attr::Dim;
    return 0;
}

// The first enabled component of type T (the tree's own lookup also returns disabled ones).
template <class T>
T* EnabledComponent(const ui::Node& node) {
    // Goes through the components in their order on the node, so with two enabled ones of the same
    // type the earlier wins.
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* component = dynamic_cast<T*>(&node.ComponentAt(i)); component != nullptr && component->Enabled())
            return component;
    return nullptr;
}

// A run's own colour replaces the base colour, but the opacities multiply: a base of 1, a run of
// 0.8 and a group of 0.5 give 0.4, which is drawn dim.
Style RunStyle(const ui::TextStyle& run, const ui::Color& base, float groupAlpha) {
    ui::Color color = run.color.value_or(base);
    float alpha = base.a * (run.color ? run.color->a : 1) * groupAlpha;
    Style style;
    if (run.bold) style.attrs |= Attr::Bold;
    if (run.italic) style.attrs |= Attr::Italic;
    if (run.strike) style.attrs |= Attr::Strike;
    if (!run.link.empty()) style.attrs |= Attr::Underline;
    style.attrs |= AlphaAttrs(alpha);
    style.fg = ToTermColor(color);
    return style;
}

// The text's spans; characters past what shows are hidden.
std::vector<Span> TextSpans(const ui::Text& text, float groupAlpha) {
    std::vector<Span> spans;
    const ui::ParsedText& parsed = text.Parsed();
    // Counted over the whole text, as firstCharacter is, so the two can be compared directly for
    // each run.
    size_t visible = text.VisibleCharacterCount();
    ui::Color base = text.GetColor();
    for (const ui::TextRun& run : parsed.runs) {
        Style style = RunStyle(run.style, base, groupAlpha);
        size_t end = run.firstCharacter + run.characterCount;
        if (end <= visible) {
            spans.push_back({run.text, style});
        } else if (run.firstCharacter >= visible) {
            spans.push_back({run.text, style.With(Attr::Hidden)});
        } else {
            // The run is cut in two where the visible part ends. Characters are counted but substr
            // needs bytes, so pos steps over one code point at a time: with firstCharacter 5 and 7
            // visible, two code points stay visible and the rest is hidden.
            size_t pos = 0;
            for (size_t i = run.firstCharacter; i < visible; ++i) NextCodePoint(run.text, pos);
            spans.push_back({run.text.substr(0, pos), style});
            spans.push_back({run.text.substr(pos), style.With(Attr::Hidden)});
        }
    }
    return spans;
}

// Looks at the characters and not at the style, so text that is still hidden counts and keeps its
// place in the layout.
bool HasVisibleText(const std::vector<Span>& spans) {
    for (const Span& span : spans)
        if (span.text.find_first_not_of(" \t\n") != std::string::npos) return true;
    return false;
}

Style ImageStyle(const ui::Image& image, float groupAlpha) {
    return {AlphaAttrs(image.Alpha() * groupAlpha), ToTermColor(image.GetColor())};
}

std::string Bracketed(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '[';
    out += text;
    out += ']';
    return out;
}

bool IsColumn(const ui::Node& node) {
    auto* layout = EnabledComponent<ui::LayoutGroup>(node);
    return layout != nullptr && layout->GetAxis() == ui::LayoutGroup::Axis::Vertical;
}

// Every button of a layer, hidden ones included, in tree order; other panels' subtrees are
// theirs.
void CollectButtons(const ui::Node& node, const ui::Node* layerRoot, std::vector<const ui::Button*>& out) {
    // The layer's own root has a Panel as well and must not stop the walk. For the base layer
    // layerRoot is null, so every panel stops it.
    if (&node != layerRoot && node.GetComponent<ui::Panel>() != nullptr) return;
    // Inactive and disabled buttons are collected too, so a button that appears or disappears does
    // not shift the numbers of the others.
    if (auto* button = node.GetComponent<ui::Button>()) out.push_back(button);
    for (const ui::Node* child : node.Children()) CollectButtons(*child, layerRoot, out);
}

// The keys of a live layer's buttons: declared ones, else numbers by place.
std::map<const ui::Button*, std::u32string> AssignKeys(const std::vector<const ui::Button*>& buttons) {
    std::u32string declared;
    // All declared keys are gathered before any number is given out, so a button early in the tree
    // cannot take a key that a later one declares.
    for (const ui::Button* button : buttons) declared += button->Keys();
    std::map<const ui::Button*, std::u32string> keys;
    size_t next = 0;
    for (const ui::Button* button : buttons) {
        if (!button->Keys().empty()) {
            keys[button] = button->Keys();
            continue;
        }
        // Stays empty when ButtonKey has no more keys to give. The button is then left out of the
        // map and shown with a blank in place of its key.
        std::optional<char32_t> key;
        while ((key = ButtonKey(next)) && declared.find(*key) != std::u32string::npos) ++next;
        if (key) {
            keys[button] = std::u32string(1, *key);
            ++next;
        }
    }
    return keys;
}

// Walks the nodes of one layer. Items go to the list passed along, which may be a row, a column or
// a scroll area's children, while the title, the box marks and the button list go straight into
// the ViewLayer, which has to outlive the collector.
class Collector {
  public:
    Collector(const ui::Scene& scene, const ui::Node* layerRoot, bool live, ViewLayer& layer)
        : _scene(scene), _layerRoot(layerRoot), _live(live), _layer(layer) {
        // A layer that is not live needs no keys; ButtonItem shows a dot for its buttons.
        if (!live) return;
        std::vector<const ui::Button*> buttons;
        if (layerRoot != nullptr) {
            CollectButtons(*layerRoot, layerRoot, buttons);
        } else {
            for (const ui::Node* root : scene.Roots()) CollectButtons(*root, nullptr, buttons);
        }
        _keys = AssignKeys(buttons);
    }

    void Visit(const ui::Node& node, std::vector<ViewItem>& out) {
        if (!node.ActiveInHierarchy()) return;
        // A nested panel is skipped because BuildView gives a shown panel its own layer. The root
        // of this layer is let through.
        if (&node != _layerRoot && EnabledComponent<ui::Panel>(node) != nullptr) return;
        float alpha = ui::EffectiveGroupAlpha(node);
        // A group faded out this far drops its whole subtree, lines included, unlike a single
        // faded image, which keeps its line.
        if (alpha < kInvisible) return;

        // Motion marks what this node shows; a panel's own marks its box.
        const uint16_t savedAttrs = _attrs;
        // Saved and put back around the subtree, so marks add up from parent to child but do not
        // reach the siblings: a moving node inside a moving node is indented by 4, and the next
        // sibling by 0.
        const int savedIndent = _indent;
        ApplyMotion(node);
        VisitOwn(node, alpha, out);
        _attrs = savedAttrs;
        _indent = savedIndent;
    }

  private:
    void ApplyMotion(const ui::Node& node) {
        uint16_t attrs = 0;
        int offset = 0;
        switch (_scene.Tweens().MotionOf(node)) {
            case ui::Motion::Shake:
                attrs |= Attr::Reverse;
                break;
            case ui::Motion::Move:
                offset = kMoveOffset;
                break;
            case ui::Motion::Scale:
                attrs |= Attr::Bold;
                break;
            case ui::Motion::None:
                break;
        }
        if (node.LocalScale().x > kScaledUp) attrs |= Attr::Bold;
        // Motion of the panel itself goes to its box and not to _attrs, so its texts are not
        // marked one by one.
        if (&node == _layerRoot) {
            _layer.boxAttrs |= attrs;
            _layer.offset += offset;
            return;
        }
        _attrs |= attrs;
        _indent += offset;
    }

    // Picks one form for the node, and the order of the tests decides when several would fit:
    // button, scroll area, horizontal row, then plain content. The first three return early
    // because they have already taken in the children.
    void VisitOwn(const ui::Node& node, float alpha, std::vector<ViewItem>& out) {
        if (auto* button = EnabledComponent<ui::Button>(node)) {
            out.push_back(ButtonItem(node, *button, alpha));
            return;
        }
        if (auto* scroll = EnabledComponent<ui::ScrollRect>(node)) {
            ViewItem item = ViewItem::Scroll(*scroll);
            // With a content node that subtree alone is visited; without one the scroll node's
            // children stand in for it.
            if (const ui::Node* content = scroll->Content()) {
                Visit(*content, item.children);
            } else {
                VisitChildren(node, item.children);
            }
            out.push_back(std::move(item));
            return;
        }
        if (auto* layout = EnabledComponent<ui::LayoutGroup>(node);
            layout != nullptr && layout->GetAxis() == ui::LayoutGroup::Axis::Horizontal) {
            // A horizontal group becomes real columns when at least one active child is a vertical
            // group. Otherwise everything in it is joined into one line.
            if (HasColumns(node)) {
                out.push_back(ColumnsItem(node, alpha));
                return;
            }
            std::vector<ViewItem> row;
            AddOwnGraphics(node, alpha, row);
            VisitChildren(node, row);
            // Nothing to show means no item, so an empty row does not leave a blank line.
            if (row.empty()) return;
            out.push_back(Flatten(row));
            out.back().centred = layout->ChildAlignment() == ui::LayoutGroup::Alignment::Center;
            return;
        }
        AddOwnGraphics(node, alpha, out);
        VisitChildren(node, out);
    }

    static bool HasColumns(const ui::Node& row) {
        for (const ui::Node* child : row.Children())
            if (child->ActiveInHierarchy() && IsColumn(*child)) return true;
        return false;
    }

    // Each active child is a column; a child that is not a column still gets one.
    ViewItem ColumnsItem(const ui::Node& node, float alpha) {
        ViewItem item;
        item.kind = ViewItem::Kind::Columns;
        auto* marker = EnabledComponent<ui::ColumnRow>(node);
        item.minColumnWidth = marker != nullptr ? marker->MinColumnWidth() : ui::ColumnRow::kDefaultMinWidth;
        item.indent = _indent;
        std::vector<ViewItem> own;
        AddOwnGraphics(node, alpha, own);
        // Graphics on the row node itself form a column before those of the children.
        if (!own.empty()) item.columns.push_back(std::move(own));
        for (const ui::Node* child : node.Children()) {
            std::vector<ViewItem> column;
            Visit(*child, column);
            // Children that show nothing, such as inactive ones, get no column and so take no
            // width.
            if (!column.empty()) item.columns.push_back(std::move(column));
        }
        return item;
    }

    void VisitChildren(const ui::Node& node, std::vector<ViewItem>& out) {
        for (const ui::Node* child : node.Children()) Visit(*child, out);
    }

    // Puts the current indent and motion marks on a finished item. The marks are added to what the
    // spans already have, so a dim button that shakes is both dim and reversed.
    void Mark(ViewItem& item) const {
        item.indent = _indent;
        if (_attrs == 0) return;
        for (Span& span : item.spans) span.style.attrs |= _attrs;
        item.barStyle.attrs |= _attrs;
    }

    void AddOwnGraphics(const ui::Node& node, float alpha, std::vector<ViewItem>& out) const {
        if (auto* text = EnabledComponent<ui::Text>(node)) {
            std::vector<Span> spans = TextSpans(*text, alpha);
            // The first enabled PanelTitle with visible text becomes the layer's title and is not
            // listed among the items. Once the title is set, later ones are treated as ordinary
            // paragraphs.
            if (_layer.title.empty() && EnabledComponent<ui::PanelTitle>(node) != nullptr && HasVisibleText(spans)) {
                // The title is kept on one line, so its line breaks become blanks.
                for (Span& span : spans) std::replace(span.text.begin(), span.text.end(), '\n', ' ');
                _layer.title = std::move(spans);
                return;
            }
            if (HasVisibleText(spans)) {
                out.push_back(ViewItem::Paragraph(std::move(spans)));
                Mark(out.back());
            }
        }
        if (auto* image = EnabledComponent<ui::Image>(node)) {
            // A faded-out image keeps its line, so the layout does not jump while it fades.
            Style style = ImageStyle(*image, alpha);
            std::vector<Span> label;
            if (image->HasSprite()) label.push_back({Bracketed(image->Sprite()), style});
            // A filled image is always shown, as a bar with the sprite name as its label. An image
            // of another type without a sprite has nothing to print and adds no item.
            if (image->GetType() == ui::Image::Type::Filled) {
                out.push_back(ViewItem::Bar(std::move(label), image->FillAmount(), style));
                Mark(out.back());
            } else if (!label.empty()) {
                out.push_back(ViewItem::Paragraph(std::move(label)));
                Mark(out.back());
            }
        }
    }

    // Makes one line from a button: its key in brackets, then its label. In a live layer it also
    // records the button with its keys, in the order the buttons are visited, even when it cannot
    // be pressed.
    ViewItem ButtonItem(const ui::Node& node, ui::Button& button, float alpha) {
        std::string key = "·";
        if (_live) {
            auto found = _keys.find(&button);
            std::u32string keys = found != _keys.end() ? found->second : std::u32string();
            _layer.buttons.push_back({&button, keys});
            // A button can have several keys; the line shows the first and the layer keeps them
            // all.
            key = keys.empty() ? std::string(" ") : KeyName(keys.front());
        }
        bool pressable = button.Interactable() && alpha >= kFaint;
        Style keyStyle{static_cast<uint16_t>(pressable ? Attr::Bold : Attr::Dim)};
        std::string keyText = Bracketed(key);
        keyText += ' ';
        ViewItem item = ViewItem::Paragraph({{std::move(keyText), keyStyle}}, /*button=*/true);

        std::vector<Span> label;
        for (const ui::Text* text : node.GetComponentsInChildren<ui::Text>()) {
            if (!text->Enabled()) continue;
            // The alpha is taken from each text's own node, because a group between the button and
            // the text can fade the label on its own.
            std::vector<Span> spans = TextSpans(*text, ui::EffectiveGroupAlpha(text->GetNode()));
            if (!HasVisibleText(spans)) continue;
            if (!label.empty()) label.push_back({" ", {}});
            label.insert(label.end(), spans.begin(), spans.end());
        }
        // Without any visible text the button still needs a label: the first image's sprite in
        // brackets, else the node's name.
        if (label.empty()) {
            auto* image = node.GetComponentInChildren<ui::Image>();
            label.push_back({image != nullptr && image->HasSprite() ? Bracketed(image->Sprite()) : node.Name(), {}});
        }
        for (Span& span : label) {
            // Replaces colours and emphasis with plain dim, but carries Hidden over; otherwise
            // text not yet revealed would show on a disabled button.
            if (!pressable) span.style = {static_cast<uint16_t>((span.style.attrs & Attr::Hidden) | Attr::Dim)};
            item.spans.push_back(std::move(span));
        }
        Mark(item);
        return item;
    }

    // A row: its items side by side, two spaces apart.
    static ViewItem Flatten(std::vector<ViewItem>& row) {
        ViewItem line;
        // The line takes the indent of its first item; those of the others have no meaning in the
        // middle of a line.
        if (!row.empty()) line.indent = row.front().indent;
        for (ViewItem& item : row) {
            if (!line.spans.empty()) line.spans.push_back({"  ", {}});
            line.button = line.button || item.button;
            if (item.kind == ViewItem::Kind::Scroll) {
                // A scroll area cannot scroll inside a line, so its children are flattened in the
                // same way and their spans used.
                ViewItem inner = Flatten(item.children);
                item.spans = std::move(inner.spans);
            }
            if (item.kind == ViewItem::Kind::Columns) {
                // Columns inside a line: one after another.
                std::vector<ViewItem> all;
                for (auto& column : item.columns)
                    for (ViewItem& inner : column) all.push_back(std::move(inner));
                item.spans = Flatten(all).spans;
                // Flatten has moved the spans out of these items, but their button flags are still
                // there to be read.
                line.button =
                    line.button || std::any_of(all.begin(), all.end(), [](const ViewItem& i) { return i.button; });
            }
            for (Span& span : item.spans) {
                // A row is one line: its texts' own line breaks become spaces.
                std::replace(span.text.begin(), span.text.end(), '\n', ' ');
                line.spans.push_back(std::move(span));
            }
            if (item.kind == ViewItem::Kind::Bar) {
                // The blank stands between a bar's label and the bar, and is left out when there
                // is no label.
                if (!item.spans.empty()) line.spans.push_back({" ", {}});
                for (Span& span : BarSpans(item.fill, kInlineBarWidth, item.barStyle))
                    line.spans.push_back(std::move(span));
            }
        }
        return line;
    }

    const ui::Scene& _scene;
    const ui::Node* _layerRoot;
    bool _live;
    ViewLayer& _layer;
    std::map<const ui::Button*, std::u32string> _keys;
    uint16_t _attrs = 0;
    int _indent = 0;
};

}  // namespace

// Builds the bar as a full part, an empty part and the percentage. A fill of 0.25 at width 10
// gives 2.5, rounded to 3 full cells, then 7 empty ones and " 25%". The percentage comes from the
// fill itself, so the rounding of the cells does not affect it. The text adds up to 5 columns to
// width.
std::vector<Span> BarSpans(float fill, int width, Style style) {
    width = std::max(width, 1);
    int filled = static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * static_cast<float>(width)));
    std::string full, empty;
    for (int i = 0; i < filled; ++i) full += "█";
    for (int i = filled; i < width; ++i) empty += "░";
    std::vector<Span> spans;
    if (!full.empty()) spans.push_back({full, style});
    // The empty part is always dim and without colour, and keeps Hidden so that a faded-out bar
    // disappears as a whole.
    if (!empty.empty()) spans.push_back({empty, {static_cast<uint16_t>(Attr::Dim | (style.attrs & Attr::Hidden))}});
    // Appended, not joined with +: GCC 12 warns (-Wrestrict) on "literal" + std::string.
    std::string percent(1, ' ');
    percent += std::to_string(static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * 100)));
    percent += '%';
    // Of the bar's style the number keeps just Dim and Hidden, so it is printed in the terminal's
    // own colour.
    spans.push_back({percent, {static_cast<uint16_t>(style.attrs & (Attr::Dim | Attr::Hidden))}});
    return spans;
}

std::string KeyName(char32_t key) {
    if (key == ui::Button::kEnterKey) return "Enter";
    std::string name;
    AppendUtf8(name, key);
    return name;
}

// Puts the base layer first and the shown panels after it, in the order ShownPanels gives them.
View BuildView(const ui::Scene& scene) {
    View view;
    std::vector<ui::Panel*> panels = ui::ShownPanels(scene);

    ViewLayer base;
    // Live just when no panel is shown; otherwise the last panel takes the keys.
    Collector screen(scene, nullptr, panels.empty(), base);
    for (const ui::Node* root : scene.Roots()) screen.Visit(*root, base.items);
    // An empty base layer is left out, while a shown panel gets its layer even with no items. The
    // move comes after the walk, since the collector writes into base until then.
    if (!base.items.empty()) view.layers.push_back(std::move(base));

    for (size_t i = 0; i < panels.size(); ++i) {
        ui::Node& node = panels[i]->GetNode();
        ViewLayer layer;
        layer.node = &node;
        Collector collector(scene, &node, i + 1 == panels.size(), layer);
        collector.Visit(node, layer.items);
        view.layers.push_back(std::move(layer));
    }
    return view;
}

}  // namespace qel::platform::term
