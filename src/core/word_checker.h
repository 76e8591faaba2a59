#pragma once

// The forbidden-word list, loaded once at start as the datum "WordCheckList" (a JSON array of texts) and
// shared process-wide. IsValid tells whether a player's text holds any forbidden word; Filter masks
// each covered character with "*". Both ignore letter case (ordinal comparison of upper-cased UTF-16
// code units) and count characters in code units, so the filtered copy keeps the text's length.
// Before a list is loaded every text passes.

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class WordChecker {
  public:
    explicit WordChecker(std::string filterFileName) : _filterFileName(std::move(filterFileName)) {}

    const std::string& Name() const { return _filterFileName; }

    // Replaces the shared list with the datum's words (a JSON text or BSON bytes, as
    // JsonHelper::DeserializeObjectFromData reads them), lowered to small letters. Empty and null
    // entries are dropped: an empty word would match everywhere. A missing datum empties the list; a
    // malformed one raises JsonSerializationError and keeps the list.
    void Load(const std::any& data);

    // True for a null or empty text; otherwise true exactly when no forbidden word occurs in it.
    static bool IsValid(std::optional<std::string_view> text);
    // Null or empty text comes back unchanged; otherwise a copy with every character covered by an
    // occurrence of a forbidden word replaced by "*" (overlapping occurrences of different words are
    // all masked).
    static std::optional<std::string> Filter(std::optional<std::string_view> text);

  private:
    std::string _filterFileName;
};

}  // namespace qel
