#pragma once

// The lengths of the game's clips, so that a source knows how long a sound plays without
// decoding audio. Filled by code or from a text of "name seconds" lines.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qel::platform {

class AudioClipTable {
  public:
    // A negative or non-finite length is refused with ArgumentOutOfRangeError.
    void Register(std::string clip, double seconds);

    // One clip per line: its name, white space, its length in seconds ("SFX_GetGem 1.25").
    // Blank lines and lines starting with '#' are skipped. A bad line or a clip named twice
    // fails the whole text: false, `error` naming the line, and the table unchanged.
    bool LoadText(std::string_view text, std::string& error);

    std::optional<double> Length(std::string_view clip) const;
    size_t Count() const { return _lengths.size(); }

  private:
    std::map<std::string, double, std::less<>> _lengths;
};

}  // namespace qel::platform
