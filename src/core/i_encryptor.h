#pragma once

// Text protection as loaders and savers see it. Null stays null and "" stays "" in both directions;
// every failure gives null, never an error, and the caller decides what null means.

#include <optional>
#include <string>

namespace qel {

class IEncryptor {
  public:
    virtual ~IEncryptor() = default;

    virtual std::optional<std::string> Encrypt(const std::optional<std::string>& text) const = 0;
    virtual std::optional<std::string> Decrypt(const std::optional<std::string>& text) const = 0;
};

}  // namespace qel
