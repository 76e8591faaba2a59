/*
 * Paints the view of a UI tree as boxes of text on a cell screen and interprets keys against what
 * was painted. For each layer the items are wrapped into blocks of lines, a box is placed, the
 * blocks are fitted to its height and the lines are written with the scroll offset applied; the
 * status row and an open overlay come last. Render leaves the live layer's buttons and scroll
 * targets in _buttons and _scrolls, which HandleKey reads. Nested content works by recursion:
 * LayoutItems, AppendItemLines and AppendColumns call one another.
 */
#include "platform/term/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_sink.h"
#include "platform/term/char_width.h"
#include "platform/ui/input.h"
#include "platform/ui/scene.h"

namespace qel::platform::term {
namespace {

constexpr int kMinWidth = 20;
constexpr int kMinHeight = 5;
constexpr int kMaxPopupWidth = 76;
constexpr int kMinPopupWidth = 30;
constexpr int kMaxBarWidth = 40;
// Paragraphs are measured unwrapped at this width.
constexpr int kUnbounded = 1 << 20;
// " │ " between columns set side by side.
constexpr int kColumnGap = 3;

// A line marked gap is an empty spacer that Fit may throw away when rows run short; lines with
// content are never marked.
struct LaidLine {
    StyledLine text;
    bool gap = false;
};

// Either a run of plain items, with scroll null, or the whole content of one scroll view. scroll
// points into the item list that was laid out, so that list must outlive the block. height stays 0
// until Fit sets it.
struct Block {
    std::vector<LaidLine> lines;
    const ViewItem* scroll = nullptr;
    int height = 0;
};

// A line of 30 with a label of 10 leaves a bar of 14; a line of 72 would leave 56 and is held to
// 40.
int BarWidth(int width, int labelWidth) {
    return std::clamp(width - labelWidth - 6, 4, kMaxBarWidth);
}

// Declared ahead because AppendColumns lays out the items of each column with it, while it reaches
// AppendColumns through AppendItemLines.
std::vector<Block> LayoutItems(const std::vector<ViewItem>& items, int width);

// The lines of blocks, scroll views included whole.
std::vector<LaidLine> Lines(std::vector<Block> blocks) {
    std::vector<LaidLine> lines;
    for (Block& block : blocks)
        for (LaidLine& line : block.lines) lines.push_back(std::move(line));
    return lines;
}

// A line already as wide as asked, or wider, is left as it is.
void PadTo(StyledLine& line, int width) {
    int missing = width - LineWidth(line);
    if (missing > 0) line.push_back({std::string(static_cast<size_t>(missing), ' '), {}});
}

// The columns side by side when each gets its minimum width, else one below another.
void AppendColumns(const ViewItem& item, int width, std::vector<LaidLine>& out) {
    const int count = static_cast<int>(item.columns.size());
    if (count == 0) return;
    const int separators = kColumnGap * (count - 1);
    // Division rounds down, so cells that cannot be shared out stay unused: width 70 with two
    // columns gives (70 - 3) / 2 = 33 each and one spare.
    const int columnWidth = (width - separators) / count;
    // The lower bound of 1 sends columns below one another when the separators alone use up the
    // width, even if the item asks for no minimum. A single column also goes this way and gets the
    // full width.
    if (count == 1 || columnWidth < std::max(item.minColumnWidth, 1)) {
        for (size_t i = 0; i < item.columns.size(); ++i) {
            if (i > 0) out.push_back({{}, true});
            for (LaidLine& line : Lines(LayoutItems(item.columns[i], width))) out.push_back(std::move(line));
        }
        return;
    }
    std::vector<std::vector<LaidLine>> columns;
    size_t rows = 0;
    for (const auto& column : item.columns) {
        columns.push_back(Lines(LayoutItems(column, columnWidth)));
        rows = std::max(rows, columns.back().size());
    }
    for (size_t row = 0; row < rows; ++row) {
        StyledLine line;
        for (int c = 0; c < count; ++c) {
            if (c > 0) line.push_back({" │ ", {Attr::Dim}});
            const auto& column = columns[static_cast<size_t>(c)];
            // A column that has run out of lines still yields an empty cell, padded below so that
            // the separators stay in line down to the longest column. The last column needs no
            // padding.
            StyledLine cell = row < column.size() ? column[row].text : StyledLine{};
            if (c + 1 < count) PadTo(cell, columnWidth);
            for (Span& span : cell) line.push_back(std::move(span));
        }
        out.push_back({std::move(line)});
    }
}

void AppendItemLines(const ViewItem& item, int width, std::vector<LaidLine>& out) {
    // An indented item is laid out as a copy without indent in the narrower width, then each line
    // with content is shifted right. Clearing indent on the copy ends the recursion. Where the
    // indent would leave fewer than two cells, it is ignored and the item uses the full width.
    if (item.indent > 0 && width > item.indent + 1) {
        std::vector<LaidLine> inner;
        ViewItem plain = item;
        plain.indent = 0;
        AppendItemLines(plain, width - item.indent, inner);
        for (LaidLine& line : inner) {
            if (!line.gap)
                line.text.insert(line.text.begin(), Span{std::string(static_cast<size_t>(item.indent), ' '), {}});
            out.push_back(std::move(line));
        }
        return;
    }
    if (item.kind == ViewItem::Kind::Columns) {
        AppendColumns(item, width, out);
        return;
    }
    if (item.kind == ViewItem::Kind::Bar) {
        StyledLine line(item.spans.begin(), item.spans.end());
        int labelWidth = LineWidth(line);
        // This is the case in which BarWidth would fall below its minimum of 4. With width 20 and
        // a label of 12, 22 > 20, so the label gets a line of its own and the bar line below it is
        // measured without a label, giving 14.
        if (labelWidth > 0 && labelWidth + 1 + 4 + 5 > width) {
            out.push_back({line});
            line.clear();
            labelWidth = 0;
        }
        if (!line.empty()) line.push_back({" ", {}});
        for (Span& span : BarSpans(item.fill, BarWidth(width, labelWidth), item.barStyle))
            line.push_back(std::move(span));
        out.push_back({std::move(line)});
        return;
    }
    for (StyledLine& line : Wrap(item.spans, width)) {
        // With 7 cells left over, 3 go to the left and the rest stays on the right. A single spare
        // cell is skipped because half of it rounds to no indent at all.
        if (int room = width - LineWidth(line); item.centred && room > 1)
            line.insert(line.begin(), Span{std::string(static_cast<size_t>(room / 2), ' '), {}});
        out.push_back({std::move(line)});
    }
}

// The items in blocks of lines: runs of plain items, and one block per scroll view.
std::vector<Block> LayoutItems(const std::vector<ViewItem>& items, int width) {
    std::vector<Block> blocks(1);
    const ViewItem* previous = nullptr;
    for (const ViewItem& item : items) {
        if (item.kind == ViewItem::Kind::Scroll) {
            Block scroll;
            scroll.scroll = &item;
            // Scroll content is flattened: a scroll view nested in this one loses its own window
            // and shows all its lines, and gaps are left out.
            for (Block& inner : LayoutItems(item.children, width))
                for (LaidLine& line : inner.lines)
                    if (!line.gap) scroll.lines.push_back(std::move(line));
            blocks.push_back(std::move(scroll));
            blocks.emplace_back();
            // Forgetting the previous item means no gap is put directly after a scroll view.
            previous = nullptr;
            continue;
        }
        // Neighbours whose button values differ are set apart by a gap; equal neighbours, such as
        // two texts in a row, stay together.
        if (previous != nullptr && previous->button != item.button) blocks.back().lines.push_back({{}, true});
        AppendItemLines(item, width, blocks.back().lines);
        previous = &item;
    }
    return blocks;
}

// The width an item would like before any limit, its indent included. Columns add up with their
// separators, so two that want 20 and 30 cells give 20 + 3 + 30 = 53; a row without columns gives
// 0.
int NaturalWidth(const ViewItem& item) {
    int width = 0;
    switch (item.kind) {
        case ViewItem::Kind::Paragraph:
            for (const StyledLine& line : Wrap(item.spans, kUnbounded)) width = std::max(width, LineWidth(line));
            break;
        case ViewItem::Kind::Bar:
            width = LineWidth(StyledLine(item.spans.begin(), item.spans.end())) + 26;
            break;
        case ViewItem::Kind::Scroll:
            for (const ViewItem& child : item.children) width = std::max(width, NaturalWidth(child));
            break;
        case ViewItem::Kind::Columns:
            // Wide enough to set the columns side by side, when the screen allows.
            for (const auto& column : item.columns) {
                int columnWidth = item.minColumnWidth;
                for (const ViewItem& child : column) columnWidth = std::max(columnWidth, NaturalWidth(child));
                width += columnWidth + kColumnGap;
            }
            width = std::max(width - kColumnGap, 0);
            break;
    }
    return width + item.indent;
}

int NaturalWidth(const std::vector<ViewItem>& items) {
    int width = 0;
    for (const ViewItem& item : items) width = std::max(width, NaturalWidth(item));
    return width;
}

// Scroll views are searched too, because their children are laid out at the full width of the
// popup.
bool HasColumns(const std::vector<ViewItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const ViewItem& item) {
        return item.kind == ViewItem::Kind::Columns ||
               (item.kind == ViewItem::Kind::Scroll && HasColumns(item.children));
    });
}

