/*
 * Lets a test press keys and read the screen as text with no terminal open, and compares such text
 * with a stored file. Rendering happens on request: ScreenText and Press both render the scene
 * into the same screen buffer, and a key goes through the frame loop to the renderer.
 */
#include "platform/term/terminal_driver.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/term/char_width.h"

namespace qel::platform::term {

namespace {

std::vector<std::string> SplitRows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}

}  // namespace

TerminalDriver::TerminalDriver(int width, int height) : _screen(width, height) {
    // Opening a Terminal would set the locale, but a test may draw without one, so it is done
    // here.
    EnsureUtf8Locale();
}

TerminalDriver::TerminalDriver(FrameLoop& loop, ui::Scene& scene, int width, int height)
    : _ui(loop, scene), _screen(width, height) {
    EnsureUtf8Locale();
}

std::string TerminalDriver::ScreenText() {
    _renderer.Render(_ui.GetScene(), _screen);
    return _screen.Text();
}

// Drops the last row, which holds the status bar: "a\nb\nstatus" becomes "a\nb". Text of a single
// row has no line feed and is returned whole.
std::string TerminalDriver::AreaText() {
    std::string text = ScreenText();
    size_t last = text.rfind('\n');
    return last == std::string::npos ? text : text.substr(0, last);
}

void TerminalDriver::Press(const Key& key) {
    _renderer.Render(_ui.GetScene(), _screen);
    // The key is captured by value and handled when StepFrames runs the frame. _screen still holds
    // the picture from before the key until the next render.
    _ui.Loop().Post([this, key] { _renderer.HandleKey(key, _ui.GetScene()); });
    _ui.StepFrames(1);
}

std::string CompareWithGolden(const std::string& actual, const std::filesystem::path& file) {
    std::string expected;
    bool found = false;
    if (std::ifstream in(file, std::ios::binary); in) {
        std::ostringstream content;
        content << in.rdbuf();
        expected = content.str();
        found = true;
    }
    // Files end with a line feed; screens do not.
    std::string wanted = actual + "\n";
    // Binary reading keeps line ends as they are, so this compares every byte, the final line feed
    // included.
    if (found && expected == wanted) return {};
    const char* update = std::getenv("QEL_UPDATE_GOLDEN");
    if (update != nullptr && std::string_view(update) == "1") {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << wanted;
        return {};
    }
    if (!found) return "no golden screen " + file.string() + " (run with QEL_UPDATE_GOLDEN=1 to write it)";
    std::vector<std::string> want = SplitRows(expected);
    std::vector<std::string> got = SplitRows(actual);
    // Runs to the longer of the two, so an extra or absent row is reported as a difference as
    // well. Rows are counted from 1 in the message.
    for (size_t row = 0; row < std::max(want.size(), got.size()); ++row) {
        std::string a = row < want.size() ? want[row] : "<none>";
        std::string b = row < got.size() ? got[row] : "<none>";
        if (a != b)
            return file.filename().string() + " row " + std::to_string(row + 1) + ":\n  expected: " + a +
                   "\n  actual:   " + b + "\n--- actual screen ---\n" + actual;
    }
    // Reached when the rows agree but the bytes do not. SplitRows gives the same rows for "a\nb"
    // and "a\nb\n", so a file without its last line feed ends up here.
    return file.filename().string() + " differs only in line ends";
}

}  // namespace qel::platform::term
