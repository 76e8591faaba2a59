/*
 * Writes the active nodes of a scene or subtree as indented lines. Both DumpTree forms walk the
 * tree and leave each line to DumpNode, where the enabled components append their own part, using
 * AppendFixed and AppendQuoted for stable output.
 */
#include "platform/ui/tree_dump.h"

#include <charconv>
#include <cmath>

#include "platform/ui/node.h"
#include "platform/ui/scene.h"

namespace qel::platform::ui {

namespace {

void DumpNode(std::string& out, const Node& node, int depth) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += node.Name();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& component = node.ComponentAt(i);
        if (component.Enabled()) component.Describe(out);
    }
    out += '\n';
}

}  // namespace

void AppendFixed(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    // Rounds halves away from zero before formatting: 0.125 becomes 12.5, then 13, and prints as
    // 0.13, where to_chars alone would give 0.12.
    double rounded = std::round(static_cast<double>(value) * 100) / 100;
    if (rounded == 0) rounded = 0;  // no "-0.00"
    // Large enough for any float: the greatest has 39 digits before the point.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 2);
    if (error == std::errc()) out.append(buffer, end);
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '\\':
                // The backslash is escaped too, so a real line feed and a typed \n stay distinct.
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // Other bytes pass unchanged, which keeps UTF-8 sequences whole.
                out += c;
        }
    }
    out += '"';
}

std::string DumpTree(const Scene& scene) {
    std::string out;
    scene.WalkActive([&](const Node& node, int depth) {
        DumpNode(out, node, depth);
        return true;
    });
    return out;
}

std::string DumpTree(const Node& root) {
    std::string out;
    // A lambda cannot name itself, so it receives itself as a parameter.
    auto walk = [&](auto& self, const Node& node, int depth) -> void {
        // An inactive node ends the walk for its whole subtree; an inactive root gives an empty
        // string.
        if (!node.ActiveInHierarchy()) return;
        DumpNode(out, node, depth);
        for (const Node* child : node.Children()) self(self, *child, depth + 1);
    };
    walk(walk, root, 0);
    return out;
}

}  // namespace qel::platform::ui