int CountLines(const std::vector<Block>& blocks, bool withGaps) {
    int count = 0;
    for (const Block& block : blocks)
        for (const LaidLine& line : block.lines) count += (withGaps || !line.gap) ? 1 : 0;
    return count;
}

// Decides how many rows each block gets in `rows`: gaps go first, then scroll views shrink.
void Fit(std::vector<Block>& blocks, int rows) {
    if (CountLines(blocks, true) > rows) {
        for (Block& block : blocks) std::erase_if(block.lines, [](const LaidLine& line) { return line.gap; });
    }
    int fixed = 0;
    int scrolls = 0;
    for (Block& block : blocks) {
        block.height = static_cast<int>(block.lines.size());
        if (block.scroll != nullptr) {
            ++scrolls;
        } else {
            fixed += block.height;
        }
    }
    if (scrolls == 0 || CountLines(blocks, true) <= rows) return;
    // At least one row, also when the fixed lines alone take everything and the difference is
    // negative.
    int share = std::max(1, (rows - fixed) / scrolls);
    for (Block& block : blocks)
        if (block.scroll != nullptr) block.height = std::min(block.height, share);
}

int ScrollOffset(const ui::ScrollRect& scroll, int maxOffset) {
    if (maxOffset <= 0) return 0;
    float position = std::clamp(scroll.VerticalNormalizedPosition(), 0.0f, 1.0f);
    return std::clamp(static_cast<int>(std::lround((1 - position) * static_cast<float>(maxOffset))), 0, maxOffset);
}

