#pragma once

// A named design datum that is not a table (the forbidden-word list, the game rules). The data loader
// asks its provider for Name() and hands what arrives to Load: JSON text (std::string), packed bytes
// (std::vector<uint8_t>) or, when the provider had nothing, an empty std::any. The game's loader never
// hands over an empty datum: it fails the pass with "LoadData('{Name}') failed." instead.

#include <any>
#include <string>
#include <string_view>

namespace qel {

class ILoadableData {
  public:
    virtual ~ILoadableData() = default;

    virtual std::string_view Name() const = 0;
    virtual void Load(const std::any& data) = 0;
};

}  // namespace qel
