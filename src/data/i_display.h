#pragma once

// What a design row shows: its name, its picture key and its description. Rows keep their shown texts
// in public fields of the same names, so the interface reads them through Get... accessors.

#include <string>

namespace qel::GameCommon::Data {

class IDisplay {
  public:
    virtual ~IDisplay() = default;

    virtual std::string GetName() const = 0;
    // The picture key.
    virtual std::string GetImage() const = 0;
    virtual std::string GetDescription() const = 0;

  protected:
    IDisplay() = default;
    IDisplay(const IDisplay&) = default;
    IDisplay& operator=(const IDisplay&) = default;
};

}  // namespace qel::GameCommon::Data