struct Popup {
    CellRect box;
    std::vector<Block> blocks;
};

Popup PlacePopup(const std::vector<ViewItem>& items, CellRect area, int offset = 0, int titleWidth = 0) {
    // Rows of columns may take the room of a wide terminal; text stays at a readable width.
    int roomy = area.width >= 44 ? area.width - 4 : area.width - 2;
    int maxWidth = HasColumns(items) ? roomy : std::min(roomy, kMaxPopupWidth);
    // A title needs "┌ " and " ─┐" around it.
    int width =
        std::clamp(std::max(NaturalWidth(items) + 4, titleWidth + 6), std::min(kMinPopupWidth, maxWidth), maxWidth);
    Popup popup;
    popup.blocks = LayoutItems(items, width - 4);
    // Scroll content is counted whole here, so a long one makes the box as tall as the area and
    // Fit then shrinks the view. The bounds need an area of at least 3 rows, which the minimum
    // size checked in Render provides.
    int height = std::clamp(CountLines(popup.blocks, true) + 2, 3, area.height);
    // An offset to the right stops where the box meets the area's right edge.
    int x = std::min(area.x + (area.width - width) / 2 + offset, area.Right() - width);
    popup.box = {x, area.y + (area.height - height) / 2, width, height};
    return popup;
}

