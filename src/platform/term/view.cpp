#include "platform/term/view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/utf16.h"
#include "platform/term/key_map.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/panel.h"
#include "platform/ui/scene.h"
#include "platform/ui/text.h"

namespace qel::platform::term {
namespace {

// Below this a graphic counts as gone, below kFaint as faint.
constexpr float kInvisible = 0.05f;
constexpr float kFaint = 0.6f;
constexpr int kInlineBarWidth = 10;

uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// Near white and near black are the terminal's own foreground: a game's white text on a
// dark picture reads best that way on a dark and on a light terminal.
TermColor ToTermColor(const ui::Color& color) {
    float high = std::max({color.r, color.g, color.b});
    float low = std::min({color.r, color.g, color.b});
    if (low > 0.9f || high < 0.12f) return kDefaultColor;
    return Rgb(Channel(color.r), Channel(color.g), Channel(color.b));
}

// The attributes that show how opaque something is.
uint16_t AlphaAttrs(float alpha) {
    if (alpha < kInvisible) return Attr::Hidden;
    if (alpha < kFaint) return Attr::Dim;
    return 0;
}

// The first enabled component of type T (the tree's own lookup also returns disabled ones).
template <class T>
T* EnabledComponent(const ui::Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* component = dynamic_cast<T*>(&node.ComponentAt(i)); component != nullptr && component->Enabled())
            return component;
    return nullptr;
}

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
            size_t pos = 0;
            for (size_t i = run.firstCharacter; i < visible; ++i) NextCodePoint(run.text, pos);
            spans.push_back({run.text.substr(0, pos), style});
            spans.push_back({run.text.substr(pos), style.With(Attr::Hidden)});
        }
    }
    return spans;
}

bool HasVisibleText(const std::vector<Span>& spans) {
    for (const Span& span : spans)
        if (span.text.find_first_not_of(" \t\n") != std::string::npos) return true;
    return false;
}

Style ImageStyle(const ui::Image& image, float groupAlpha) {
    return {AlphaAttrs(image.Alpha() * groupAlpha), ToTermColor(image.GetColor())};
}

class Collector {
  public:
    Collector(const ui::Node* layerRoot, bool live, ViewLayer& layer)
        : _layerRoot(layerRoot), _live(live), _layer(layer) {}

    void Visit(const ui::Node& node, std::vector<ViewItem>& out) {
        if (!node.ActiveInHierarchy()) return;
        if (&node != _layerRoot && EnabledComponent<ui::Panel>(node) != nullptr) return;
        float alpha = ui::EffectiveGroupAlpha(node);
        if (alpha < kInvisible) return;

        if (auto* button = EnabledComponent<ui::Button>(node)) {
            out.push_back(ButtonItem(node, *button, alpha));
            return;
        }
        if (auto* scroll = EnabledComponent<ui::ScrollRect>(node)) {
            ViewItem item = ViewItem::Scroll(*scroll);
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
            std::vector<ViewItem> row;
            AddOwnGraphics(node, alpha, row);
            VisitChildren(node, row);
            if (!row.empty()) out.push_back(Flatten(row));
            return;
        }
        AddOwnGraphics(node, alpha, out);
        VisitChildren(node, out);
    }

  private:
    void VisitChildren(const ui::Node& node, std::vector<ViewItem>& out) {
        for (const ui::Node* child : node.Children()) Visit(*child, out);
    }

    static void AddOwnGraphics(const ui::Node& node, float alpha, std::vector<ViewItem>& out) {
        if (auto* text = EnabledComponent<ui::Text>(node)) {
            std::vector<Span> spans = TextSpans(*text, alpha);
            if (HasVisibleText(spans)) out.push_back(ViewItem::Paragraph(std::move(spans)));
        }
        if (auto* image = EnabledComponent<ui::Image>(node)) {
            // A faded-out image keeps its line, so the layout does not jump while it fades.
            Style style = ImageStyle(*image, alpha);
            std::vector<Span> label;
            if (image->HasSprite()) label.push_back({"[" + image->Sprite() + "]", style});
            if (image->GetType() == ui::Image::Type::Filled) {
                out.push_back(ViewItem::Bar(std::move(label), image->FillAmount(), style));
            } else if (!label.empty()) {
                out.push_back(ViewItem::Paragraph(std::move(label)));
            }
        }
    }

