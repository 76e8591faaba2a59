#pragma once

#include <cstdint>
#include <string>

namespace qel::GameCommon::Data {

// A player character as the selection screens and the run read it.
class ICharacter {
  public:
    virtual ~ICharacter() = default;

    virtual int32_t GetId() const = 0;
    // The class ability text of the character selection.
    virtual std::string GetAbility() const = 0;

  protected:
    ICharacter() = default;
    ICharacter(const ICharacter&) = default;
    ICharacter& operator=(const ICharacter&) = default;
};

}  // namespace qel::GameCommon::Data