// The fill comes first so that the dimmed layers beneath do not show through the box.
void PaintBox(Screen& screen, CellRect box, uint16_t attrs = 0) {
    screen.Fill(box, U' ', {});
    screen.Box(box, {attrs});
}

}  // namespace

Renderer::Renderer(Options options) : _options(std::move(options)) {}

void Renderer::Render(const ui::Scene& scene, Screen& screen) {
    screen.Clear();
    View view = BuildView(scene);
    // Only the last layer takes button keys; without layers the list is emptied, so no key of an
    // earlier frame stays in force.
    _buttons = view.layers.empty() ? std::vector<KeyedButton>{} : view.layers.back().buttons;
    _scrolls.clear();
    if (screen.Width() < kMinWidth || screen.Height() < kMinHeight) {
        std::string message = "Terminal too small: needs " + std::to_string(kMinWidth) + "x" +
                              std::to_string(kMinHeight) + ", has " + std::to_string(screen.Width()) + "x" +
                              std::to_string(screen.Height());
        // Wrapped, so a narrow terminal still shows the whole of it.
        int y = 0;
        for (const StyledLine& line : Wrap({{message, {}}}, screen.Width()))
            if (y < screen.Height()) PutLine(screen, 0, y++, line, screen.Width());
        return;
    }

    CellRect area{0, 0, screen.Width(), screen.Height() - 1};
    for (size_t i = 0; i < view.layers.size(); ++i) {
        const ViewLayer& layer = view.layers[i];
        bool live = i + 1 == view.layers.size();
        // Runs once, after the layers beneath are painted and before the live one, so everything
        // but the live box is dimmed.
        if (live && i > 0) screen.AddAttrs(area, Attr::Dim, /*dropColors=*/true);

        Popup placed;
        if (i == 0) {
            placed.box = area;
            placed.blocks = LayoutItems(layer.items, area.width - 4);
        } else {
            placed = PlacePopup(layer.items, area, layer.offset, LineWidth(layer.title));
        }
        const CellRect& box = placed.box;
        // The bottom layer's box is the cleared screen already.
        if (i == 0) {
            screen.Box(box, {layer.boxAttrs});
        } else {
            PaintBox(screen, box, layer.boxAttrs);
        }
        if (!layer.title.empty()) {
            // "┌ 제목 ───┐": the title in the top edge, cut before the corner.
            int x = box.x + 1;
            // For a box 20 wide at column 0 the title runs from column 2 to 17 at most, the
            // closing blank takes column 18 at the latest, and the corner at 19 survives.
            x += screen.PutChar(x, box.y, U' ', {layer.boxAttrs}, box.Right() - 2);
            for (const Span& span : layer.title) x += screen.Put(x, box.y, span.text, span.style, box.Right() - 2);
            screen.PutChar(x, box.y, U' ', {layer.boxAttrs}, box.Right() - 1);
        }
        CellRect content{box.x + 2, box.y + 1, box.width - 4, box.height - 2};
        Fit(placed.blocks, content.height);

        int y = content.y;
        bool cut = false;
        for (const Block& block : placed.blocks) {
            int total = static_cast<int>(block.lines.size());
            int rows = std::min(block.height, content.Bottom() - y);
            // Only plain blocks count as cut. A shortened scroll view has arrows of its own beside
            // its window.
            if (rows < total) cut = cut || block.scroll == nullptr;
            int offset = 0;
            if (block.scroll != nullptr && block.scroll->scroll) {
                const ui::ScrollRect& scroll = *block.scroll->scroll;
                int maxOffset = std::max(total - block.height, 0);
                offset = ScrollOffset(scroll, maxOffset);
                // Scroll views of dimmed layers are still drawn at their position but are not
                // recorded, so the keys cannot move them.
                if (live) _scrolls.push_back({block.scroll->scroll, block.height, maxOffset});
                if (offset > 0 && rows > 0) screen.PutChar(box.Right() - 1, y, U'▲', {});
                if (offset < maxOffset && rows > 0) screen.PutChar(box.Right() - 1, y + rows - 1, U'▼', {});
            }
            for (int row = 0; row < rows && offset + row < total; ++row)
                PutLine(screen, content.x, y + row, block.lines[offset + row].text, content.Right());
            // rows is negative once the content area is used up; y must not move back up then.
            y += std::max(rows, 0);
        }
        if (cut) screen.PutChar(box.Right() - 3, box.Bottom() - 1, U'▼', {});
    }
    PaintStatus(screen);
    // Painted last, over all layers. The area it dims ends above the status row.
    PaintOverlay(screen);
}

