#pragma once

#include <memory>

namespace qel::detail {

// The process-wide copy of a loaded datum. Readers always get a value: an empty one until a
// load has stored the real thing, so code that runs after a failed load never meets null.
template <class T>
class LoadedDatum {
  public:
    static std::shared_ptr<const T> Data() {
        if (const auto& datum = Slot()) return datum;
        static const auto empty = std::make_shared<const T>();
        return empty;
    }
    static bool IsLoaded() { return Slot() != nullptr; }
    static void Set(std::shared_ptr<const T> datum) { Slot() = std::move(datum); }

  private:
    static std::shared_ptr<const T>& Slot() {
        static std::shared_ptr<const T> datum;
        return datum;
    }
};

}  // namespace qel::detail
