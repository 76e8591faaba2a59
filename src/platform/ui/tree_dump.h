#pragma once

// The visible tree as plain text, one line per node active in the hierarchy, in draw order,
// indented two spaces per level: the node's name, then what its enabled components show
// (Component::Describe). Stable: the same tree gives the same text, so tests compare it.
//
//   Screen
//     Panel panel alpha=0.50
//       Title text="안녕하세요"
//       Ok button text=...
//       Bar image=bar fill=0.25

#include <string>

namespace qel::platform::ui {

class Node;
class Scene;

std::string DumpTree(const Scene& scene);
std::string DumpTree(const Node& root);

// A float as the dump writes it: two decimals, "." whatever the locale.
void AppendFixed(std::string& out, float value);
// A text in double quotes with \, ", line feed and tab escaped.
void AppendQuoted(std::string& out, std::string_view text);

}  // namespace qel::platform::ui