void Renderer::PaintStatus(Screen& screen) const {
    int y = screen.Height() - 1;
    Style bar{Attr::Reverse};
    screen.Fill({0, y, screen.Width(), 1}, U' ', bar);

    std::string music = "—";
    // The first entry from the music source wins; without one the dash stays.
    for (const AudioSink::Sounding& sounding : AudioSink::Current().NowPlaying()) {
        if (sounding.source == _options.musicSource) {
            music = sounding.clip;
            break;
        }
    }
    int left = 1 + screen.Put(1, y, "♪ " + music, bar);

    if (!_notice.empty()) {
        // Set against the right margin when it fits, else it starts two cells after the music and
        // is cut at the margin. On a width of 80 with left at 15, a notice of 20 cells starts at
        // 59.
        int x = std::max(left + 2, screen.Width() - 1 - TextWidth(_notice));
        screen.Put(x, y, _notice, bar.With(Attr::Bold), screen.Width() - 1);
        // The notice takes the place of the hints until the next key clears it.
        return;
    }
    // The hints that fit whole, the most needed first.
    std::string hints;
    for (const char* hint : {"? keys", "q quit", "Esc back", "Space tap", "↑↓ scroll"}) {
        std::string longer = hints.empty() ? hint : hints + "  " + hint;
        // The first hint that does not fit ends the list, even if a later one is shorter. With
        // left at 10 and a width of 40, three hints need 12 + 24 = 36 of 39 cells, and a fourth
        // would need 47.
        if (left + 2 + TextWidth(longer) > screen.Width() - 1) break;
        hints = std::move(longer);
    }
    screen.Put(screen.Width() - 1 - TextWidth(hints), y, hints, bar);
}

// The popup is laid out anew in each Render from _overlay alone, without Fit: lines that would
// reach the lower border are dropped.
void Renderer::PaintOverlay(Screen& screen) const {
    if (_overlay == Overlay::None) return;
    std::vector<ViewItem> items;
    if (_overlay == Overlay::Help) {
        items.push_back(ViewItem::Paragraph({{"Keys", {Attr::Bold}}}));
        for (const char* line :
             {"1-9, a-z      press the button with that key", "Esc           back", "Space, Enter  tap",
              "↑ ↓ PgUp PgDn scroll", "?             this help", "q             quit"})
            items.push_back(ViewItem::Paragraph({{line, {}}}));
        items.push_back(ViewItem::Paragraph({{"Any key closes this help.", {Attr::Dim}}}));
    } else {
        items.push_back(ViewItem::Paragraph({{"Quit?", {Attr::Bold}}}));
        items.push_back(ViewItem::Paragraph({{"y: quit   any other key: go on", {}}}));
    }
    CellRect area{0, 0, screen.Width(), screen.Height() - 1};
    screen.AddAttrs(area, Attr::Dim, /*dropColors=*/true);
    Popup popup = PlacePopup(items, area);
    PaintBox(screen, popup.box);
    int y = popup.box.y + 1;
    for (const Block& block : popup.blocks)
        for (const LaidLine& line : block.lines)
            if (y < popup.box.Bottom() - 1) PutLine(screen, popup.box.x + 2, y++, line.text, popup.box.Right() - 2);
}