    ViewItem ButtonItem(const ui::Node& node, ui::Button& button, float alpha) {
        size_t index = _layer.buttons.size();
        std::string key = "·";
        if (_live) {
            _layer.buttons.emplace_back(&button);
            if (auto found = ButtonKey(index)) {
                key.clear();
                AppendUtf8(key, *found);
            } else {
                key = " ";
            }
        }
        bool pressable = button.Interactable() && alpha >= kFaint;
        Style keyStyle{static_cast<uint16_t>(pressable ? Attr::Bold : Attr::Dim)};
        ViewItem item = ViewItem::Paragraph({{"[" + key + "] ", keyStyle}}, /*button=*/true);

        std::vector<Span> label;
        for (const ui::Text* text : node.GetComponentsInChildren<ui::Text>()) {
            if (!text->Enabled()) continue;
            std::vector<Span> spans = TextSpans(*text, ui::EffectiveGroupAlpha(text->GetNode()));
            if (!HasVisibleText(spans)) continue;
            if (!label.empty()) label.push_back({" ", {}});
            label.insert(label.end(), spans.begin(), spans.end());
        }
        if (label.empty()) {
            auto* image = node.GetComponentInChildren<ui::Image>();
            label.push_back({image != nullptr && image->HasSprite() ? "[" + image->Sprite() + "]" : node.Name(), {}});
        }
        for (Span& span : label) {
            if (!pressable) span.style = {static_cast<uint16_t>((span.style.attrs & Attr::Hidden) | Attr::Dim)};
            item.spans.push_back(std::move(span));
        }
        return item;
    }

    // A row: its items side by side, two spaces apart.
    static ViewItem Flatten(std::vector<ViewItem>& row) {
        ViewItem line;
        for (ViewItem& item : row) {
            if (!line.spans.empty()) line.spans.push_back({"  ", {}});
            line.button = line.button || item.button;
            if (item.kind == ViewItem::Kind::Scroll) {
                ViewItem inner = Flatten(item.children);
                item.spans = std::move(inner.spans);
            }
            for (Span& span : item.spans) {
                // A row is one line: its texts' own line breaks become spaces.
                std::replace(span.text.begin(), span.text.end(), '\n', ' ');
                line.spans.push_back(std::move(span));
            }
            if (item.kind == ViewItem::Kind::Bar) {
                if (!item.spans.empty()) line.spans.push_back({" ", {}});
                for (Span& span : BarSpans(item.fill, kInlineBarWidth, item.barStyle))
                    line.spans.push_back(std::move(span));
            }
        }
        return line;
    }

    const ui::Node* _layerRoot;
    bool _live;
    ViewLayer& _layer;
};

}  // namespace

std::vector<Span> BarSpans(float fill, int width, Style style) {
    width = std::max(width, 1);
    int filled = static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * static_cast<float>(width)));
    std::string full, empty;
    for (int i = 0; i < filled; ++i) full += "█";
    for (int i = filled; i < width; ++i) empty += "░";
    std::vector<Span> spans;
    if (!full.empty()) spans.push_back({full, style});
    if (!empty.empty()) spans.push_back({empty, {static_cast<uint16_t>(Attr::Dim | (style.attrs & Attr::Hidden))}});
    std::string percent = " " + std::to_string(static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * 100))) + "%";
    spans.push_back({percent, {static_cast<uint16_t>(style.attrs & (Attr::Dim | Attr::Hidden))}});
    return spans;
}

View BuildView(const ui::Scene& scene) {
    View view;
    std::vector<ui::Panel*> panels = ui::ShownPanels(scene);

    ViewLayer base;
    Collector screen(nullptr, panels.empty(), base);
    for (const ui::Node* root : scene.Roots()) screen.Visit(*root, base.items);
    if (!base.items.empty()) view.layers.push_back(std::move(base));

    for (size_t i = 0; i < panels.size(); ++i) {
        ui::Node& node = panels[i]->GetNode();
        ViewLayer layer;
        layer.node = &node;
        Collector collector(&node, i + 1 == panels.size(), layer);
        collector.Visit(node, layer.items);
        view.layers.push_back(std::move(layer));
    }
    return view;
}

}  // namespace qel::platform::term