void Renderer::HandleKey(const Key& key, ui::Scene& scene) {
    // Cleared before anything else, so a refusal lasts for exactly one key.
    _notice.clear();
    if (_overlay == Overlay::Help) {
        _overlay = Overlay::None;
        return;
    }
    if (_overlay == Overlay::ConfirmQuit) {
        _quit = key.code == KeyCode::Char && (key.ch == U'y' || key.ch == U'Y');
        _overlay = Overlay::None;
        return;
    }
    // Buttons are asked before MapKey, so an Enter that a live button declares presses it instead
    // of becoming a tap.
    if (ui::Button* button = ButtonOf(key)) {
        ui::ClickCheck check = ui::RouteClick(*button);
        if (!check.Clickable()) _notice = check.reason;
        return;
    }
    Action action = MapKey(key);
    switch (action.command) {
        // MapKey knows the fixed numbering only, whereas _buttons holds the keys in use, so a
        // button command that gets this far matched nothing.
        case Command::Button:
            // A key no button of the live layer has.
            return;
        case Command::Back:
            ui::RouteBack(scene);
            return;
        case Command::Tap:
            ui::RouteTap(scene);
            return;
        case Command::ScrollUp:
            Scroll(-1, false);
            return;
        case Command::ScrollDown:
            Scroll(1, false);
            return;
        case Command::PageUp:
            Scroll(-1, true);
            return;
        case Command::PageDown:
            Scroll(1, true);
            return;
        case Command::Help:
            _overlay = Overlay::Help;
            return;
        case Command::Quit:
            _overlay = Overlay::ConfirmQuit;
            return;
        case Command::Resize:
        case Command::None:
            return;
    }
}

// Enter arrives as a key code, a line feed or a carriage return, and all three are looked up as
// kEnterKey. The first entry holding the character decides. A null result lets HandleKey go on to
// MapKey.
ui::Button* Renderer::ButtonOf(const Key& key) const {
    char32_t c = 0;
    if (key.code == KeyCode::Enter || (key.code == KeyCode::Char && (key.ch == U'\n' || key.ch == U'\r'))) {
        c = ui::Button::kEnterKey;
    } else if (key.code == KeyCode::Char) {
        // The presenter's own keys stay its own.
        if (key.ch == U'q' || key.ch == U'Q' || key.ch == U'?' || key.ch == U' ') return nullptr;
        c = key.ch;
    } else {
        return nullptr;
    }
    for (const KeyedButton& keyed : _buttons)
        if (keyed.keys.find(c) != std::u32string::npos) return keyed.button.Get();
    return nullptr;
}

// Moves the first recorded view that still exists and has lines out of sight; later ones are not
// touched.
void Renderer::Scroll(int lines, bool page) {
    for (const ScrollTarget& target : _scrolls) {
        ui::ScrollRect* scroll = target.scroll.Get();
        if (scroll == nullptr || target.maxOffset <= 0) continue;
        // A page keeps one line of the old window in view: a window of 12 rows moves by 11.
        int step = page ? std::max(target.view - 1, 1) : 1;
        // The current line is computed from the view's present position rather than remembered, so
        // a move made elsewhere since the last key is respected.
        int offset = std::clamp(ScrollOffset(*scroll, target.maxOffset) + lines * step, 0, target.maxOffset);
        scroll->SetVerticalNormalizedPosition(1 - static_cast<float>(offset) / static_cast<float>(target.maxOffset));
        return;
    }
}

}  // namespace qel::platform::term
